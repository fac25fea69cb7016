// The friendship test scene, entered as "scp_src/tspillar": the shared
// library's friendship talks, one case after the other in its main task,
// each from state the scene writes itself; the answers come from the run's
// input. After each offer the scene stores case * 10 + the answer in
// flag_int 90, so the transcript shows what the offer returned.
//   levels: friend 3 new (-1) raised by 2; friend 4 at 6 raised by 2; friend
//     5 at 7 raised by 2; friend 0; friend 50, who has no sheet row;
//   offers: with flag 1476 set (case 1); friend 3 (case 2, answered yes);
//     friend 50 (case 3, answered no);
//   pillars: five held (1..5), friend 6 comes; six held, friend 7 comes;
//     friend 3, a pillar already; seven held, friend 8 comes and replaces
//     the friend of slot 2 (one cancel first).
#include "scp_src/common/scene.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kResult = 90;
constexpr u32 kNoOffers = 1476;

// The scene's own writes reach the transcript at the frame's end, apart
// from what the talk then changes.
void level(s32 id, s32 point) {
  GameEnv.friend_level[id - 1] = s8(point + 1);
  TsWait(1);
}

void offer(s32 n, s32 id) { flag_int_set(kResult, s16(n * 10 + scp_message_YN_tomoHashira(id))); }

// Slots 0..n-1 hold friends 1..n, each with both of its flags set.
void pillars(s32 n) {
  for (s32 k = 0; k < n; ++k) {
    flag_int_set(13 + u32(k), s16(k + 1));
    flag_bit_set(u32(hashira_flag[k + 1][0]));
    flag_bit_set(u32(hashira_flag[k + 1][1]));
  }
}

void levels() {
  scp_inc_tomodachi_ex(3, 2, 1, 0, 0);
  level(4, 6);
  scp_inc_tomodachi_ex(4, 2, 1, 0, 0);
  level(5, 7);
  scp_inc_tomodachi_ex(5, 2, 1, 0, 0);
  scp_inc_tomodachi_ex(0, 2, 1, 0, 0);
  scp_inc_tomodachi_ex(50, 2, 1, 0, 0);
}

void offers() {
  flag_bit_set(kNoOffers);
  TsWait(1);
  offer(1, 3);
  flag_bit_clr(kNoOffers);
  TsWait(1);
  offer(2, 3);
  offer(3, 50);
  TsWait(1);
}

void pillar_cases() {
  pillars(5);
  scp_message_hashiraCnt(6, 0);
  scp_message_hashiraCnt(7, 0);
  scp_message_hashiraCnt(3, 0);
  scp_message_hashiraCnt(8, 0);
}

void read_main() { ruv_data_init(0); }

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  TsWait(3);
  levels();
  offers();
  pillar_cases();
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
