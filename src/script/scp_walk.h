// Scripted moves of objects along points (script/scp_walk_stubs.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;

// Walks obj along max points (x, y, z, facing) with walk motion mot; range
// and the speed selector opt as the move reads them, flag the move's kind.
// STAND-IN until the moves are built: a trace line, answers 0 (arrived).
s32 scp_obj_move_atb(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, s32 opt, s32 flag);
