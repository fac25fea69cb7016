// Forces 40 and 42: revival. Each due target's effect shows only on one
// that is down and will get HP back; force 40 then applies its results a
// second time to every target.
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"

namespace {
bool revived(_BTL_TGT_WORK* t, s32 i) { return t->hp[i] > 0 && force_target_down(t->tgt[i]); }

void revival(_FORCE_WORK* w, s32 id) {
  const ForceRow* r = force_row_of(id);
  if (!r) return force_apply_once(w);
  ForceShape s = r->shape;
  s.entry[1] = s.entry[0];  // the same entry on the main target and the others
  const ForceTiming& m = s.tm;
  _act_force_timing_set2(w->t, m.pattern, m.start, m.tempo, m.hits, m.dmg_tempo, 0, 0, 0);
  while (!force_hits_done(w)) {
    force_hit_step(w);
    force_shape_due(w, s, revived);
    TsWait(1);
  }
}
}  // namespace

void f040_func(_FORCE_WORK* w) {
  revival(w, 40);
  _act_force_timing_set2(w->t, 5, 0, 0, 0, 0, 0, 0, 0);
  force_hit_step(w);
}

void f042_func(_FORCE_WORK* w) { revival(w, 42); }
