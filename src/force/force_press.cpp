// The steps the press, field and target-moving choreographies share.
#include "force/force_press.h"
#include <algorithm>
#include <cstring>
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "game/game.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kPressHeld = 30;  // frames press_die_time holds a pressed combatant
constexpr f32 kFlat = 0.05f, kWide = 1.1f;
const s32 kNoRot[4] = {};
const f32 kZero[3] = {};

f32 clamp(f32 v, f32 lo, f32 hi) { return std::max(std::min(v, hi), lo); }

// One step of the press (dir 1) or of the spring back (dir -1).
void press_by(_BATTLE_OBJECT* o, const f32 s[4], f32 dir) {
  // The standing height is below zero, with the floor at 0. From -8 each press step adds 1 until
  // 0, and each spring step takes 1 off until -8; the clamps make further calls harmless.
  const f32 p = o->pos_tmp[1];
  o->pos[1] = std::max(std::min(o->pos[1] - dir * p / FORCE_PRESS_STEPS, 0.0f), p);
  // At full scale 1 a step is 0.11875, so eight of them go from 1 to 0.05 or back; each width step
  // is 0.0125.
  o->scale[1] = clamp(o->scale[1] - dir * 0.95f * s[1] / FORCE_PRESS_STEPS, kFlat * s[1], s[1]);
  for (s32 a : {0, 2}) o->scale[a] = clamp(o->scale[a] + dir * 0.1f * s[a] / FORCE_PRESS_STEPS, s[a], kWide * s[a]);
}
}  // namespace

void force_press_step(_BTL_CHARA_STATE* g, const f32 s[4]) {
  if (!g) return;
  // Renewed before the guard test, so a combatant that guards everything gets the hold too, though
  // its object keeps its shape.
  g->press_die_time = kPressHeld;
  if (g->obj && !(g->stat & btl_stat::DEF_ALL)) press_by(g->obj, s, 1.0f);
}

void force_spring_back(_BTL_CHARA_STATE* g, const f32 s[4]) {
  if (!g) return;
  g->ctrl &= ~btl_ctrl::HELD;
  // A down enemy loses its hold but stays flat; a down combatant of the other side still springs
  // back.
  const bool down_enemy =
      (g->stat & btl_stat::ENEMY) && force_target_down(g) && !(g->ctrl & btl_ctrl::EVENT);
  if (g->obj && !down_enemy) press_by(g->obj, s, -1.0f);
}

_EFFECT_PLAY_WORK* force_bound_effect(_FORCE_WORK* w) {
  return w->end_back_eff && w->_t.eff_endback == 0 ? w->end_back_eff : nullptr;
}

bool force_effect_node(const _EFFECT_PLAY_WORK* p, const char* name, f32 v[4]) {
  // Written before the first return, so a caller that ignores the answer still has a valid point.
  v[0] = v[1] = v[2] = 0.0f;
  v[3] = 1.0f;
  if (!p || !p->effect || !name) return false;
  // The effect may name more models than the player has slots for, so the count is cut to the
  // array.
  const s32 n = std::min<s32>(p->effect->model_c, kEffModelMax);
  for (s32 i = 0; i < n; ++i) {
    _PS2_MODEL* m = p->model[i];
    const s32 id = m ? GetModelObjID(m, name) : -1;
    if (id < 0) continue;
    u_CalcLwApply(m, id, v, kZero);
    return true;
  }
  return false;
}

bool force_target_down(const _BTL_CHARA_STATE* g) {
  return g && ((g->ctrl & btl_ctrl::DEAD) || (g->stat & btl_stat::FATAL));
}

bool force_enemy_actor(const _BTL_TGT_WORK* t) { return t->bw && (t->bw->stat & btl_stat::ENEMY); }

void force_play_each_box(_FORCE_WORK* w, s32 n, const char* name, bool floor) {
  _BTL_TGT_WORK* t = w->t;
  const s32 c = force_tgt_count(t);
  for (s32 i = 0; i < c; ++i) {
    f32 v[4];
    // Copied out so that flattening the height changes only v.
    std::memcpy(v, act_force_null_posBOX(t, name, i, 0.0f), sizeof v);
    if (floor) v[1] = 0.0f;
    force_bind_end_effect(w, force_play(n, v));
  }
}

_EFFECT_PLAY_WORK* force_play(s32 n, const f32 pos[4]) {
  return n < 0 ? nullptr : effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, n);
}
