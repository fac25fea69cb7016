// Object placement, motions and alpha (script/scp_obj.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;

// Puts the object at x, y, z (pos w kept) facing rot, which is stored as
// given. No floor fit, no collision test. A null object: nothing, with a
// development line.
void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z);

// Type 2: the party members' alpha at once to value clamped to 0..1 (obj
// non-null: the leader left out; null: included); nothing without a leader.
// The fades (types 0, 1, 3, 4) are STAND-INS: a trace line.
void scp_obj_set_alpha(_OBJECT* obj, s32 type, f32 value);
