// Object placement, motions and alpha (script/scp_obj.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;

// Type 2: the party members' alpha at once to value clamped to 0..1 (obj
// non-null: the leader left out; null: included); nothing without a leader.
// The fades (types 0, 1, 3, 4) are STAND-INS: a trace line.
void scp_obj_set_alpha(_OBJECT* obj, s32 type, f32 value);
