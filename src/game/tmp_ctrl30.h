// Declarations of the leader's pad movement that the field loop calls; its
// unit is being built beside this one (it moves into game/obj_move.h).
#pragma once
#include "engine/types.h"

struct _OBJECT;

// The leader's pad movement: 0 no movement, 1 moved by the pad, 2 moved by
// a sliding floor only.
s32 obj_pad_move(_OBJECT* obj, s32 rot_set);
// 1 and dst[0] = stick angle in radians, dst[1] = its length when the
// leader may move, else 0.
s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]);

