// STAND-IN until merged: the debug viewer's openers (they return at once).
#include "game/debug_menu_impl.h"

s32 debug_viewer_script(s32) { return 0; }
s32 debug_viewer_map(s32) { return 0; }
s32 debug_viewer_chara(s32) { return 0; }
s32 debug_viewer_effect(s32) { return 0; }
