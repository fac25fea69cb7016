// STAND-IN for the resource-list unit until it is built.
#include "game/u_resource.h"

void u_sb_focus_init() {}
