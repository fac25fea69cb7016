// The point exchange's and the bank's set-up scene (tspoints): the points
// explained (story flag 3776) and 300 shopping points, then tst01 entered,
// whose menu state brings the purse and the account.
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagPoints = 3776;
constexpr s32 kPoints = 300;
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
  flag_bit_set(kFlagPoints);
  GameEnv.coupon = kPoints;
  scp_map_jump("tst01", -1);
  for (;;) TsWait(1);
}

SCP_SCENE_ENTRY()
