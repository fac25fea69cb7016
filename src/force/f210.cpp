// Force 210: a drain whose effect returns. From the actor's hand to the
// first target; when the drain takes HP, a second effect on the target
// and, after it, a third from the point where the second ends.
#include <cstring>
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"
#include "game/game.h"

namespace {
constexpr s32 kHand = 1050, kDrain = 1051, kBack = 1052;
constexpr s32 kDrainAt = 20, kBackAfter = 55;
}  // namespace

void f210_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  act_force_lock_start(t);
  f32 v[4];
  force_node_pos(t->bw, "Frame_r_hand", v);
  if (_EFFECT_PLAY_WORK* p = force_play(kHand, v)) {
    force_bind_end_effect(w, p);
    _act_force_timing_set2(t, 0, 20, 0, 1, 0, 0, 0, 0);
    s32 k = 0;
    bool drained = false;
    for (; !force_hits_done(w); ++k) {
      force_hit_step(w);
      if (k == kDrainAt && force_tgt_count(t) > 0 && t->hpD[0] != 0) {
        std::memcpy(v, act_force_null_posBOX(t, "Frame_b", 0, 0.0f), sizeof v);
        _EFFECT_PLAY_WORK* d = force_play(kDrain, v);
        force_bind_end_effect(w, d);
        drained = d != nullptr;
      }
      TsWait(1);
    }
    if (drained) {
      for (; k <= kBackAfter && (GameFlag & FORCE_GF_RUNNING); ++k) TsWait(1);
      // The drain's effect may have ended (and gone) meanwhile: nothing
      // returns then.
      if (_EFFECT_PLAY_WORK* d = force_bound_effect(w)) {
        force_effect_node(d, "Frame_f210", v);
        force_play(kBack, v);
      }
    }
  }
  act_force_lock_end(t);
}
