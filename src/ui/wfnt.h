// Text in the debug font for the developer displays.
#pragma once
#include "engine/types.h"

// One line of Shift-JIS text at (x, y) of the 640 x 480 screen in cells of
// w x h pixels, colour RGBA (0 for a shadow copy), outline colour or -1.
void wfnt_puts_wh_sjis2(const char* str, s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, s32 outline);
