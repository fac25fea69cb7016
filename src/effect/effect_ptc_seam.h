// Where an effect file's particle-set record (kind 4) loads its set. The
// particle sets live in a list of their own, built beside the effect files.
#pragma once
#include "base/types.h"

struct _RESOURCE_WORK;
// Starts loading the particle set `name` (kept for the whole run when keep
// is not 0) and answers its record; null when a set of that name is already
// loaded or loading (the file then keeps nothing for its record).
_RESOURCE_WORK* effect_ptc_set_read(const char* name, s32 keep);
