// STAND-INS for the object find and switch operations of the scripts until
// their unit is built (script/scp_find_stubs.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;
// The first object made from a character entry named name; null when none.
_OBJECT* scp_find_object(const char* name);
// Party member n (0 the leader obj, up to 3) along the chain; null past its end.
_OBJECT* scp_find_object_party(_OBJECT* obj, s32 n);
// Shadow bit (0x20) set when sw is non-zero, else cleared.
void scp_obj_shadow(_OBJECT* obj, s32 sw);
