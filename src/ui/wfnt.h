// Shift-JIS text of the easy 2D layer and of the developer overlays.
#pragma once
#include "base/types.h"

// One line of text at (x, y) in cells of w x h pixels. Nothing is drawn
// when the colour's alpha is 0. Cells of 18 x 18 and 22 x 22 take fonts 1
// and 0 at their own size (the current font comes back afterwards); other
// sizes are drawn in the w x h box. `kerning` is added after each
// character; a negative z counts as 0.
void wfnt_puts_wh_sjis(const char* str, s32 x, s32 y, s32 z, s32 w, s32 h, s32 kerning, u32 color);
// One line in the debug font on the debug text list (drawn over every
// other 2D list), in cells of w x h pixels of the 640 x 480 frame. The last
// argument gates the call: 1 or more draws, 0 draws nothing, and a
// negative one counts as 256 (the developer overlays pass -1).
void wfnt_puts_wh_sjis2(const char* str, s32 x, s32 y, s32 z, s32 w, s32 h, u32 color, s32 level);
