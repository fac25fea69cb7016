// STAND-IN for the battle subsystem's party side until it is built: each
// operation leaves a trace line. (The field side is btl_field_stubs.cpp.)
#include "battle/btl_if.h"
#include "base/trace.h"
#include "game/pc_param.h"

void btl_equip_effect_change(void*) { gh_trace("btl_equip_effect_change"); }
void force_param_calc(s32 type, _BTL_TGT_WORK*, s32 opt) { gh_trace("force_param_calc %d %d", type, opt); }
MapForceStub map_force_stub;
void map_force_calc(s32 chara_id, s32 force_id, ITEM_PARAM_SHEET_TAG*) {
  gh_trace("map_force_calc %d %d", chara_id, force_id);
  _PC_PARAM_WORK* pc = map_force_stub.on && force_id >= 1 ? pc_param_rec(chara_id) : nullptr;
  if (!pc || !pc->save) return;
  auto held = [](s64 v, s32 max) { return s32(v < 0 ? 0 : v > max ? max : v); };
  pc->save->hp = held(s64(pc->save->hp) + map_force_stub.hp, pc->now.hp_max);
  pc->save->fp = held(s64(pc->save->fp) + map_force_stub.fp, pc->now.force_max);
}

void SetBtl2DDrawFlg(s32 flg) { gh_trace("stub SetBtl2DDrawFlg %d", flg); }
