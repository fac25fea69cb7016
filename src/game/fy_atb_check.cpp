// The attribute map's layouts, the check of an image in file order, and its
// conversion to host order with the offsets turned into addresses.
#include <algorithm>
#include "engine/endian.h"
#include "game/fy_atb.h"
#include "game/fy_atb_impl.h"

namespace {
constexpr LayoutField kPolFields[] = {GH_FIELD(_ATB_POL, v0, U16), GH_FIELD(_ATB_POL, v1, U16),
                                      GH_FIELD(_ATB_POL, v2, U16), GH_FIELD(_ATB_POL, n0, U16)};
constexpr LayoutField kVrtFields[] = {GH_FIELD(_ATB_VRT, x, F32), GH_FIELD(_ATB_VRT, y, F32),
                                      GH_FIELD(_ATB_VRT, z, F32)};
constexpr LayoutField kFloorIdFields[] = {GH_FIELD(_ATB_FLOOR_ID, max, U16), GH_FIELD(_ATB_FLOOR_ID, val, U16)};
// The Addr32 fields hold byte offsets from the chunk start in the file and become addresses only
// in relocate().
constexpr LayoutField kHdFields[] = {
    GH_FIELD(_ATB_HD, chunk_size, U32), GH_FIELD(_ATB_HD, chunk_id, U16), GH_FIELD(_ATB_HD, n_atb, U16),
    GH_FIELD(_ATB_HD, x_max, U8),       GH_FIELD(_ATB_HD, z_max, U8),     GH_FIELD(_ATB_HD, pad, Bytes),
    GH_FIELD(_ATB_HD, n_pol, S32),      GH_FIELD(_ATB_HD, p_pol, Addr32), GH_FIELD(_ATB_HD, p_vrt, Addr32),
    GH_FIELD(_ATB_HD, p_nml, Addr32),   GH_FIELD(_ATB_HD, p_mas, Addr32), GH_FIELD(_ATB_HD, p_idx, Addr32),
    GH_FIELD(_ATB_HD, p_atb, Addr32),   GH_FIELD(_ATB_HD, x_rcp_size, F32), GH_FIELD(_ATB_HD, z_rcp_size, F32),
    GH_FIELD(_ATB_HD, x_base_pos, F32), GH_FIELD(_ATB_HD, z_base_pos, F32)};
constexpr LayoutField kKabFields[] = {
    GH_FIELD(_ATB_KAB, x0, F32), GH_FIELD(_ATB_KAB, z0, F32),    GH_FIELD(_ATB_KAB, x1, F32),
    GH_FIELD(_ATB_KAB, z1, F32), GH_FIELD(_ATB_KAB, y0, S16),    GH_FIELD(_ATB_KAB, y1, S16),
    GH_FIELD(_ATB_KAB, angle, U16), GH_FIELD(_ATB_KAB, atb_id, U16)};
constexpr LayoutField kKabHdFields[] = {GH_FIELD(_ATB_KAB_HD, next, Addr32), GH_FIELD(_ATB_KAB_HD, id, U16),
                                        GH_FIELD(_ATB_KAB_HD, n_kab, U16), GH_FIELD(_ATB_KAB_HD, p_kab, Addr32)};
constexpr LayoutField kTblHdFields[] = {GH_FIELD(_ATB_TBL_HD, chunk_size, U32),
                                        GH_FIELD(_ATB_TBL_HD, chunk_id, U16), GH_FIELD(_ATB_TBL_HD, n_tbl, U16)};
// Wraps a bare 16-bit word in a struct so the cell map, index lists and surface table can go
// through the same layout conversion as the records.
struct AtbWord {
  u16 v;
};
constexpr LayoutField kWordFields[] = {GH_FIELD(AtbWord, v, U16)};
const Layout kWordLayout{"u16", 2, kWordFields};
}  // namespace

const Layout kAtbPolLayout{"_ATB_POL", sizeof(_ATB_POL), kPolFields};
const Layout kAtbVrtLayout{"_ATB_VRT", sizeof(_ATB_VRT), kVrtFields};
const Layout kAtbFloorIdLayout{"_ATB_FLOOR_ID", sizeof(_ATB_FLOOR_ID), kFloorIdFields};
const Layout kAtbHdLayout{"_ATB_HD", sizeof(_ATB_HD), kHdFields};
const Layout kAtbKabLayout{"_ATB_KAB", sizeof(_ATB_KAB), kKabFields};
const Layout kAtbKabHdLayout{"_ATB_KAB_HD", sizeof(_ATB_KAB_HD), kKabHdFields};
const Layout kAtbTblHdLayout{"_ATB_TBL_HD", sizeof(_ATB_TBL_HD), kTblHdFields};

