// What the main program calls of the effect system. The effect system is
// not built yet: src/effect/eff_stubs.cpp answers for it, keeping the effect
// models and the effect packs in resource lists of their own.
#pragma once
#include "engine/types.h"

struct _RESOURCE_WORK;

void CC_EFM_EffectScene(s32 n);
// Registers "<name>.mdl" with the resource loader (resident when permanent).
_RESOURCE_WORK* effect_model_read(const char* name, s32 permanent);
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 permanent);
// Effect packs: flags are resource attributes; resident = 1 keeps the pack.
_RESOURCE_WORK* pac_file_read(const char* name, s32 resident, u32 flags);
// The pack once loaded and prepared, null when there is none (no waiting).
_RESOURCE_WORK* pac_file_find(const char* name, s32 mode);
// Yields until the pack is loaded and prepared (tasks only); null when its
// load fails or it is not registered.
_RESOURCE_WORK* pac_file_find_wait(const char* name, s32 mode);

// The two lists, for the tests.
_RESOURCE_WORK* effect_model_list();
_RESOURCE_WORK* effect_pack_list();
