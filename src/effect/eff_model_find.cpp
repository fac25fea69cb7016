// Loaded effect models by name.
#include "effect/eff_model_find.h"
#include "effect/eff_if.h"
#include "game/u_resource.h"

_RESOURCE_WORK* effect_model_find(const char* name, s32) {
  if (!name) return nullptr;
  _RESOURCE_WORK* r = resource_find(effect_model_list(), 0, name);
  return r && r->file ? r : nullptr;
}
