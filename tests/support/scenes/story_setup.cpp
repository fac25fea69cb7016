// The set-up scenes (tsst1 … tsst16, tspoints): each puts the game state
// a story scene's test needs into GameEnv, then jumps to that scene with no
// arrival link (so its party stands at the list's start) or the one its
// row names. One variant per
// module (SCENE_VARIANT).
#include "scp_src/common/scene.h"
#include "script/scp_state.h"

namespace {
struct Setup {
  const char* scene;
  u32 flags[10];
  s32 link = -1;      // the arrival link
  bool ride = false;  // the dolphin ride open (flag_int 51 = 50), three in the party
  bool members = false;  // members 2 and 3 in the party
  s32 pillars[7] = {};   // the friends in the pillar slots (flag_int 13..19)
  s32 coupon = -1;       // the shopping points, when not -1
};
constexpr u32 kEnd = 1414;  // chapter 51: the end of the story
constexpr Setup kSetups[] = {
    {"scene143", {110}},                                          // 1: the plan told, the sister not met
    {"scene143", {110, 111}},                                     // 2: the plan told, the sister met
    {"scene143", {111, 102, 103}},                                // 3: both asked: the first talk again
    {"scene143", {kEnd, 1301, 1302, 1303, 1304, 1305, 1306, 1307}},  // 4: all seven friends
    {"scene143", {kEnd, 1301, 1302, 1303, 1304, 1305, 1306}},     // 5: six of them
    {"scene172", {}},                                             // 6: the training battle (won by its input)
    {"tsdolphin", {}, 199, true},                                 // 7: in on the dolphin
    {"tsskip", {}, 131},                                          // 8: the skip row, from scene008
    {"tsskip", {764}, 1},                                         // 9: the skip row, from scene091
    {"bedroom", {101}},                                           // 10: the opening seen
    {"bedroom", {kEnd}, -1, false, true, {4, 0, 9}},              // 11: the ending, two pillar friends
    {"bedroom", {kEnd, 1841}, -1, false, true, {4, 0, 9}},        // 12: the ending, no friendship gain
    {"tsdolphin", {}, -1, true},                                  // 13: on foot by the dolphin's exit
    {"scene143", {110, 111, 112}},                                // 14: the plan told and explained
    {"tst01", {3776}},                                            // 15: the shop points explained
    {"tst01", {191}},                                             // 16: the TV allowed
    {"tst01", {3776}, -1, false, false, {}, 300},                 // 17 (tspoints): points to exchange
};
const Setup& kSetup = kSetups[SCENE_VARIANT - 1];
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 0,
};

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  for (u32 f : kSetup.flags)
    if (f) flag_bit_set(f);
  if (kSetup.ride) flag_int_set(51, 50);
  if (kSetup.ride || kSetup.members) {
    scp_party_set_add(2, 0);
    scp_party_set_add(3, 0);
  }
  for (s32 i = 0; i < 7; ++i)
    if (kSetup.pillars[i]) flag_int_set(13 + i, kSetup.pillars[i]);
  if (kSetup.coupon >= 0) GameEnv.coupon = kSetup.coupon;
  scp_map_jump(kSetup.scene, kSetup.link);
  for (;;) TsWait(1);
}

SCP_SCENE_ENTRY()
