// Scene module for the forces and equipment pages, entered as
// "scp_src/tsforce". Character 1 knows the disc's forces, the bag holds two
// gold coatings, the three members have battle gauges on their combatant
// records (party slots 0 to 2, no battle running); the main task opens,
// one after the other, each waited for until its record says closed:
//   1. the battle forces (3) of character 1: a force on one ally through
//      the target select page, onto the second member;
//   2. the battle equipment (2) of character 1: the list of slot 0 opened
//      and closed, then left;
//   3. the field menu: "ボンボン", a coating from the bag into slot 0 after
//      the yes answer; "フォース", the next member's page, closed.
#include "base/trace.h"
#include "battle/btl_if.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "scp_src/common/scene.h"
#include "ui/ruv_main.h"

namespace {
_BTL_CHARA_STATE& member(s32 id) { return bsys.pc_stat[id - 1]; }

void opened(const char* what, ruv_ret_work* r) {
  gh_trace("scene tsforce %s", what);
  while (r && r->ret == 0) TsWait(1);
  gh_trace("scene tsforce %s ret %d action %d", what, r ? r->ret : -1, r ? r->action : -1);
  TsWait(10);
}

void read_main() {}

// The members' gauges as a battle's set-up binds them (never shown: there
// is no battle display here), made anew for each battle page so that the
// aiming of one page leaves nothing on the next.
void bind_gauges() {
  n_Dest_Gauge();
  n_Init_Gauge();
  for (s32 id = 1; id <= 3; ++id) n_InitGaugeUser(id, &member(id));
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_party_full_hpfp();
  for (s32 f : {1, 2, 3, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49})
    GameEnv.pc_param_work[1].save.equip.force[f >> 3] |= u8(1u << (f & 7));
  scp_item_calc("金の塗料", 2);
  for (s32 id = 1; id <= 3; ++id) {
    member(id) = {};
    member(id).fp = member(id).fp_max = 50;
    pc_param_work[id].btl_stat = &member(id);
  }
  bind_gauges();
  TsWait(20);
  opened("battle forces", StartBattleMenu(3, 1));
  bind_gauges();
  opened("battle equipment", StartBattleMenu(2, 1));
  for (s32 id = 1; id <= 3; ++id) pc_param_work[id].btl_stat = nullptr;
  n_Dest_Gauge();
  opened("field menu", StartRUV(0));
  gh_trace("scene tsforce done");
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
