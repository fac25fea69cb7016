// Tiled texel formats. Blocks of bw x bh texels are stored row by row of
// blocks; inside a block texels go row by row. Multi-byte values are
// big-endian. RGBA8 blocks hold 16 AR pairs followed by 16 GB pairs.
#include "sdk/gx_texfmt.h"
#include <cstring>
#include "base/byte_order.h"
#include "sdk/gx.h"

namespace gxtex {
namespace {
// Converts textures between the console's tiled big-endian texel layouts and plain RGBA8 rows.
// tiling gives the block shape per format; the size functions and the for_tiles walk are built on
// it, so measured sizes and visited bytes agree. decode and encode_texels choose a per-texel
// lambda by format and let for_tiles supply positions and offsets; CMPR has its own block loop.
// decode_chain checks size and format first, then decodes mipmap levels one after another into a
// shared scratch buffer. Apart from the read-only zero texel used for padding, no state is kept
// between calls.
inline u8 x4(u32 v) { return u8(v * 17); }
// Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7 = 255,
// and 16 gives 128 | 4 = 132. A plain shift would leave white at 248.
inline u8 x5(u32 v) { return u8((v << 3) | (v >> 2)); }
inline u8 x6(u32 v) { return u8((v << 2) | (v >> 4)); }
// Three bits are repeated two and a half times to fill the byte: 5 (101) gives 160 | 20 | 2 = 182,
// and 7 gives 255.
inline u8 x3(u32 v) { return u8((v << 5) | (v << 2) | (v >> 1)); }
inline u32 pack(u32 r, u32 g, u32 b, u32 a) { return r << 24 | g << 16 | b << 8 | a; }

u32 rgb565(u16 v) { return pack(x5(v >> 11), x6((v >> 5) & 63), x5(v & 31), 255); }
// Bit 15 picks the layout: set means opaque with 5 bits per colour, clear means 3 bits of alpha
// and 4 per colour. 0x3F00 has alpha 3 and red 15, so it decodes to red 255, green and blue 0,
// alpha 96 | 12 | 1 = 109.
u32 rgb5a3(u16 v) {
  if (v & 0x8000) return pack(x5((v >> 10) & 31), x5((v >> 5) & 31), x5(v & 31), 255);
  return pack(x4((v >> 8) & 15), x4((v >> 4) & 15), x4(v & 15), x3((v >> 12) & 7));
}
// Alpha is the high byte and intensity the low one, the reverse of the order in the packed result.
u32 ia8(u16 v) {
  const u32 i = v & 255;
  return pack(i, i, i, v >> 8);
}
void put(u8* out, u32 w, u32 x, u32 y, u32 c) {
  u8* p = out + (size_t(y) * w + x) * 4;
  p[0] = u8(c >> 24); p[1] = u8(c >> 16); p[2] = u8(c >> 8); p[3] = u8(c);
}
// Texel data can name any index, so both a null palette and an index past its end give 0 instead
// of reading out of range.
u32 lookup(const Palette* pal, u32 i) {
  return pal && i < pal->rgba.size() ? pal->rgba[i] : 0;
}

// Calls f(x, y, block_base, index_in_block) for every texel slot of the
// tiled layout, texels outside w x h included (their writes are skipped).
template <class F>
void for_tiles(u32 w, u32 h, u32 fmt, F&& f) {
  const Tiling t = tiling(fmt);
  // Comes to 32 bytes for the 4, 8 and 16 bit tilings and 64 for the 32 bit one (4 * 4 * 32 / 8).
  const u32 block_bytes = t.bw * t.bh * t.bpp / 8;
  u32 off = 0;
  for (u32 by = 0; by < h; by += t.bh)
    for (u32 bx = 0; bx < w; bx += t.bw) {
      // k counts texels row by row inside the block, while off stays at the block's first byte. A
      // 5 texel wide RGB565 level has two blocks per row, so f is also called with x = 5 to 7;
      // callbacks must drop or pad those.
      for (u32 k = 0; k < t.bw * t.bh; ++k) f(bx + k % t.bw, by + k / t.bw, off, k);
      off += block_bytes;
    }
}

// Each 8x8 tile is four 4x4 sub-blocks of 8 bytes: two RGB565 end colours, then 16 two-bit
// indices. off advances for every sub-block, even one wholly outside the image, to stay in step
// with the data.
void decode_cmpr(const u8* src, u32 w, u32 h, u8* out) {
  u32 off = 0;
  for (u32 by = 0; by < h; by += 8)
    for (u32 bx = 0; bx < w; bx += 8)
      for (u32 sb = 0; sb < 4; ++sb, off += 8) {
        const u8* b = src + off;
        const u16 c0 = load_be16(b), c1 = load_be16(b + 2);
        u32 pal[4];
        pal[0] = rgb565(c0);
        pal[1] = rgb565(c1);
        auto ch = [](u32 c, int s) { return (c >> s) & 255; };
        // The order of the raw 16-bit values selects the mode: c0 above c1 gives two blends
        // between the end colours, otherwise one midpoint and a transparent entry.
        if (c0 > c1) {
          u32 p2 = 0, p3 = 0;
          // Starts at bit 8 to skip the alpha byte, which is set to 255 afterwards. With channel
          // values 255 and 0 the blends are 510 / 3 = 170 and 255 / 3 = 85.
          for (int s = 8; s < 32; s += 8) {
            p2 |= ((2 * ch(pal[0], s) + ch(pal[1], s)) / 3) << s;
            p3 |= ((ch(pal[0], s) + 2 * ch(pal[1], s)) / 3) << s;
          }
          pal[2] = p2 | 255;
          pal[3] = p3 | 255;
        } else {
          u32 p2 = 0;
          for (int s = 8; s < 32; s += 8) p2 |= ((ch(pal[0], s) + ch(pal[1], s)) / 2) << s;
          pal[2] = p2 | 255;
          pal[3] = 0;
        }
        // Bit 0 of sb moves right and bit 1 moves down, so the order is top left, top right,
        // bottom left, bottom right.
        const u32 sx = bx + (sb & 1) * 4, sy = by + (sb >> 1) * 4;
        for (u32 r = 0; r < 4; ++r)
          for (u32 c = 0; c < 4; ++c) {
            // The leftmost texel sits in the top two bits: a row byte of 0x1B yields indices 0, 1,
            // 2, 3.
            const u32 idx = (b[4 + r] >> (6 - 2 * c)) & 3;
            if (sx + c < w && sy + r < h) put(out, w, sx + c, sy + r, pal[idx]);
          }
      }
}
}  // namespace

// Unlisted formats fall into the 4x4, 16 bit default, so a result here doesn't show that a format
// is known; decode and encode_texels decide that for themselves.
Tiling tiling(u32 fmt) {
  switch (fmt) {
    case GX_TF_I4: case GX_TF_C4: case GX_TF_CMPR: case GX_CTF_R4: return {8, 8, 4};
    case GX_TF_I8: case GX_TF_IA4: case GX_TF_C8: case GX_CTF_RA4: case GX_CTF_A8: case GX_CTF_R8:
    case GX_CTF_G8: case GX_CTF_B8: case GX_TF_Z8: return {8, 4, 8};
    case GX_TF_RGBA8: case GX_TF_Z24X8: return {4, 4, 32};
    default: return {4, 4, 16};
  }
}

u64 level_size(u32 w, u32 h, u32 fmt) {
  const Tiling t = tiling(fmt);
  // Partial blocks count as whole ones: 5x3 in RGB565 is 2 by 1 blocks, 64 bytes. A side of 0
  // gives 0 bytes.
  const u64 nx = (u64(w) + t.bw - 1) / t.bw, ny = (u64(h) + t.bh - 1) / t.bh;
  return nx * ny * (t.bw * t.bh * t.bpp / 8);
}

// Small levels still cost a whole block: 8x8 RGB565 with 4 levels is 128 + 32 + 32 + 32 = 224
// bytes. Levels asked for beyond 1x1 are counted as further 1x1 levels.
u64 chain_size(u32 w, u32 h, u32 fmt, u32 levels) {
  u64 total = 0;
  for (u32 l = 0; l < levels; ++l, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) total += level_size(w, h, fmt);
  return total;
}

bool size_ok(u32 w, u32 h) { return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide; }

// The tests run in this order so that chain_size only loops over a bounded level count. Zero
// levels succeed without calling the sink.
bool decode_chain(const u8* src, u64 avail, u32 w, u32 h, u32 fmt, u32 levels, const Palette* pal,
                  std::vector<u8>& scratch, const LevelSink& level) {
  // Everything is checked before the first texel is read.
  if (!size_ok(w, h) || levels > kMaxLevels || chain_size(w, h, fmt, levels) > avail) return false;
  u8 probe[4];
  // A 0x0 level makes the tile loops run zero times, so this touches neither src nor probe and
  // only tests the format.
  if (!decode(src, 0, 0, fmt, pal, probe)) return false;  // unknown format
  u64 off = 0;
  for (u32 l = 0; l < levels; ++l, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
    scratch.resize(size_t(w) * h * 4);
    if (!decode(src + off, w, h, fmt, pal, scratch.data())) return false;
    // The next level overwrites scratch, so the sink must use or copy the pixels before it
    // returns.
    level(l, w, h, scratch.data());
    off += level_size(w, h, fmt);
  }
  return true;
}

// Reads 2 * entries bytes from src; the caller must ensure they exist. Any format other than
// RGB565 and RGB5A3 is read as IA8.
void decode_palette(const u8* src, u32 entries, u32 tlut_fmt, Palette& out) {
  out.rgba.resize(entries);
  for (u32 i = 0; i < entries; ++i) {
    const u16 v = load_be16(src + 2 * i);
    out.rgba[i] = tlut_fmt == GX_TL_RGB565 ? rgb565(v) : tlut_fmt == GX_TL_RGB5A3 ? rgb5a3(v) : ia8(v);
  }
}

bool decode(const u8* src, u32 w, u32 h, u32 fmt, const Palette* pal, u8* out) {
  auto emit = [&](u32 x, u32 y, u32 c) {
    // Drops the padding texels for_tiles reports; without this test x beyond w would land in the
    // next row of out.
    if (x < w && y < h) put(out, w, x, y, c);
  };
  switch (fmt) {
    case GX_TF_I4: case GX_CTF_R4:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        // Two texels share a byte, the even one in the high nibble.
        const u32 v = x4((src[o + k / 2] >> ((k & 1) ? 0 : 4)) & 15);
        emit(x, y, pack(v, v, v, v));
      });
      return true;
    case GX_TF_I8: case GX_CTF_R8: case GX_CTF_A8: case GX_CTF_G8: case GX_CTF_B8: case GX_TF_Z8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u32 v = src[o + k];
        emit(x, y, pack(v, v, v, v));
      });
      return true;
    case GX_TF_IA4: case GX_CTF_RA4:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8 b = src[o + k];
        const u32 i = x4(b & 15);
        emit(x, y, pack(i, i, i, x4(b >> 4)));
      });
      return true;
    case GX_TF_IA8: case GX_CTF_RA8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) { emit(x, y, ia8(load_be16(src + o + 2 * k))); });
      return true;
    case GX_TF_RGB565:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) { emit(x, y, rgb565(load_be16(src + o + 2 * k))); });
      return true;
    case GX_TF_RGB5A3:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) { emit(x, y, rgb5a3(load_be16(src + o + 2 * k))); });
      return true;
    case GX_TF_RGBA8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* b = src + o;
        // The first 32 bytes of the block hold alpha and red pairs, the next 32 green and blue, so
        // one texel is gathered from two places.
        emit(x, y, pack(b[2 * k + 1], b[32 + 2 * k], b[32 + 2 * k + 1], b[2 * k]));
      });
      return true;
    case GX_TF_C4:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        emit(x, y, lookup(pal, (src[o + k / 2] >> ((k & 1) ? 0 : 4)) & 15));
      });
      return true;
    case GX_TF_C8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) { emit(x, y, lookup(pal, src[o + k])); });
      return true;
    case GX_TF_C14X2:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        // Only the low 14 bits are the index; the top two are masked off.
        emit(x, y, lookup(pal, load_be16(src + o + 2 * k) & 0x3FFF));
      });
      return true;
    case GX_TF_CMPR:
      decode_cmpr(src, w, h, out);
      return true;
    default:
      return false;
  }
}

