// STAND-IN for the battle subsystem's party side until it is built: each
// operation leaves a trace line. (The field side is btl_field_stubs.cpp.)
#include "battle/btl_if.h"
#include "base/trace.h"

void btl_equip_effect_change(void*) { gh_trace("btl_equip_effect_change"); }

