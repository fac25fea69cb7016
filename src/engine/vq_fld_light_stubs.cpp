// STAND-IN for the field lights until the field track unit is built: the
// light tracks are not played and no light slot is loaded.
#include "engine/vq_fld.h"
#include "host/trace.h"

void fld_update_lgt(_FLD_ENV*) { gh_trace("stub fld_update_lgt"); }
void fld_set_light(_FLD_ENV*) { gh_trace("stub fld_set_light"); }
