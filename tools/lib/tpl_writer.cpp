/*
 * Converts RGBA pictures to GameCube and Wii texture formats and packs them into TPL files, or
 * packs finished TPL images with their palettes into a TPLE container. tpl_build encodes each
 * image through tpl_encode, appends palette and texels at 32-byte boundaries, then fills in the
 * headers reserved at the front. It also decodes the result again to decide the translucency flag.
 * Output vectors grow as data is added, so positions are kept as offsets and not as pointers.
 */
#include "tools/lib/tpl_writer.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include "base/byte_order.h"
#include "host/gl_png.h"
#include "sdk/gx.h"
#include "sdk/gx_texfmt.h"
#include "sdk/tpl.h"

namespace {
const u8 kNone[4] = {0, 0, 0, 0};

// Blocks at the right and bottom edge can reach past the picture. Those slots read as transparent
// black, so callers need no bounds check of their own.
const u8* texel(const TplPicture& pic, u32 x, u32 y) {
  return x < pic.w && y < pic.h ? &pic.rgba[(size_t(y) * pic.w + x) * 4] : kNone;
}

// Calls f(x, y, byte offset of the block, index in the block) for every
// texel slot of the format's tiled layout.
template <class F>
void each_slot(u32 w, u32 h, u32 fmt, F&& f) {
  // Blocks are visited left to right and then down, and texels inside a block in the same way.
  // Slots outside the picture are visited too, so f must cope with x >= w and y >= h.
  const gxtex::Tiling t = gxtex::tiling(fmt);
  const u32 block_bytes = t.bw * t.bh * t.bpp / 8;
  u32 off = 0;
  for (u32 by = 0; by < h; by += t.bh)
    for (u32 bx = 0; bx < w; bx += t.bw, off += block_bytes)
      for (u32 k = 0; k < t.bw * t.bh; ++k) f(bx + k % t.bw, by + k / t.bw, off, k);
}

// Intensity of a colour: exact for grey, Rec. 601 weights otherwise.
u8 intensity(const u8* p) { return u8((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8); }
u8 nibble(u8 v) { return u8((v + 8) / 17); }  // nearest of the 16 levels n * 17

u16 to_rgb565(const u8* p) { return u16((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)); }
u16 to_rgb5a3(const u8* p) {
  // The top bit selects between opaque with 5 bits per colour and 3-bit alpha with 4 bits per
  // colour. Alpha from 224 up would be the highest 3-bit level, 7, so it takes the opaque form and
  // keeps the finer colours.
  if (p[3] >= 224) return u16(0x8000 | (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
  return u16((p[3] >> 5) << 12 | (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
}
u16 to_clut(const u8* p, u32 clut_fmt) {
  switch (clut_fmt) {
    case GX_TL_IA8: return u16(p[3] << 8 | intensity(p));
    case GX_TL_RGB565: return to_rgb565(p);
    case GX_TL_RGB5A3: return to_rgb5a3(p);
    default: throw std::invalid_argument("tpl: unknown palette format");
  }
}

// Palette indices of every texel; colours are merged by dropping low bits
// until at most `max` distinct palette entries remain.
std::vector<u16> index_picture(const TplPicture& pic, u32 clut_fmt, u32 max, std::vector<u16>& palette) {
  // Each round starts over with one more low bit cleared. At drop 7 a channel is either 0 or 128,
  // which leaves at most 2^4 = 16 combinations, so a max of 16 or more is met by then.
  for (u32 drop = 0; drop < 8; ++drop) {
    std::map<u16, u16> slot;
    std::vector<u16> idx(size_t(pic.w) * pic.h);
    palette.clear();
    for (size_t i = 0; i < idx.size(); ++i) {
      u8 q[4];
      for (int c = 0; c < 4; ++c) q[c] = u8((pic.rgba[4 * i + c] >> drop) << drop);
      const u16 v = to_clut(q, clut_fmt);
      // Entries are keyed by the converted value, so colours that become equal in the palette
      // format share one even before bits are dropped. Indices follow the order of first
      // appearance.
      auto [it, fresh] = slot.emplace(v, u16(palette.size()));
      if (fresh) palette.push_back(v);
      idx[i] = it->second;
    }
    if (palette.size() <= max) return idx;
  }
  throw std::logic_error("tpl: palette reduction failed");
}

// One 4x4 sub-block of CMPR: two RGB565 end points and 2-bit indices. A
// sub-block with a texel of alpha below 128 uses the three-colour mode with
// index 3 transparent.
void cmpr_block(const TplPicture& pic, u32 sx, u32 sy, u8* out) {
  const u8* px[16];
  bool valid[16], trans = false;
  for (u32 k = 0; k < 16; ++k) {
    const u32 x = sx + k % 4, y = sy + k / 4;
    // Texels outside the picture must not count as transparent, or a padded edge block would be
    // forced into the three-colour mode.
    valid[k] = x < pic.w && y < pic.h;
    px[k] = texel(pic, x, y);
    if (valid[k] && px[k][3] < 128) trans = true;
  }
  auto dist = [](const u8* a, const u8* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
    return d;
  };
  // End points: the two opaque texels farthest apart.
  const u8 *ea = kNone, *eb = kNone;
  // Starting at -1 with j from i lets a lone opaque texel, at distance 0 from itself, become both
  // end points. With no opaque texel both stay black.
  int best = -1;
  for (u32 i = 0; i < 16; ++i)
    for (u32 j = i; j < 16; ++j)
      if (valid[i] && valid[j] && px[i][3] >= 128 && px[j][3] >= 128 && dist(px[i], px[j]) > best) {
        best = dist(px[i], px[j]);
        ea = px[i];
        eb = px[j];
      }
  auto round565 = [](const u8* p) {
    return u16(((p[0] * 31 + 127) / 255) << 11 | ((p[1] * 63 + 127) / 255) << 5 | ((p[2] * 31 + 127) / 255));
  };
  u16 c0 = round565(ea), c1 = round565(eb);
  // The order of the end points is what tells the decoder the mode: c0 > c1 means four colours,
  // otherwise three plus transparent. Swapping them here picks the mode without changing the
  // colours.
  if (trans ? c0 > c1 : c0 < c1) std::swap(c0, c1);
  // The colours the decoder derives from the end points.
  u8 dec[4][4] = {};
  // Repeats the high bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
  // 255, and 16 becomes 128 | 4 = 132.
  auto expand = [](u16 c, u8* d) {
    d[0] = u8((c >> 11) << 3 | (c >> 11) >> 2);
    d[1] = u8(((c >> 5) & 63) << 2 | ((c >> 5) & 63) >> 4);
    d[2] = u8((c & 31) << 3 | (c & 31) >> 2);
    d[3] = 255;
  };
  expand(c0, dec[0]);
  expand(c1, dec[1]);
  u32 ncol;
  if (c0 > c1) {
    for (int c = 0; c < 3; ++c) {
      dec[2][c] = u8((2 * dec[0][c] + dec[1][c]) / 3);
      dec[3][c] = u8((dec[0][c] + 2 * dec[1][c]) / 3);
    }
    dec[2][3] = dec[3][3] = 255;
    ncol = 4;
  } else {
    for (int c = 0; c < 3; ++c) dec[2][c] = u8((dec[0][c] + dec[1][c]) / 2);
    dec[2][3] = 255;
    // Equal end points land here even without transparency. Leaving index 3 out of the search
    // keeps opaque texels from turning transparent.
    ncol = 3;
  }
  store_be16(out, c0);
  store_be16(out + 2, c1);
  for (u32 k = 0; k < 16; ++k) {
    u32 idx = 0;
    if (trans && valid[k] && px[k][3] < 128) {
      idx = 3;
    } else if (valid[k]) {
      int bd = dist(px[k], dec[0]);
      for (u32 i = 1; i < ncol; ++i)
        if (dist(px[k], dec[i]) < bd) {
          bd = dist(px[k], dec[i]);
          idx = i;
        }
    }
    // The leftmost texel takes the top two bits of its row's byte: k = 5 with index 2 adds 2 << 4
    // to out[5]. The bits are ORed in, so the caller must pass zeroed bytes.
    out[4 + k / 4] |= u8(idx << (6 - 2 * (k % 4)));
  }
}

void put_be32(std::vector<u8>& v, size_t at, u32 x) { store_be32(&v[at], x); }
void put_be16(std::vector<u8>& v, size_t at, u16 x) { store_be16(&v[at], x); }
size_t align32(std::vector<u8>& v) {
  v.resize(GH_ALIGN_UP(v.size(), size_t{32}), 0);
  return v.size();
}
}  // namespace

TplPicture tpl_read_png(const std::string& path) {
  TplPicture pic;
  if (!gl_png_read(path, pic.rgba, pic.w, pic.h)) throw std::runtime_error("tpl: cannot read PNG " + path);
  return pic;
}

std::vector<u8> tpl_encode(const TplPicture& pic, u32 fmt, u32 clut_fmt, std::vector<u16>* palette) {
  if (pic.rgba.size() != size_t(pic.w) * pic.h * 4) throw std::invalid_argument("tpl: picture size");
  // The 4-bit formats and CMPR OR their values into place, so the buffer has to start at zero.
  std::vector<u8> out(gxtex::level_size(pic.w, pic.h, fmt), 0);
  switch (fmt) {
    case GX_TF_I4:
      each_slot(pic.w, pic.h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        out[o + k / 2] |= u8(nibble(intensity(texel(pic, x, y))) << ((k & 1) ? 0 : 4));
      });
      break;
    case GX_TF_I8:
      each_slot(pic.w, pic.h, fmt, [&](u32 x, u32 y, u32 o, u32 k) { out[o + k] = intensity(texel(pic, x, y)); });
      break;
    case GX_TF_IA4:
      each_slot(pic.w, pic.h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = texel(pic, x, y);
        out[o + k] = u8(nibble(p[3]) << 4 | nibble(intensity(p)));
      });
      break;
    case GX_TF_IA8:
      each_slot(pic.w, pic.h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        const u8* p = texel(pic, x, y);
        out[o + 2 * k] = p[3];
        out[o + 2 * k + 1] = intensity(p);
      });
      break;
    case GX_TF_RGB565: case GX_TF_RGB5A3: case GX_TF_RGBA8:
      gxtex::encode(pic.rgba.data(), pic.w, pic.h, fmt, out.data());
      break;
    case GX_TF_C4: case GX_TF_C8: {
      std::vector<u16> local;
      // The indices mean nothing without the palette, which is handed back only if the caller
      // passes a vector for it.
      std::vector<u16>& pal = palette ? *palette : local;
      const std::vector<u16> idx = index_picture(pic, clut_fmt, fmt == GX_TF_C4 ? 16 : 256, pal);
      each_slot(pic.w, pic.h, fmt, [&](u32 x, u32 y, u32 o, u32 k) {
        // Slots outside the picture get index 0, an entry that exists in any palette made from at
        // least one texel.
        const u32 i = x < pic.w && y < pic.h ? idx[size_t(y) * pic.w + x] : 0;
        if (fmt == GX_TF_C8) out[o + k] = u8(i);
        else out[o + k / 2] |= u8(i << ((k & 1) ? 0 : 4));
      });
      break;
    }
    case GX_TF_CMPR: {
      // An 8x8 block is four 4x4 sub-blocks of 8 bytes, in the order top left, top right, bottom
      // left, bottom right.
      u32 off = 0;
      for (u32 by = 0; by < pic.h; by += 8)
        for (u32 bx = 0; bx < pic.w; bx += 8)
          for (u32 sb = 0; sb < 4; ++sb, off += 8) cmpr_block(pic, bx + (sb & 1) * 4, by + (sb >> 1) * 4, &out[off]);
      break;
    }
    default:
      throw std::invalid_argument("tpl: texture format not written");
  }
  return out;
}

std::vector<u8> tpl_build(const std::vector<TplImage>& images, std::optional<u32> flags) {
  const u32 n = u32(images.size());
  std::vector<u8> out(12 + 8 * n + 36 * n, 0);
  // Palette headers follow the image headers, and clut_hdr moves on to the next free one. With two
  // images, the image headers are at 28 and 64 and the palette headers start at 100.
  size_t clut_hdr = out.size();
  for (const TplImage& im : images)
    if (im.format == GX_TF_C4 || im.format == GX_TF_C8) out.resize(out.size() + 12, 0);
  bool translucent = false;
  put_be32(out, 0, 0);
  put_be32(out, 4, n);
  put_be32(out, 8, 12);
  for (u32 i = 0; i < n; ++i) {
    const TplImage& im = images[i];
    if (im.pic.w > 1024 || im.pic.h > 1024 || !im.pic.w || !im.pic.h)
      throw std::invalid_argument("tpl: a texture is 1 to 1024 texels on each side");
    std::vector<u16> pal;
    const std::vector<u8> texels = tpl_encode(im.pic, im.format, im.clut_format, &pal);
    const size_t hdr = 12 + 8 * n + 36 * i;
    put_be32(out, 12 + 8 * i, u32(hdr));
    gxtex::Palette dec_pal;
    if (im.format == GX_TF_C4 || im.format == GX_TF_C8) {
      // Fills the palette up to whole groups of 16 entries, or 32 bytes. The stored entry count
      // includes the zero entries added here.
      pal.resize(GH_ALIGN_UP(pal.size(), size_t{16}), 0);
      const size_t at = align32(out);
      for (u16 v : pal) {
        out.push_back(u8(v >> 8));
        out.push_back(u8(v));
      }
      gxtex::decode_palette(&out[at], u32(pal.size()), im.clut_format, dec_pal);
      // Images without a palette keep the 0 that the buffer was created with.
      put_be32(out, 12 + 8 * i + 4, u32(clut_hdr));
      put_be16(out, clut_hdr, u16(pal.size()));
      put_be32(out, clut_hdr + 4, im.clut_format);
      put_be32(out, clut_hdr + 8, u32(at));
      clut_hdr += 12;
    }
    const size_t at = align32(out);
    out.insert(out.end(), texels.begin(), texels.end());
    put_be16(out, hdr, u16(im.pic.h));
    put_be16(out, hdr + 2, u16(im.pic.w));
    put_be32(out, hdr + 4, im.format);
    put_be32(out, hdr + 8, u32(at));
    put_be32(out, hdr + 12, im.wrap_s);
    put_be32(out, hdr + 16, im.wrap_t);
    put_be32(out, hdr + 20, GX_LINEAR);
    put_be32(out, hdr + 24, GX_LINEAR);
    // What the renderer will show: any texel not opaque marks the texture translucent.
    std::vector<u8> shown(size_t(im.pic.w) * im.pic.h * 4);
    // The decoded texels are tested, not the source, because encoding can change alpha: 230
    // becomes fully opaque in an RGB5A3 palette, and RGB565 stores no alpha at all.
    gxtex::decode(texels.data(), im.pic.w, im.pic.h, im.format, &dec_pal, shown.data());
    for (size_t k = 3; k < shown.size(); k += 4) translucent |= shown[k] != 255;
  }
  align32(out);
  // Flags given by the caller replace the computed value entirely.
  put_be32(out, 0, flags ? *flags : translucent ? 0x1u : 0u);
  return out;
}

std::vector<u8> tple_build(const std::string& name, const std::vector<std::vector<u8>>& tpls,
                           const std::vector<std::vector<u16>>& palettes) {
  if (tpls.empty()) throw std::invalid_argument("tple: no image");
  // The name starts at byte 28, so 31 bytes and the terminator end at 60, inside the 64-byte
  // header.
  if (name.size() > 31) throw std::invalid_argument("tple: name longer than 31 bytes");
  size_t image_size = 0, pal_entries = 0;
  for (const auto& t : tpls) image_size = std::max(image_size, t.size());
  for (const auto& p : palettes) pal_entries = std::max(pal_entries, p.size());
  // Images lie stride bytes apart, while the header stores the largest size unrounded: images of
  // 100 and 70 bytes give a size of 100 and a stride of 128.
  const size_t stride = GH_ALIGN_UP(image_size, size_t{32});
  std::vector<u8> out(64, 0);
  for (const auto& t : tpls) {
    const size_t at = out.size();
    out.resize(at + stride, 0);
    std::memcpy(&out[at], t.data(), t.size());
  }
  const size_t pal_offset = align32(out);
  for (const auto& p : palettes) {
    for (size_t i = 0; i < pal_entries; ++i) {
      // Shorter palettes are filled with zeros to the length of the longest, since the header has
      // one size for all of them.
      const u16 v = i < p.size() ? p[i] : 0;
      out.push_back(u8(v >> 8));
      out.push_back(u8(v));
    }
  }
  align32(out);
  put_be32(out, 0, 0x54504C45);  // "TPLE"
  put_be32(out, 4, u32(palettes.size()));
  put_be32(out, 8, u32(pal_entries * 2));
  // Offset 0 stands for no palettes; pal_offset itself would then point at the end of the images.
  put_be32(out, 12, palettes.empty() ? 0 : u32(pal_offset));
  put_be32(out, 16, u32(tpls.size()));
  put_be32(out, 20, u32(image_size));
  put_be32(out, 24, 64);
  std::memcpy(&out[28], name.c_str(), name.size() + 1);
  return out;
}
