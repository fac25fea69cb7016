// Loaded effect models by name: the image of the resource is prepared into
// a model once and the model remembered beside that image. Entries whose
// image no resource holds any more are forgotten at every look-up.
#include "effect/eff_model_find.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "game/u_resource.h"

namespace {
struct Prepared {
  const void* file;
  _PS2_MODEL* mdl;
};
constexpr int kPreparedMax = 8;
Prepared g_prepared[kPreparedMax];

bool loaded(const void* file) {
  _RESOURCE_WORK* head = effect_model_list();
  for (_RESOURCE_WORK* q = head->next; q && q != head; q = q->next)
    if (q->file == file) return true;
  return false;
}
}  // namespace

_PS2_MODEL* effect_model_find(const char* name, s32) {
  for (Prepared& p : g_prepared)
    if (p.file && !loaded(p.file)) p = {};
  if (!name) return nullptr;
  _RESOURCE_WORK* r = resource_find(effect_model_list(), 0, name);
  if (!r || !r->file) return nullptr;
  Prepared* free_slot = nullptr;
  for (Prepared& p : g_prepared) {
    if (p.file == r->file) return p.mdl;
    if (!p.file && !free_slot) free_slot = &p;
  }
  if (!free_slot) return nullptr;
  _PS2_MODEL* m = InitModelData(r->file);
  if (m) *free_slot = {r->file, m};
  return m;
}

void effect_model_find_test_reset() {
  for (Prepared& p : g_prepared) p = {};
}
