// STAND-IN for the effect system until it is built: nothing is registered
// or loaded, every read answers "no resource".
#include "effect/eff_if.h"

void CC_EFM_EffectScene(s32) {}
_RESOURCE_WORK* effect_model_read(const char*, s32) { return nullptr; }
_RESOURCE_WORK* effect_bref_data_read(const char*, s32) { return nullptr; }
_RESOURCE_WORK* pac_file_read(const char*, s32, u32) { return nullptr; }
_RESOURCE_WORK* pac_file_find_wait(const char*, s32) { return nullptr; }
