// Force 197: targets sink into the floor. Two effects under each target;
// after the hits, those the force extinguished sink by their height and
// fade.
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"

namespace {
constexpr s32 kSink = 40, kFadeFrom = 30;
constexpr f32 kBelow = 3.0f, kShrink = 0.01f, kAlphaStep = 0.1f;

f32 clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void stage(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i) {
    f32 v[4];
    force_node_pos(t->tgt[i], "Frame_root", v);
    // Only the node's x and z count: both effects lie at height 0 whatever the target's pose.
    v[1] = 0.0f;
    _EFFECT_PLAY_WORK* a = force_play(985, v);
    _EFFECT_PLAY_WORK* b = force_play(986, v);
    force_bind_end_effect(w, a);
    if (a) {
      act_force_eff_scale(t, a, i, 2.0f, 2.0f, 1, 0);
      a->bref_scl[0] = 1.0f + 0.25f * a->bref_scl[0];
      a->bref_scl[1] = 1.0f + 0.25f * a->bref_scl[2];
    }
    if (b) {
      act_force_eff_scale(t, b, i, 2.0f, 2.0f, 1, 0);
      // Only a quarter of the factor is felt: 2.0 becomes 1.5, and 0 becomes 1.0.
      b->bref_scl[0] = 1.0f + 0.25f * b->bref_scl[0];
      b->bref_scl[2] = 1.0f + 0.25f * b->bref_scl[2];
    }
    // Either bit of 0xA is enough, and the mark is set before the hit timing even starts.
    if (t->tgt[i] && (t->state_on[i] & 0xA)) t->tgt[i]->ctrl |= btl_ctrl::DOWN;
  }
}

// 40 frames: every extinguished target sinks by its height and 3 more,
// narrows and, from frame 30, fades.
void sink(_BTL_TGT_WORK* t) {
  const s32 n = force_tgt_count(t);
  f32 v[BTL_TGT_MAX] = {};
  for (s32 k = 0; k < kSink; ++k) {
    for (s32 i = 0; i < n; ++i) {
      _BTL_CHARA_STATE* g = t->tgt[i];
      if (!g || !g->obj || !(g->stat & btl_stat::EXTINGUISH)) continue;
      _BATTLE_OBJECT* o = g->obj;
      // The step is fixed on the first frame. As y grows downward, a target at 0 with a box 9 high
      // gets -12 / 40 = -0.3, and subtracting that lowers it to 12 over the 40 frames.
      if (k == 0) v[i] = (o->pos[1] - force_box_height(g) - kBelow) / f32(kSink);
      o->pos[1] -= v[i];
      // From 1.0, the 40 steps of 0.01 just reach the lower bound of 0.6.
      for (s32 a : {0, 2}) o->scale[a] = clamp(o->scale[a] - kShrink, 0.6f, 1.0f);
      // Ten frames at 0.1 each take a full alpha to 0 as the sinking ends.
      if (k >= kFadeFrom) o->color[3] = clamp(o->color[3] - kAlphaStep, 0.0f, 1.0f);
    }
    TsWait(1);
  }
}
}  // namespace

void f197_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  act_force_lock_start(t);
  stage(w);
  _act_force_timing_set2(t, 1, 30, 0, 1, 0, 0, 0, 0);
  force_hit_loop(w);
  const s32 n = force_tgt_count(t);
  bool any = false;
  for (s32 i = 0; i < n; ++i) {
    t->dmg_flag[i] |= btl_dmg::FORCE_EFFECT;
    // Tested only after the hit loop has returned; with nobody extinguished, the 40 frames of
    // sinking are skipped.
    if (t->tgt[i] && (t->tgt[i]->stat & btl_stat::EXTINGUISH)) any = true;
  }
  if (any) sink(t);
  act_force_lock_end(t);
}
