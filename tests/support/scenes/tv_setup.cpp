// The TV's set-up scene (tstv): the TV allowed (flag 191), then tst01
// entered with no arrival link, whose menu lists the programmes of its
// region.
#include "scp_src/common/scene.h"
#include "script/scp_state.h"

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 0,
};

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  flag_bit_set(191);
  scp_map_jump("tst01", -1);
  for (;;) TsWait(1);
}

SCP_SCENE_ENTRY()