namespace {
// One array of a chunk: bytes [off, off + len) from the chunk start.
struct Span {
  // 64-bit, so sums and products of 32-bit file values cannot wrap.
  u64 off, len;
  u32 align;
};

// Returns null when all spans fit, or a message for the first failure. Ranges are half-open, so
// arrays that merely touch are accepted, and an empty span overlaps nothing, though its offset
// must still lie inside the chunk and be aligned.
const char* spans_ok(const Span* s, int n, u64 chunk_size) {
  for (int i = 0; i < n; ++i) {
    // The first test keeps the subtraction from wrapping. With a chunk of 100 bytes, off 96 and
    // len 8, 8 > 4 rejects the span.
    if (s[i].off > chunk_size || s[i].len > chunk_size - s[i].off) return "array past its chunk";
    if (s[i].off % s[i].align) return "misaligned array";
  }
  // Every array is converted once: none may overlap another or the head.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (s[i].len && s[j].len && s[i].off < s[j].off + s[j].len && s[j].off < s[i].off + s[i].len)
        return "arrays overlap";
  return nullptr;
}

const char* check_walls(const u8* c, u64 cs) {
  if (cs < sizeof(_ATB_KAB_HD)) return "wall chunk too short";
  // In file order the count is at byte 6 and the offset of the walls at byte 8.
  const u64 n = load_be16(c + 6), p = load_be32(c + 8);
  if (p > cs || n * sizeof(_ATB_KAB) > cs - p) return "wall count past the chunk";
  if (p % 4) return "misaligned walls";
  // An empty wall list may carry an offset inside the head, since nothing is converted there.
  if (n && p < sizeof(_ATB_KAB_HD)) return "walls overlap the chunk head";
  return nullptr;
}

u32 table_entry_size(u16 id) { return id == ATB_CHUNK_AUTO ? sizeof(_ATB_VRT) : 2; }

const char* check_table(const u8* c, u64 cs, u16 id) {
  const u64 n = load_be16(c + 6);
  // The entries follow the 8-byte head directly, so ten 12-byte entries need a chunk of at least 8
  // + 120 = 128 bytes.
  if (sizeof(_ATB_TBL_HD) + n * table_entry_size(id) > cs) return "table past its chunk";
  return nullptr;
}
}  // namespace

// Works in two rounds because the head does not give every length: the arrays of known size are
// bounded first, then scanned to size the vertex, normal and index arrays, and finally all seven
// spans are tested together. It reads big-endian bytes, so it must run before the chunk is
// converted.
const char* atb_check_grid(const u8* c, u64 cs, AtbGridSpan* out) {
  if (cs < sizeof(_ATB_HD)) return "grid chunk too short";
  const s32 n_pol = static_cast<s32>(load_be32(c + 12));
  if (n_pol < 0) return "negative triangle count";
  const u64 cells = u64(c[8]) * c[9];
  const u64 p_pol = load_be32(c + 16), p_vrt = load_be32(c + 20), p_nml = load_be32(c + 24);
  const u64 p_mas = load_be32(c + 28), p_idx = load_be32(c + 32), p_atb = load_be32(c + 36);
  // Head, triangles, cell map and floor ids first: the rest is sized from them.
  const Span fixed[] = {{0, sizeof(_ATB_HD), 4}, {p_pol, u64(n_pol) * 8, 2}, {p_mas, cells * 2, 2},
                        {p_atb, u64(load_be16(c + 6)) * 4, 2}, {p_idx, 0, 2}};
  // Past this point the loops may read every triangle and cell. The index area has length 0 here,
  // so only its start is verified.
  if (const char* e = spans_ok(fixed, 5, cs)) return e;
  u32 nv = 0, nn = 0;
  for (u64 i = 0; i < u64(n_pol); ++i) {
    const u8* p = c + p_pol + i * 8;
    // The highest index used, plus one, is the array length: a triangle with vertices 3, 7 and 5
    // needs nv = 8. With no triangles both counts stay 0.
    nv = std::max({nv, u32(load_be16(p)) + 1, u32(load_be16(p + 2)) + 1, u32(load_be16(p + 4)) + 1});
    nn = std::max(nn, u32(load_be16(p + 6)) + 1);
  }
  // Cell lists: every start inside the index area, every list ended by
  // 0xFFFF inside the chunk, every entry a triangle. The area checked runs
  // from the lowest start to the end of the list at the highest start.
  u64 lo = ~u64{0}, hi = 0;
  for (u64 i = 0; i < cells; ++i) {
    const u16 v = load_be16(c + p_mas + i * 2);
    if (v == ATB_CELL_EMPTY) continue;
    lo = std::min<u64>(lo, v);
    hi = std::max<u64>(hi, v);
  }
  u64 nidx = 0;
  // If every cell is empty, lo is still the largest value and hi is 0, so the index area counts as
  // empty.
  if (lo <= hi) {
    const u64 room = (cs - p_idx) / 2;
    u64 k = lo;
    // Runs on until the position is past hi and the last word read was a terminator. With starts 0
    // and 3 and words 4, 1, 0xFFFF, 2, 0xFFFF, the terminator at 2 does not stop it because 3 <=
    // hi; the one at 4 does, giving nidx = 5.
    for (bool ended = false; !ended || k <= hi; ++k) {
      if (k >= room) return "cell list not ended inside the chunk";
      const u16 t = load_be16(c + p_idx + k * 2);
      ended = t == ATB_CELL_EMPTY;
      if (!ended && t >= u64(n_pol)) return "cell list names a missing triangle";
    }
    // Counted from word 0 rather than from lo, so words before the lowest start are converted too,
    // though no cell refers to them.
    nidx = k;
  }
  const Span all[] = {fixed[0], fixed[1], fixed[2], fixed[3], {p_idx, nidx * 2, 2},
                      {p_vrt, u64(nv) * 12, 4}, {p_nml, u64(nn) * 12, 4}};
  // Repeats the test with the real lengths, which catches a vertex, normal or index array running
  // past the chunk or into another array.
  if (const char* e = spans_ok(all, 7, cs)) return e;
  if (out) *out = AtbGridSpan{nv, nn, u32(nidx)};
  return nullptr;
}

