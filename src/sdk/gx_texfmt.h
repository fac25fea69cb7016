// Texel formats of the graphics processor: tiled layouts, decoded to and
// encoded from plain RGBA8 (bytes r, g, b, a; rows top first).
#pragma once
#include <vector>
#include "engine/types.h"

namespace gxtex {

// Block size in texels of a format (width, height) and bits per texel.
struct Tiling {
  u32 bw, bh, bpp;
};
Tiling tiling(u32 fmt);
// Bytes of one level w x h in that format (whole blocks).
u32 level_size(u32 w, u32 h, u32 fmt);

// A palette: entries in host order RGBA8.
struct Palette {
  std::vector<u32> rgba;  // 0xRRGGBBAA
};
// Decodes tlut entries (big-endian u16) of a palette format.
void decode_palette(const u8* src, u32 entries, u32 tlut_fmt, Palette& out);

// Decodes one level into w*h*4 bytes. Colour-indexed formats look up pal
// (a missing entry reads as transparent black). Unknown formats give false.
bool decode(const u8* src, u32 w, u32 h, u32 fmt, const Palette* pal, u8* out);

// Encodes RGBA8 (w x h) into a texture or frame-buffer copy format.
// Returns false for formats that cannot be a copy target.
bool encode(const u8* rgba, u32 w, u32 h, u32 fmt, u8* out);

}  // namespace gxtex
