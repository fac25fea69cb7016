// Scene module for the menu core test, entered as "scp_src/tsmenu". Its main
// task opens the menu through the export list, one opening after the
// other, each waited for until its record says closed, and logs each
// opening and its result into the trace:
//   1. the field menu (StartRUV), answered by input: the carousel, the TV's
//      refusal messages, "ステータス" (page 09, three members) and the first
//      member's page (seven rank marks, level 99), cancel twice;
//   2. the net shop directly (0x21): its front left by cancel, sounds 85
//      and 86;
//   3. the GPS shortcut (65) without a field: refused at once;
//   4. the battle forces (3): its stand-in page, no sounds;
//   5. page 09 directly (0x01) with one member, then with none.
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "ui/ruv_main.h"

namespace {
void opened(const char* what, ruv_ret_work* r) {
  gh_trace("scene tsmenu %s", what);
  while (r && r->ret == 0) TsWait(1);
  gh_trace("scene tsmenu %s ret %d", what, r ? r->ret : -1);
  TsWait(10);
}

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_level_calc(1, 99);
  scp_party_full_hpfp();
  scp_money_calc(999999999);
  GameEnv.bank = 999999999;
  scp_people_rank_id_set(1, 7);
  scp_item_calc("ＧＰＳカード", 1);
  scp_item_calc("ことば辞典カード", 1);
  TsWait(20);
  opened("field menu", StartRUV(0));
  opened("net shop", StartBattleMenu(0x21, 0));
  opened("gps", StartBattleMenu(65, 0));
  opened("battle forces", StartBattleMenu(3, 0));
  scp_party_set_del(2, 0);
  scp_party_set_del(3, 0);
  opened("status of one", StartBattleMenu(0x01, 0));
  scp_party_set_del(1, 0);
  opened("status of none", StartBattleMenu(0x01, 0));
  gh_trace("scene tsmenu done");
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
