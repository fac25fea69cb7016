// The display buffer's video format: YUV 4:2:2, BT.601 studio range
// (docs/graphics.md). Each pair of pixels is 4 bytes: Y0, Cb, Y1, Cr.
#pragma once
#include "base/types.h"

// Encodes w x h RGBA pixels (rows top first, w * 4 bytes each) into rows of
// `stride` bytes at dst (w * 2 bytes of each are written; w is even, an odd
// last column is left out). The pair's Cb and Cr are those of the mean of
// its two pixels.
void gl_yuv422_encode(const u8* rgba, u32 w, u32 h, u8* dst, u32 stride);
