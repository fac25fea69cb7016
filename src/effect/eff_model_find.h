// A loaded effect model by name ("bonbon/o000/o000_01" …), prepared on the
// first request and kept while its resource stays loaded; null when it is
// not loaded (or its load gave no data).
#pragma once
#include "base/types.h"

struct _PS2_MODEL;
_PS2_MODEL* effect_model_find(const char* name, s32 opt);
// Test hook: the prepared models forgotten, not freed (a test starting on
// freshly mapped game memory).
void effect_model_find_test_reset();
