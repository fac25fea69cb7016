// STAND-IN for the map-field loader until it is built: a map is read whole,
// at once, and installed in the loader's order (field, attribute map, part
// walls). (The object-data loader is game/obj_data*.cpp.)
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fs.h"
#include "game/fy_atb.h"
#include "game/map_data.h"

_FLD_SLOT* CurrentFld;
_FLD_SLOT* NextFld;

void map_fld_read(const char* name, s32 type, s32 opt) {
  auto* slot = static_cast<_FLD_SLOT*>(_vq_small_alloc(sizeof(_FLD_SLOT)));
  if (!slot) return;
  std::memset(slot, 0, sizeof *slot);
  std::snprintf(slot->name, sizeof slot->name, "%s", name);
  slot->type = type;
  slot->opt = opt;
  char file[160];
  std::snprintf(file, sizeof file, "%s.map", name);
  slot->fld_data = FsAllocWX(file, nullptr);
  std::snprintf(file, sizeof file, "%s.atb", name);
  slot->atb_data = slot->fld_data ? FsAllocWX(file, nullptr) : nullptr;
  slot->proc = 1;
  (type ? NextFld : CurrentFld) = slot;
}

void map_fld_set() {
  _FLD_SLOT* slot = CurrentFld;
  if (!slot) return;
  if (!slot->fld && slot->fld_data) {
    slot->fld = fld_init2(static_cast<_FLD_HDR*>(slot->fld_data), 1);
    if (slot->atb_data) slot->atb = atb_init(slot->atb_data);
  }
  fld_atb_set(slot->fld);
  slot->proc = 2;
  slot->draw = slot->ctrl = 1;
}

_FLD_ENV* map_fld_get(s32 type) {
  _FLD_SLOT* slot = type ? NextFld : CurrentFld;
  return slot ? slot->fld : nullptr;
}
