/*
 * Builds models lazily from a loaded pack and caches them by entry address, so the pack must stay
 * where it is until release has run.
 */
#include "game/u_mdl_made.h"
#include "engine/vqfa.h"
#include "game/u_etc.h"

_PS2_MODEL* PackModels::get(void* pack, u32 size, const char* name) {
  if (!pack || !name) return nullptr;
  s32 len = 0;
  void* e = vqfa_search(pack, size, name, &len);
  if (!e || len <= 0) return nullptr;
  for (int i = 0; i < n; ++i)
    if (row[i].entry == e) return row[i].mdl;
  if (n >= kMax) return nullptr;
  _PS2_MODEL* m = u_mdl_init(e);
  // A failed make is not stored, so the next call tries again.
  if (m) row[n++] = {e, m};
  return m;
}

void PackModels::release() {
  for (int i = 0; i < n; ++i) u_mdl_delete(row[i].mdl);
  n = 0;
}
