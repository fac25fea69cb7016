// Scene module for the shop pages' run, entered as "scp_src/tsshop": a party
// of two, the purse 50 and the bank 1000, two of item 63 and one each of
// items of types 0, 3, 4 and 2 in the bag (sorted by kind), the leader carrying item 64 set on the bonbon's
// coating. Its main task opens scene shop 6 (scp_start_shop) and logs what
// the call answers; the purchases and sales are made by input.
#include "base/trace.h"
#include "game/game_env.h"
#include "scp_src/common/scene.h"

namespace {
void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  scp_party_set_add(2, 0);
  GameEnv.money = 50;
  GameEnv.bank = 1000;
  for (s32 id : {52, 54, 56, 58}) GameEnv.item[id] = 1;  // types 0, 3, 4 and 2
  GameEnv.item[63] = 2;
  GameEnv.opt_item_sort = 1;
  auto& eq = GameEnv.pc_param_work[1].save.equip;
  eq.btl_item[0][0] = 64;
  eq.btl_item[0][1] = 0x80;
  eq.bonbon_coating[0][0] = 64;
  TsWait(20);
  gh_trace("scene tsshop shop 6: %d", scp_start_shop(6));
  gh_trace("scene tsshop done");
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