namespace {
bool encode_texels(const u8* rgba, u32 w, u32 h, u32 fmt, u8* out) {
  // The 4 bit case ORs nibbles into out, so it must start at zero. This happens before the format
  // is examined, so an unsupported format still clears the buffer.
  std::memset(out, 0, level_size(w, h, fmt));
  auto at = [&](u32 x, u32 y) -> const u8* {
    static const u8 zero[4] = {};
    return x < w && y < h ? rgba + (size_t(y) * w + x) * 4 : zero;
  };
  // Intensity as the copy unit computes it from RGB (studio-range luma).
  auto luma = [](const u8* p) { return u8((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256 + 16); };
  switch (fmt) {
    case GX_TF_I4: case GX_CTF_R4:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        const u32 v = (fmt == GX_TF_I4 ? luma(p) : p[0]) >> 4;
        out[o + k / 2] |= u8((k & 1) ? v : v << 4);
      });
      return true;
    case GX_TF_I8: case GX_CTF_R8: case GX_CTF_G8: case GX_CTF_B8: case GX_CTF_A8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        out[o + k] = fmt == GX_TF_I8 ? luma(p) : fmt == GX_CTF_R8 ? p[0] : fmt == GX_CTF_G8 ? p[1]
                   : fmt == GX_CTF_B8 ? p[2] : p[3];
      });
      return true;
    case GX_TF_IA4: case GX_CTF_RA4:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        out[o + k] = u8((p[3] >> 4) << 4 | ((fmt == GX_TF_IA4 ? luma(p) : p[0]) >> 4));
      });
      return true;
    case GX_TF_IA8: case GX_CTF_RA8: case GX_CTF_RG8: case GX_CTF_GB8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        u8* q = out + o + 2 * k;
        // The second named channel goes into the first byte: green then red here, blue then green
        // below.
        if (fmt == GX_CTF_RG8) { q[0] = p[1]; q[1] = p[0]; }
        else if (fmt == GX_CTF_GB8) { q[0] = p[2]; q[1] = p[1]; }
        else { q[0] = p[3]; q[1] = fmt == GX_TF_IA8 ? luma(p) : p[0]; }
      });
      return true;
    case GX_TF_RGB565:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        store_be16(out + o + 2 * k, u16((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)));
      });
      return true;
    case GX_TF_RGB5A3:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        u16 v;
        // Alpha of 224 and up would round down to the top 3 bit value, 7, so it uses the opaque
        // form and keeps 5 bits per colour; 223 becomes 6 in the other form.
        if (p[3] >= 224) v = u16(0x8000 | (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        else v = u16((p[3] >> 5) << 12 | (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        store_be16(out + o + 2 * k, v);
      });
      return true;
    case GX_TF_RGBA8:
      for_tiles(w, h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = at(x, y);
        out[o + 2 * k] = p[3];
        out[o + 2 * k + 1] = p[0];
        out[o + 32 + 2 * k] = p[1];
        out[o + 32 + 2 * k + 1] = p[2];
      });
      return true;
    default:
      return false;
  }
}
}  // namespace

bool encode(const u8* rgba, u32 w, u32 h, u32 fmt, u8* out) {
  const bool ok = encode_texels(rgba, w, h, fmt, out);
  // Stamped even when ok is false, because encode_texels has cleared the bytes by then.
  gh_mark_written(out, level_size(w, h, fmt));  // texels the graphics side may hold copies of
  return ok;
}

}  // namespace gxtex

u64 GXGetTexBufferSize(u16 w, u16 h, u32 fmt, u8 mipmap, u8 max_lod) {
  u64 total = 0;
  u32 lw = w, lh = h;
  // max_lod is used as a number of levels, with 0 counted as one; without mipmap only the base
  // level counts.
  const u32 levels = mipmap ? (max_lod ? max_lod : 1) : 1;
  // Halving stops at 1, so the side tests only end the loop when w or h was passed as 0, giving a
  // size of 0.
  for (u32 i = 0; i < levels && lw && lh; ++i) {
    total += gxtex::level_size(lw, lh, fmt);
    lw = lw > 1 ? lw / 2 : 1;
    lh = lh > 1 ? lh / 2 : 1;
    if (w == 1 && h == 1) break;
  }
  return total;
}
