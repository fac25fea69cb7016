// Effect models by name (eff_model_find.h).
#include "effect/eff_model_find.h"
#include "effect/effect_res.h"

_PS2_MODEL* effect_model_find(const char* name, s32) {
  if (!name) return nullptr;
  _RESOURCE_WORK* r = resource_find(&mdl_res_root, 0, name);
  if (!r || !(r->flag & RES_READY)) return nullptr;
  auto* u = static_cast<EFF_MODEL_USER*>(r->user);
  // A ready record may still have no model, so bit 0x1 of its user area is tested before model is
  // read.
  return (u->flag & 0x1) ? u->model : nullptr;
}
