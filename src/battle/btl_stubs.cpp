// STAND-IN for the battle subsystem's party side until it is built: each
// operation leaves a trace line. (The field side is btl_field_stubs.cpp.)
#include "battle/btl_if.h"
#include "base/trace.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"

void battle_pc_equip_end(_BTL_CHARA_STATE*, _PC_PARAM_WORK*) { gh_trace("battle_pc_equip_end"); }
void battle_equip_break_add(ITEM_PARAM_SHEET_TAG*) { gh_trace("battle_equip_break_add"); }
void btl_equip_effect_change(void*) { gh_trace("btl_equip_effect_change"); }
void force_param_calc(s32 type, _BTL_TGT_WORK*, s32 opt) { gh_trace("force_param_calc %d %d", type, opt); }
void map_force_calc(s32 chara_id, s32 force_id, ITEM_PARAM_SHEET_TAG*) {
  gh_trace("map_force_calc %d %d", chara_id, force_id);
}
void encount_set_floor(const char* floor) { gh_trace("stub encount_set_floor %s", floor); }
void encount_param_set(s32 max, f32 rate) { gh_trace("stub encount_param_set %d %.1f", max, double(rate)); }

void SetBtl2DDrawFlg(s32 flg) { gh_trace("stub SetBtl2DDrawFlg %d", flg); }

void btl_obj_clear(_BTL_OBJ_DRAW* rec, s32 stat) {
  if (!rec) return;
  *rec = {};
  for (int i = 0; i < 4; ++i) rec->scale[i] = rec->color[i] = rec->shadow_color[i] = rec->outline_color[i] = 1.0f;
  rec->obj_stat = kBtlObjStatDefault;
  rec->stat = stat | 1;
  gh_trace("btl_obj_clear %d", rec->stat);
}

void battle_obj_draw(_BTL_OBJ_DRAW* rec) {
  if (!rec || !rec->model) return;
  _PS2_MODEL* m = rec->model;
  for (int i = 0; i < 3; ++i) {
    m->pos[i] = rec->pos[i];
    m->rot[i] = rec->rot[i];
    m->scl[i] = rec->scale[i];
  }
  PushDrawEnv();
  SetConstAlpha(rec->color[3]);
  DrawModel(m);
  PopDrawEnv();
  gh_trace("battle_obj_draw %.1f %.1f %.1f alpha %.2f", double(rec->pos[0]), double(rec->pos[1]),
           double(rec->pos[2]), double(rec->color[3]));
}
