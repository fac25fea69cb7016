// STAND-IN for the map-field loader until it is built: no field is
// installed. (The object-data loader is game/obj_data*.cpp.)
#include "game/map_data.h"

_FLD_SLOT* CurrentFld;
_FLD_SLOT* NextFld;
