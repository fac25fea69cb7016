// Script operations that place objects (script/scp_obj.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;

// Puts the object at x, y, z (pos w kept) facing rot, which is stored as
// given. No floor fit, no collision test. A null object: nothing, with a
// development line.
void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z);
