// A loaded effect model by name ("bonbon/o000/o000_01" …): the model its
// record prepared when it was loaded; null when it is not loaded (or its
// load gave no data).
#pragma once
#include "base/types.h"

struct _PS2_MODEL;
_PS2_MODEL* effect_model_find(const char* name, s32 opt);
