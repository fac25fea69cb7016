// A loaded effect model by name ("bonbon/o000/o000_01" …): its resource
// record, null when it is not loaded (or its load gave no data).
#pragma once
#include "base/types.h"

struct _RESOURCE_WORK;
_RESOURCE_WORK* effect_model_find(const char* name, s32 opt);
