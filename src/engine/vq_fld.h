// Field chunk files and field set-up. So far only the call the start-up data
// loading makes exists; src/engine/vq_fld_stubs.cpp answers for it.
#pragma once
#include "engine/types.h"

// Loads the common model pack every field shares.
void fld_commmon_init();
