// Force 212: targets thrown into a maw. A maw under each target; the first
// target the force extinguishes is thrown toward the maw's throat, holds
// the maw's frame while it flies and shrinks, and is hidden as it lands.
#include <cmath>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kMaw = 1060;
constexpr s32 kFrames = 91, kMoveFrom = 28, kHoldAt = 45;
constexpr f32 kFall = 0.3266667f, kNear = 0.8f, kSpan = 20.0f;
constexpr s32 kDrawn = 0x1;  // obj_stat: drawn

struct Throw {
  s32 who = -1;  // the target thrown, -1 none yet
  f32 v[4] = {};
  bool landed = false;
  bool told = false;  // the line on further extinguished targets said
};

void land(_FORCE_WORK* w, _BATTLE_OBJECT* o, Throw& th, bool at_floor) {
  if (at_floor) o->pos[1] = 0.0f;
  th.v[0] = th.v[1] = th.v[2] = 0.0f;
  if (_EFFECT_PLAY_WORK* p = force_bound_effect(w)) p->flag &= ~EFF_FRAME_HOLD;
  o->obj_stat &= ~kDrawn;
  th.landed = true;
  gh_trace("force 212 landed target %d", th.who);
}

// The first extinguished target's launch toward the maw's throat; a throat
// where the target stands (no distance) throws nothing: it lands there.
void launch(_FORCE_WORK* w, s32 i, Throw& th) {
  _BTL_CHARA_STATE* g = w->t->tgt[i];
  _BATTLE_OBJECT* o = g->obj;
  th.who = i;
  g->press_die_time = 2;
  f32 to[4];
  force_effect_node(force_bound_effect(w), "Frame_2", to);
  const f32 d = CalcDistance(o->pos, to);
  if (!(d > 0.0f)) {
    gh_trace("force 212 not thrown target %d", i);
    land(w, o, th, false);
    return;
  }
  shot_vect_calc(th.v, o->pos, to, d / kSpan <= kNear ? 0.3f : 0.5f);
  gh_trace("force 212 thrown target %d", i);
}

void fly(_FORCE_WORK* w, s32 k, Throw& th) {
  _BTL_CHARA_STATE* g = w->t->tgt[th.who];
  _BATTLE_OBJECT* o = g->obj;
  for (s32 a = 0; a < 3; ++a) o->pos[a] += th.v[a];
  th.v[1] += kFall;
  if (o->pos[1] >= 0.0f) return land(w, o, th, true);
  if (k == kHoldAt)
    if (_EFFECT_PLAY_WORK* p = force_bound_effect(w)) p->flag |= EFF_FRAME_HOLD;
  for (s32 a = 0; a < 3; ++a) {
    const f32 s = o->scale[a] - 0.95f * o->scale_tmp[a] / kSpan;
    o->scale[a] = s < 0.05f * o->scale_tmp[a] ? 0.05f * o->scale_tmp[a] : s;
  }
}
}  // namespace

void f212_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  act_force_lock_start(t);
  force_play_each_box(w, kMaw, "Frame_root", true);
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i)
    if (t->tgt[i] && (t->state_on[i] & 0xB)) t->tgt[i]->ctrl |= btl_ctrl::REACT | btl_ctrl::STAGGER | btl_ctrl::DOWN;
  _act_force_timing_set2(t, 0, 25, 0, 1, 0, 0, 0, 0);
  Throw th;
  for (s32 k = 0; k < kFrames; ++k) {
    force_hit_step(w);
    for (s32 i = 0; i < n; ++i) {
      _BTL_CHARA_STATE* g = t->tgt[i];
      if (!g || !g->obj || !(g->stat & btl_stat::EXTINGUISH2)) continue;
      if (th.who < 0) launch(w, i, th);
      if (i != th.who) {
        if (!th.told) gh_dev_line("force 212: only the first thrown target flies; target %d stays", i);
        th.told = true;
        continue;
      }
      if (k >= kMoveFrom && !th.landed) fly(w, k, th);
    }
    TsWait(1);
  }
  act_force_lock_end(t);
}
