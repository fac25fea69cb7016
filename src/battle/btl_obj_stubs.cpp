// STAND-INS for the battle objects' draw records until battle is built:
// the reset of a record and its model drawn at its place with its alpha,
// each with a trace line.
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"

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
