// Move-toward-target records of a playing effect: start values, set-up at
// the first control step, the push at every control step and the pending
// test of the draw step.
#pragma once
#include "base/types.h"

struct _EFFECT_PLAY_WORK;
struct _EFFECT_TGTZ_ARG;

// Start values: inactive (null_id -1), target at the origin, no factor.
void effect_tgtz_init(_EFFECT_TGTZ_ARG* t);
// Set-up and push of record i. Not filled in yet: every record stays
// inactive, and keeps the effect alive by its frames alone.
void effect_tgtz_set(_EFFECT_PLAY_WORK* w, s32 i);
void effect_tgtz_move(_EFFECT_PLAY_WORK* w, s32 i);
// Record i holds the effect at the current frame (frame <= frame_1 or
// frame < frame_2), active or not.
bool effect_tgtz_pending(const _EFFECT_PLAY_WORK* w, s32 i);
