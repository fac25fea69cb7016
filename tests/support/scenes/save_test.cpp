// The save test scene "tssave", run in place of tst01 on a disc copy: on
// tst01's field and map-flag row, so that its saves name the field tst01
// and a load enters this module again, its objects in the same order. The
// party of two stands west of the start facing south; the first entry gives
// it 1000 money.
//   記録係 (uid 151): a marker in front of the party. A talk takes 345 from
//       the money, sets story flags 1300 and 1302 and opens the save page
//       through the export list (`scp_start_save`), printing what it
//       answers ("tssave save: N").
#include <cstdio>
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagMet = 1300, kFlagGuard = 1302;
constexpr s32 kFirstMoney = 1000, kFee = 345;

void keeper_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  scp_money_calc(-kFee);
  flag_bit_set(kFlagMet);
  flag_bit_set(kFlagGuard);
  printf("tssave save: %d", scp_start_save());
  _scp_event_end_ex(self, nullptr);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {-6.0f, 0.0f, -4.0f, 32768.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 151, .name = "記録係", .type = 1, .model = -1, .func = keeper_func,
         .pos = {-6.0f, 0.0f, 8.0f, 0.0f}, .talk_r = 15.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_TEMPLATE)

// The first entry's money and second member; a loaded game keeps its own
// (a member is added to the first empty slot even when already there).
void init_func(_TsSys*) {
  scp_init_bgm(0);
  if (scp_get_money() != 0) return;
  scp_money_calc(kFirstMoney);
  scp_party_set_add(2, 0);
}

SCP_SCENE_ENTRY()
