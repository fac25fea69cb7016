// Texel formats of the graphics processor: tiled layouts, decoded to and
// encoded from plain RGBA8 (bytes r, g, b, a; rows top first).
#pragma once
#include <functional>
#include <vector>
#include "base/types.h"

namespace gxtex {

// Block size in texels of a format (width, height) and bits per texel.
struct Tiling {
  u32 bw, bh, bpp;
};
Tiling tiling(u32 fmt);
// Bytes of one level w x h in that format (whole blocks), in 64 bits: a
// file's width and height can ask for more than 32 bits hold.
u64 level_size(u32 w, u32 h, u32 fmt);
// Bytes of `levels` levels from w x h, each half the one before (at least 1).
u64 chain_size(u32 w, u32 h, u32 fmt, u32 levels);

// The largest texture the graphics processor holds: sides and levels.
inline constexpr u32 kMaxSide = 1024;
inline constexpr u32 kMaxLevels = 11;
// Whether a texture of w x h fits the graphics processor (each side 1 to kMaxSide).
bool size_ok(u32 w, u32 h);

// A palette: entries in host order RGBA8.
struct Palette {
  std::vector<u32> rgba;  // 0xRRGGBBAA
};
// Decodes tlut entries (big-endian u16) of a palette format.
void decode_palette(const u8* src, u32 entries, u32 tlut_fmt, Palette& out);

// Decodes one level into w*h*4 bytes. Colour-indexed formats look up pal
// (a missing entry reads as transparent black). Unknown formats give false.
bool decode(const u8* src, u32 w, u32 h, u32 fmt, const Palette* pal, u8* out);

// Decodes `levels` levels of a texture from the `avail` bytes at src, handing
// each level to `level` (its number, width, height, and w*h*4 bytes RGBA8 in
// `scratch`). Refuses (false, nothing decoded) a size the graphics processor
// cannot hold, more than kMaxLevels levels, levels that need more than
// `avail` bytes, and an unknown format.
using LevelSink = std::function<void(u32 level, u32 w, u32 h, const u8* rgba)>;
bool decode_chain(const u8* src, u64 avail, u32 w, u32 h, u32 fmt, u32 levels, const Palette* pal,
                  std::vector<u8>& scratch, const LevelSink& level);

// Encodes RGBA8 (w x h) into a texture or frame-buffer copy format.
// Returns false for formats that cannot be a copy target. The bytes written
// are stamped (gh_mark_written).
bool encode(const u8* rgba, u32 w, u32 h, u32 fmt, u8* out);

}  // namespace gxtex
