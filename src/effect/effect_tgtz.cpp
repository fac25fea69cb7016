// Move-toward-target records: start values and the pending test; the set-up
// and the push are still empty.
#include "effect/effect_tgtz.h"
#include <cstring>
#include "effect/eff_if.h"

void effect_tgtz_init(_EFFECT_TGTZ_ARG* t) {
  std::memset(t, 0, sizeof *t);
  t->null_id = -1;
}

void effect_tgtz_set(_EFFECT_PLAY_WORK*, s32) {}
void effect_tgtz_move(_EFFECT_PLAY_WORK*, s32) {}

bool effect_tgtz_pending(const _EFFECT_PLAY_WORK* w, s32 i) {
  const EFF_TGTZ* r = w->effect->tgtz_tag[i];
  return w->frame <= r->frame_1 || w->frame < r->frame_2;
}