// Walks the chunks by their size words until a size of 0 ends the chain, and returns null or the
// first error. It changes nothing in the image.
const char* atb_check(const void* image, u64 size) {
  const u8* b = static_cast<const u8*>(image);
  if (!b) return "no image";
  if (reinterpret_cast<std::uintptr_t>(b) % 4) return "misaligned image";
  bool first = true;
  for (u64 off = 0;;) {
    // Testing size < 4 first keeps size - 4 from wrapping.
    if (size < 4 || off > size - 4) return "chain runs past the image";
    const u64 cs = load_be32(b + off);
    if (cs == 0) break;
    // Eight bytes cover the size, id and count read below; a multiple of 4 keeps the next chunk
    // aligned.
    if (cs < 8 || cs % 4) return "bad chunk size";
    if (cs > size - off) return "chunk past the image";
    const u8* c = b + off;
    const u16 id = load_be16(c + 4);
    if (first && id != ATB_CHUNK_FLOOR) return "floor grid is not the first chunk";
    first = false;
    const char* e = nullptr;
    // Ids that match none of these branches pass with only their size checked, and
    // atb_convert_chunk() leaves them alone.
    if (id >= 128) e = atb_check_grid(c, cs, nullptr);
    else if (id <= ATB_CHUNK_CAM_WALL) e = check_walls(c, cs);
    else if (id == ATB_CHUNK_AUTO || id == ATB_CHUNK_SURFACE) e = check_table(c, cs, id);
    if (e) return e;
    off += cs;
  }
  // first is still set only when the very first size word was 0.
  return first ? "no floor grid" : nullptr;
}

namespace {
template <class T>
void relocate(u8* c, ptr32<T>& f) { f = reinterpret_cast<T*>(c + f.raw); }

void convert_grid(u8* c) {
  AtbGridSpan span{};
  // Measures the arrays while the bytes are still in file order; after the first conversion below,
  // the counts could not be read this way.
  atb_check_grid(c, load_be32(c), &span);
  auto* hd = reinterpret_cast<_ATB_HD*>(c);
  // The head goes first because the following lines take their offsets and counts from it.
  layout_be_to_host(kAtbHdLayout, hd);
  layout_be_to_host(kAtbPolLayout, c + hd->p_pol.raw, u32(hd->n_pol));
  layout_be_to_host(kAtbVrtLayout, c + hd->p_vrt.raw, span.nv);
  layout_be_to_host(kAtbVrtLayout, c + hd->p_nml.raw, span.nn);
  layout_be_to_host(kWordLayout, c + hd->p_mas.raw, u32(hd->x_max) * hd->z_max);
  layout_be_to_host(kWordLayout, c + hd->p_idx.raw, span.nidx);
  layout_be_to_host(kAtbFloorIdLayout, c + hd->p_atb.raw, hd->n_atb);
  relocate(c, hd->p_pol);
  relocate(c, hd->p_vrt);
  relocate(c, hd->p_nml);
  relocate(c, hd->p_mas);
  relocate(c, hd->p_idx);
  relocate(c, hd->p_atb);
}
}  // namespace

// Must run exactly once per chunk: a second run would swap the bytes back and treat addresses as
// offsets.
void atb_convert_chunk(u8* c) {
  const u16 id = load_be16(c + 4);
  if (id >= 128) {
    convert_grid(c);
  } else if (id <= ATB_CHUNK_CAM_WALL) {
    auto* hd = reinterpret_cast<_ATB_KAB_HD*>(c);
    layout_be_to_host(kAtbKabHdLayout, hd);
    layout_be_to_host(kAtbKabLayout, c + hd->p_kab.raw, hd->n_kab);
    // Only p_kab is relocated; next overlays the chunk's size word and is not a link yet.
    relocate(c, hd->p_kab);
  } else if (id == ATB_CHUNK_AUTO || id == ATB_CHUNK_SURFACE) {
    auto* hd = reinterpret_cast<_ATB_TBL_HD*>(c);
    layout_be_to_host(kAtbTblHdLayout, hd);
    layout_be_to_host(id == ATB_CHUNK_AUTO ? kAtbVrtLayout : kWordLayout, hd + 1, hd->n_tbl);
  }
}
