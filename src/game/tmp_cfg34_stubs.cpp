// STAND-IN until merged: the viewer's configuration menu opener (returns at once).
#include "game/debug_menu_impl.h"

s32 debug_viewer_config(s32) { return 0; }
