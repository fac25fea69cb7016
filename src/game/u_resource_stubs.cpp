// STAND-IN for the resource-list unit until it is built. u_sb_focus_init,
// declared in u_resource.h, lives in game/u_sb.cpp.
#include "game/u_resource.h"
