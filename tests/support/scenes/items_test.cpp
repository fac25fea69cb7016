// Scene module for the item pages' test, entered as "scp_src/tsitems". Its
// main task sets a party of three, a bag sorted by name (equal names,
// a name that is the prefix of another, an ASCII name) and eleven personal
// items of the first member (the gold coating attached), then opens the
// menu through the export list, each opening waited for until its record
// says closed, answered by input:
//   1. the field menu (StartRUV): the bag page with its action window and
//      member window;
//   2. the battle items of member 1 (StartBattleMenu(5, 1)): page 05B, its
//      second page, an item 51 used through the target select page;
//   3. the same again: item 51 refused the second time on one day;
//   4. the field menu again with everyone hurt (1 HP), healed by the
//      item's force (30 HP): the second member's item for everyone used through page
//      07 on all three, spent once (the item after it in the slots stays).
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "ui/ruv_main.h"

namespace {
void opened(const char* what, ruv_ret_work* r) {
  gh_trace("scene tsitems %s", what);
  while (r && r->ret == 0) TsWait(1);
  gh_trace("scene tsitems %s ret %d act %d chara %d slot %d day %d", what, r ? r->ret : -1, r ? r->action : -1,
           r ? r->act_chara : -1, r ? r->act_slot : -1, GameEnv.use_item_no51_day);
  TsWait(10);
}

constexpr struct {
  s32 id, n;
} kBag[] = {{1, 2}, {2, 1}, {5, 4}, {36, 1}, {52, 3}, {53, 1}, {55, 1}, {56, 1}, {57, 1}, {58, 1}};
constexpr u8 kCarried[11] = {52, 60, 1, 5, 12, 51, 10, 11, 2, 3, 41};

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_party_full_hpfp();
  GameEnv.opt_item_sort = 0;
  for (const auto& b : kBag) GameEnv.item[b.id] = s8(b.n);
  _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
  for (s32 k = 0; k < 11; ++k) {
    eq.btl_item[k][0] = kCarried[k];
    eq.btl_item[k][1] = 0;
  }
  eq.btl_item[10][1] = 0x80 | 1;
  eq.bonbon_coating[0][0] = 41;
  GameEnv.use_item_no51_day = -1;
  _PC_EQUIP& eq2 = GameEnv.pc_param_work[2].save.equip;
  eq2.btl_item[0][0] = 53, eq2.btl_item[0][1] = 0;
  eq2.btl_item[1][0] = 54, eq2.btl_item[1][1] = 3;
  TsWait(20);
  opened("field menu", StartRUV(0));
  opened("battle items", StartBattleMenu(5, 1));
  opened("battle items again", StartBattleMenu(5, 1));
  for (s32 id = 1; id <= 3; ++id) GameEnv.pc_param_work[id].save.hp = 1;
  opened("everyone healed", StartRUV(0));
  gh_trace("scene tsitems done");
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
