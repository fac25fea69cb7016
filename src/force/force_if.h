// What the battle calls of the force runtime: the force-pack effects that
// follow a combatant (force/eff_func_geom.cpp) and the start of a force
// (force/eff_func.cpp).
#pragma once
#include "base/types.h"

struct _BTL_CHARA_STATE;
struct _EFFECT_PLAY_WORK;
struct _BTL_TGT_WORK;

// Plays force-pack entry id at null point null_id of bw's object and keeps
// it there while it runs (type 0 the point itself, else projected onto the
// combatant's box); the player, or null.
_EFFECT_PLAY_WORK* force_eff_call(_BTL_CHARA_STATE* bw, s32 null_id, s32 id, s32 type);

// Starts the force or item of the action work t (its user, targets and row
// set): the force's choreography applies it and sets t's `act_endback` and
// `eff_endback` when it is over.
void btl_eff_call(_BTL_TGT_WORK* t);
