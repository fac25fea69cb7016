// STAND-INS for the battle objects' motion steps and drawing-state reset
// until the battle objects' unit holds them: the same steps, no more.
#include <cstring>
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_mot.h"

namespace {
constexpr f32 kLinkStep = 0.25f;
constexpr s32 kIdleLow = 612, kIdleHigh = 601;
constexpr f32 kLowHealth = 0.2f;
}  // namespace

void btl_obj_motion_set(_BATTLE_OBJECT* obj, s32 n) {
  if (!obj->mol) return;
  obj->mot = GetMotion(obj->mol, n);
  obj->motnum = n;
  obj->f = obj->f_prev = 0.0f;
  obj->motlnk.spd = kLinkStep;
  obj->motlnk.p = obj->motlnk.p_m = nullptr;
  obj_effect_play(obj);
}

// motnum takes n at once, while the blend is still pending, so a caller may ask for the same
// motion every frame without restarting it. With no current motion there is nothing to blend from
// and nothing changes.
void btl_obj_motion_link(_BATTLE_OBJECT* obj, s32 n) {
  if (obj->motnum == n || !obj->mol || !obj->mot) return;
  if (obj->motlnk.p) obj->f = obj->f_prev = 0.0f;
  _PS2_MOTION* m = GetMotion(obj->mol, n);
  obj->motlnk.p = m;
  obj->motlnk.t = obj->motlnk.spd;
  obj->motnum = n;
  // A motion played backwards is entered near its end: with fspd below 0 and end_frame 30 the
  // blend target starts at 29. A null m starts at 0.
  obj->motlnk.f = obj->fspd < 0.0f && m ? m->end_frame - 1.0f : 0.0f;
  obj_effect_play(obj);
}

bool btl_obj_motion_ended(const _BATTLE_OBJECT* obj) {
  return obj->mot && !obj->motlnk.p && f2i_sat(obj->f_prev) >= f2i_sat(obj->mot->end_frame);
}

s32 btl_obj_health_idle(const _BATTLE_OBJECT* obj) {
  const _BTL_CHARA_STATE* bw = obj->bw;
  // Stays 0 without a state, for an absent member or for hp_max 0, which picks 612 and avoids a
  // division by zero. Otherwise 20 of 100 gives 612 and 21 gives 601.
  f32 r = 0.0f;
  if (bw && bw->hp_max > 0 && !(bw->stat & btl_stat::ABSENT)) r = f32(bw->hp) / f32(bw->hp_max);
  return r <= kLowHealth ? kIdleLow : kIdleHigh;
}

void btl_obj_clear(_BATTLE_OBJECT* w, s32 stat) {
  w->mdl = nullptr;
  w->mot = nullptr;
  w->mol = nullptr;
  w->model_id = 0;
  // Bit 0x1 is set whatever the caller passes; the per-frame hooks skip an object without it.
  w->stat = stat | 0x1;
  w->drawfunc = nullptr;
  std::memset(w->rot, 0, sizeof w->rot);
  for (f32* v : {w->pos_tmp, w->pos, w->draw_shift, w->fill_col}) std::memset(v, 0, 4 * sizeof(f32));
  for (f32* v : {w->scale_tmp, w->scale, w->color, w->light_scale})
    for (s32 i = 0; i < 4; ++i) v[i] = 1.0f;
  w->motnum = 0;
  w->motlnk.p = w->motlnk.p_m = nullptr;
  w->motlnk.t = 0.0f;
  w->motlnk.spd = kLinkStep;
  w->f = 0.0f;
  w->dance_f = 0.0f;
  w->fspd = 1.0f;
  w->bh = nullptr;
  w->tp = nullptr;
  w->tp_data = nullptr;
  w->bw = nullptr;
  w->shadow_col = 0x40;
  w->outline_col = 0x1c1414ffu;
  w->obj_stat = 0x8032b;
}
