// Move-toward-target records of a playing effect: start values, set-up at
// the first control step, the push at every control step, the pending
// test and the debug marker of the draw step. docs/effects.md.
#pragma once
#include "base/types.h"

struct _EFFECT_PLAY_WORK;
struct _EFFECT_TGTZ_ARG;

// Start values: inactive (null_id -1), target at the origin, no factor.
void effect_tgtz_init(_EFFECT_TGTZ_ARG* t);
// Set-up of record i: the thing to push, the reference model and node, the
// node's travel from frame_1 to a random impact frame, the target and the
// factor turning the node's travel into the push. A record that cannot be
// measured stays inactive with its lines on the error buffer.
void effect_tgtz_set(_EFFECT_PLAY_WORK* w, s32 i);
// The push of record i at the current frame (inside frame_1..frame_2 and
// below the reference motion's end): the element's tgtz, or the attached
// object's draw_shift along its heading (y untouched, pos unchanged).
void effect_tgtz_move(_EFFECT_PLAY_WORK* w, s32 i);
// Record i holds the effect at the current frame (frame <= frame_1 or
// frame < frame_2), active or not.
bool effect_tgtz_pending(const _EFFECT_PLAY_WORK* w, s32 i);
// With story flag DSW_HIT_DISP: a 10-unit wire box at record i's target.
void effect_tgtz_mark(const _EFFECT_PLAY_WORK* w, s32 i);
