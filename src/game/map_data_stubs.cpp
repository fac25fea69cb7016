// STAND-IN for the map and object-data loader until it is built: no field
// is installed and no object data is ever loaded.
#include "game/map_data.h"

_FLD_SLOT* CurrentFld;
_FLD_SLOT* NextFld;

_FLD_ENV* map_fld_get(s32 type) {
  _FLD_SLOT* slot = type ? NextFld : CurrentFld;
  return slot ? slot->fld : nullptr;
}

_OBJECT_DATA_PACK* obj_data_read(s32, s32, s32) { return nullptr; }
void obj_data_all_release(s32) {}
void obj_data_all_type_change(s32, s32) {}
