// What the main program calls of the effect system. The effect system is
// not built yet: src/effect/eff_stubs.cpp answers for it.
#pragma once
#include "engine/types.h"

struct _RESOURCE_WORK;

void CC_EFM_EffectScene(s32 n);
_RESOURCE_WORK* effect_model_read(const char* name, s32 permanent);
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 permanent);
_RESOURCE_WORK* pac_file_read(const char* name, s32 resident, u32 flags);
_RESOURCE_WORK* pac_file_find_wait(const char* name, s32 mode);  // yields: tasks only
