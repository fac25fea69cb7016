// Text measuring of the message window, shared with the other 2D pieces
// that centre text (the warning overlay).
#pragma once
#include "base/types.h"

// Past the leading blanks: U+3000 and U+0020 units of wide (UTF-16) text,
// the pair 0x81 0x40 and the byte 0x20 of Shift-JIS text.
const void* str_top_space_cut(const void* str, s32 wide);
// Width in pixels for characters of `size` pixels: wide text sums `size`
// per unit from 0x7F up and size/2 + 1 per unit below; Shift-JIS text
// gives byte count x size x 0.5, truncated.
s32 str_length(const void* str, s32 size, s32 wide);
