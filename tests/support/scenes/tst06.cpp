// The ride corridor "tst06" (SCENE_VARIANT 6) on its field under the
// scene's name ("map/test/t01/tst06"): exits 20 and 21 at its ends lead back
// to tst02; the exit ride's wagon waits at the end the party came in by.
// The journeys light the corridor with its light sets 2 (from the -z end)
// and 3 (from the +z end).
// Stepping onto the boarding area (|z| < 3655) gathers the party on the
// wagon, which runs to the far end, where the party gets off.
// The test variants, entered by name:
//   tsride  (7): a party of three at the -z end facing +z; 見張り (uid 220,
//       no model) writes where they got off after each journey.
//   tsride2 (8): at the +z end facing -z, the leader alone and 相乗り (uid
//       221), whom the scene
//       appends as a rider: at the boarding it walks to its place and only
//       then counts itself, which holds the journey; at the far end it gets
//       off by itself.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "script/scp_state.h"

ScpExitRide exitride[2] = {
    {20, "map/test/t01/tst06_wagon_1.map", -3700.0f, -3504.0f, "wagon", 2},
    {21, "map/test/t01/tst06_wagon2_1.map", 3700.0f, 3504.0f, "wagon2", 3},
};

namespace {
#if SCENE_VARIANT == 7
// Once a journey is over, where the party got off: "tsride off K X Z
// FACING" for the leader (0) and each member.
void watcher_func(_TsSys*) {
  static s32 seen_type = -1;
  if (ride_start != 0 || ride_member_c != 1 || seen_type == ride_type) return;
  if (seen_type >= 0)
    for (s32 k = 0; k <= 3; ++k)
      if (_OBJECT* m = scp_find_object_party(Player1, k))
        printf("tsride off %d %.1f %.1f %d", k, m->pos[0], m->pos[2], s32(u16(m->rot[1])));
  seen_type = ride_type;
}

chara_list_tag g_watcher = {
    .uid = 220, .name = "見張り", .type = 1, .model = -1, .func = watcher_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
#elif SCENE_VARIANT == 8
constexpr s32 kHoldFrames = 100;  // the extra rider's wait on its place

void hitchhiker_func(_TsSys* task) {
  static s32 state = 0;  // 0 not a rider, 1 waiting, 2 on board, 3 off
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self) return;
  if (state == 0) state = ride_member_add(self) ? 1 : 3;
  if (state == 1 && ride_start == 2) {
    ride_member_ride(self);
    TsWait(kHoldFrames);
    printf("tsride2 rider counted");
    ++ride_setup;
    state = 2;
  } else if (state == 2 && ride_start == 0) {
    ride_member_ride_off(self);
    --ride_member_c;
    state = 3;
  }
}

chara_list_tag g_hitchhiker = {
    .uid = 221, .name = "相乗り", .type = 1, .model = 1, .func = hitchhiker_func,
    .pos = {20.0f, 0.0f, 3700.0f, 0.0f}};
#endif
}  // namespace

struct chara_list chara_list = {
    .model_max = 2,
    .model_id = {0, kSampleWord1},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func,
#if SCENE_VARIANT == 8
           .pos = {0.0f, 0.0f, 3700.0f, 0.0f}},
#else
           .pos = {0.0f, 0.0f, -3700.0f, 32768.0f}},
#endif
    .entry_max = 0,
};

void read_main() {
#if SCENE_VARIANT == 7
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_chara_list_add(&chara_list, -1, &g_watcher);
#elif SCENE_VARIANT == 8
  scp_chara_list_add(&chara_list, kSampleWord1, &g_hitchhiker);
#endif
  scp_tpl_read_main(&ride_entry);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  scp_init_func_exitride();
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
