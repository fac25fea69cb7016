// STAND-IN for the field lights until the field track unit is built: the
// light tracks are not played and no light slot is loaded.
#include "engine/vq_fld.h"

void fld_update_lgt(_FLD_ENV*) {}
void fld_set_light(_FLD_ENV*) {}
