// The battle objects' motion steps and drawing-state reset, shared by the
// combatant set-up, the party and enemy tasks and the object hooks.
#pragma once
#include "battle/btl.h"

// Sets motion n of the object's list (nothing without a list): `mot`,
// `motnum`, frames 0, no pending blend (blend step 0.25), its effect started.
void btl_obj_motion_set(_BATTLE_OBJECT* obj, s32 n);
// A blended change to motion n (nothing when n is already current).
void btl_obj_motion_link(_BATTLE_OBJECT* obj, s32 n);
// A motion is set, no blend is pending and its last frame was reached.
bool btl_obj_motion_ended(const _BATTLE_OBJECT* obj);
// The idle motion by health: 612 at or below a fifth of the maximum (an
// absent member, or a maximum of 0, counts as 0), else 601.
s32 btl_obj_health_idle(const _BATTLE_OBJECT* obj);
// Resets the object's drawing state; its `stat` becomes stat | 0x1.
void btl_obj_clear(_BATTLE_OBJECT* obj, s32 stat);
