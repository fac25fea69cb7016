// STAND-IN for the field unit until it is built: the common model pack is
// not loaded (the synthetic disc has none yet).
#include "engine/vq_fld.h"

void fld_commmon_init() {}
