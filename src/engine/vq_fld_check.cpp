// The bounds pass of field images: everything set-up will follow, convert or
// patch is checked in the file's order before anything is touched.
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld_impl.h"

// Checks that a loaded field image can be followed before set-up changes a byte of it.
// fld_image_order picks the byte order from the header flag at offset 32: read big-endian, bit
// 0x1000 lies in byte 34 as 0x10. fld_check then runs one Chk in a fixed order: walk follows the
// chunk chain and notes the byte ranges of the records, disjoint sorts those ranges and refuses
// overlaps, and extent, which needs the sorted list, measures the plain textures. A failure
// travels up as a text that gives the reason; null means the image passed.
FldOrder fld_image_order(const void* image) {
  const u8 flag_byte = static_cast<const u8*>(image)[34];
  return (flag_byte & 0x10) ? FldOrder::Big : FldOrder::Little;
}

namespace {
// Half-open: hi is the first byte after the range, so two ranges that only touch do not overlap.
struct Rgn {
  u64 lo, hi;
};

struct Chk {
  const u8* p;
  u64 size;
  FldOrder o;
  std::vector<Rgn> mod;  // converted or patched in place
  std::vector<Rgn> ro;   // only read (names, wall chunks)
  // Offsets of the plain textures, in the order the FTEX table names them.
  std::vector<u64> plain_tex;

  // Unsigned, so an offset of 0x80000000 or more stays large in the u64 sums and fails the range
  // tests instead of turning negative.
  u32 w32(u64 at) const { return o == FldOrder::Little ? load_le32(p + at) : load_be32(p + at); }
  s32 s32at(u64 at) const { return static_cast<s32>(w32(at)); }
  s16 s16at(u64 at) const {
    return static_cast<s16>(o == FldOrder::Little ? load_le16(p + at) : load_be16(p + at));
  }
  // Compares len with what is left after at, so no sum can wrap. With size 100, in(96, 4) holds
  // and in(97, 4) does not.
  bool in(u64 at, u64 len) const { return at <= size && len <= size - at; }

  // A counted table of `n` records of `rec` bytes from `from` inside the chunk.
  const char* table(u64 c, u64 cend, u64 from, s32 n, u64 rec) {
    if (n < 0) return "negative count";
    if (from > cend - c || static_cast<u64>(n) * rec > cend - c - from) return "table past its chunk";
    // Head and records go in as one range. Bytes between the table and the chunk's end stay free
    // for data that offsets point to.
    mod.push_back({c, c + from + static_cast<u64>(n) * rec});
    return nullptr;
  }

  // A track of at least `min_key`-byte keys that must end by `end`.
  const char* track(u64 t, u32 min_key, u64 end) {
    if (t % 4 || !in(t, FLD_MOT_HEAD) || t + FLD_MOT_HEAD > end) return "track outside the image";
    const s16 nkey = s16at(t + 2);
    const s16 ks = s16at(t + 10);
    // Keys are stepped by key_size, so larger keys are accepted; with smaller ones a key record
    // would run into the next. A negative size fails the first test.
    if (ks < static_cast<s32>(min_key) || ks % 4) return "bad key size";
    if (nkey < 1) return "track without keys";
    const u64 len = FLD_MOT_HEAD + static_cast<u64>(nkey) * static_cast<u64>(ks);
    if (t + len > end) return "keys past the image";
    mod.push_back({t, t + len});
    return nullptr;
  }

  // The tracks may lie anywhere in the image, so their limit is its size and not the chunk's end.
  const char* group(u64 c, u64 cend, u32 min_key) {
    const s32 n = s32at(c + 8);
    if (const char* why = table(c, cend, 12, n, 4)) return why;
    for (s32 i = 0; i < n; ++i)
      if (const char* why = track(w32(c + 12 + 4 * static_cast<u64>(i)), min_key, size)) return why;
    return nullptr;
  }

  // An embedded image at `a` (model or texture): SLD-compressed (4-byte
  // aligned) or plain (32-byte aligned). `plain_size` < 0: a texture, whose
  // extent is found later.
  const char* image(u64 a, s64 plain_size) {
    if (a % 4 || !in(a, 4)) return "embedded image outside the image";
    if (in(a, kSldHeaderSize) && isSldFile(p + a)) {
      const u64 n = sld_stream_size(p + a, size - a);
      if (n == 0) return "compressed image past the image";
      if (sld_decode_size(p + a) == 0) return "compressed image of no bytes";
      mod.push_back({a, a + n});
      return nullptr;
    }
    if (a % 32) return "plain image not 32-byte aligned";
    if (plain_size < 0) {
      plain_tex.push_back(a);
      // One byte holds the place until the extent is known. It is enough for disjoint to catch
      // another record that starts at or runs across this offset.
      mod.push_back({a, a + 1});
      return nullptr;
    }
    if (plain_size < 8 || !in(a, static_cast<u64>(plain_size))) return "model image past the image";
    mod.push_back({a, a + static_cast<u64>(plain_size)});
    return nullptr;
  }

  const char* models(u64 c, u64 cend) {
    const s32 n = s32at(c + 8);
    if (const char* why = table(c, cend, 16, n, sizeof(_FLD_MDL_DATA))) return why;
    for (s32 i = 0; i < n; ++i) {
      const u64 r = c + 16 + sizeof(_FLD_MDL_DATA) * static_cast<u64>(i);
      // A negative size becomes 0, which a plain model fails; passed on unchanged it would be
      // taken for a texture. A compressed model does not use the size.
      if (const char* why = image(w32(r), s32at(r + 4) < 0 ? 0 : s32at(r + 4))) return why;
      if (const u64 e = w32(r + 16)) {
        if (e % 4 || !in(e, sizeof(_FLD_MDL_EXT))) return "model extension outside the image";
        mod.push_back({e, e + sizeof(_FLD_MDL_EXT)});
      }
      const u64 nm = w32(r + 24);
      const void* end = nm < size ? std::memchr(p + nm, 0, size - nm) : nullptr;
      if (!end) return "model name not ended inside the image";
      ro.push_back({nm, static_cast<u64>(static_cast<const u8*>(end) - p) + 1});
      if (const u64 w = w32(r + 28)) {
        if (w % 4 || !in(w, 12)) return "wall chunk outside the image";
        const u64 cs = load_be32(p + w);  // wall chunks are big-endian
        // This size counts from the start of the wall chunk, unlike cnk_size, which leaves out the
        // 8-byte head.
        if (cs < 12 || !in(w, cs)) return "wall chunk past the image";
        ro.push_back({w, w + cs});
      }
    }
    return nullptr;
  }

  const char* palettes(u64 c, u64 cend) {
    const s32 n = s32at(c + 8);
    if (const char* why = table(c, cend, 12, n, 4)) return why;
    for (s32 i = 0; i < n; ++i) {
      const u64 d = w32(c + 12 + 4 * static_cast<u64>(i));
      if (d % 2 || !in(d, 8)) return "palette timing outside the image";
      const s16 nclut = s16at(d + 4);
      if (nclut < 0) return "negative palette key count";
      // A key is a 2-byte frame and 16 or 256 words: three keys with flag 0 take 8 + 3 * 34 = 110
      // bytes.
      const u64 len = 8 + static_cast<u64>(nclut) * (s16at(d + 6) == 0 ? FLD_PAM_KEY16 : FLD_PAM_KEY256);
      if (!in(d, len)) return "palette keys past the image";
      mod.push_back({d, d + len});
    }
    return nullptr;
  }

  const char* textures(u64 c, u64 cend) {
    const s32 n = s32at(c + 8);
    if (const char* why = table(c, cend, 12, n, 4)) return why;
    for (s32 i = 0; i < n; ++i)
      if (const char* why = image(w32(c + 12 + 4 * static_cast<u64>(i)), -1)) return why;
    return nullptr;
  }

  // Bytes a chunk needs before its count can be read.
  static u64 head_bytes(u32 id) {
    switch (id) {
      case FLD_CNK_FMAP: case FLD_CNK_FMDL: return 16;
      case FLD_CNK_FSEQ: case FLD_CNK_FSQD: case FLD_CNK_FEMV: case FLD_CNK_FPMV:
      case FLD_CNK_FPAM: case FLD_CNK_FPLP: case FLD_CNK_FTTB: case FLD_CNK_FTEX: return 12;
      default: return 8;
    }
  }

  const char* chunk(u32 id, u64 c, u64 cend) {
    if (cend - c < head_bytes(id)) return "chunk too short for its count";
    switch (id) {
      case FLD_CNK_FHDR:
        if (c != 0 || cend < sizeof(_FLD_HDR)) return "header not first or short";
        mod.push_back({0, sizeof(_FLD_HDR)});
        return nullptr;
      // Measured with the 64-byte file form, because sizeof(_FLD_OBJ) also counts the run-time
      // fields.
      case FLD_CNK_FMAP: return table(c, cend, 16, s32at(c + 8), FLD_OBJ_FILE_SIZE);
      case FLD_CNK_FMDL: return models(c, cend);
      case FLD_CNK_FETC:
        if (cend - c < sizeof(_FLD_ETC)) return "FETC short";
        mod.push_back({c, c + sizeof(_FLD_ETC)});
        return nullptr;
      case FLD_CNK_FOPT:
        if (cend - c < sizeof(_FLD_OPT)) return "FOPT short";
        mod.push_back({c, c + sizeof(_FLD_OPT)});
        return nullptr;
      case FLD_CNK_FSEQ: return table(c, cend, 12, s32at(c + 8), sizeof(_FLD_SEQ_OBJ));
      case FLD_CNK_FSQD: return group(c, cend, sizeof(_FLD_SEQ_KEY));
      case FLD_CNK_FEMV: return group(c, cend, sizeof(_FLD_EMV_KEY));
      case FLD_CNK_FPMV: return group(c, cend, sizeof(_FLD_PMV_KEY));
      case FLD_CNK_FLGT:
      case FLD_CNK_F2GT:
      case FLD_CNK_FFOG:
      case FLD_CNK_F2OG: {
        const bool lgt = id == FLD_CNK_FLGT || id == FLD_CNK_F2GT;
        if (cend - c < 16) return "light or fog chunk short";
        mod.push_back({c, c + 16});
        // The single track starts right behind the 16 bytes noted above and, unlike a grouped
        // track, has to end inside its own chunk.
        return track(c + 16, lgt ? sizeof(_FLD_LGT_KEY) : sizeof(_FLD_FOG_KEY), cend);
      }
      case FLD_CNK_FPAM: return palettes(c, cend);
      case FLD_CNK_FPLP: return table(c, cend, 12, s32at(c + 8), sizeof(_FLD_PLP_DATA));
      case FLD_CNK_FTTB: return table(c, cend, 12, s32at(c + 8), sizeof(_FLD_TEX_TBL_DATA));
      case FLD_CNK_FTEX: return textures(c, cend);
      default:  // only the head is converted
        mod.push_back({c, c + 8});
        return nullptr;
    }
  }

  // Counts of the chunks that must appear once.
  int nhdr = 0, nmap = 0, nmdl = 0, ntex = 0;

  const char* walk() {
    if (size < sizeof(_FLD_HDR)) return "shorter than its header";
    for (u64 c = 0;;) {
      // The end mark is a lone zero word without a size, so four bytes are enough here; any other
      // chunk needs eight.
      if (!in(c, 4)) return "chain not ended inside the image";
      const u32 id = w32(c);
      if (id == 0) {
        mod.push_back({c, c + 4});
        break;
      }
      if (!in(c, 8)) return "chunk head past the image";
      const u64 cs = w32(c + 4);
      if (cs % 4 || !in(c + 8, cs)) return "chunk past the image";
      if (c == 0 && id != FLD_CNK_FHDR) return "FHDR not first";
      nhdr += id == FLD_CNK_FHDR;
      nmap += id == FLD_CNK_FMAP;
      nmdl += id == FLD_CNK_FMDL;
      ntex += id == FLD_CNK_FTEX;
      if (const char* why = chunk(id, c, c + 8 + cs)) return why;
      // Each step is at least 8 bytes, so the walk cannot stand still, and sizes that are
      // multiples of 4 keep the next head aligned.
      c += 8 + cs;
    }
    if (nhdr != 1 || nmap != 1 || nmdl != 1 || ntex > 1) return "FHDR, FMAP or FMDL missing or repeated";
    return nullptr;
  }

  // Bytes covered by two records would be converted twice, and a second swap undoes the first, so
  // even one track named by two tables is refused. Ranges in ro may overlap each other, as when
  // two models share a name.
  const char* disjoint() {
    auto by_lo = [](const Rgn& a, const Rgn& b) { return a.lo < b.lo; };
    std::sort(mod.begin(), mod.end(), by_lo);
    for (size_t i = 1; i < mod.size(); ++i)
      if (mod[i].lo < mod[i - 1].hi) return "records overlap";
    for (const Rgn& r : ro) {
      // Finds the first record that starts at or after r.hi. The records are sorted and disjoint
      // by now, so the one before it reaches furthest and is the only one to test.
      auto it = std::lower_bound(mod.begin(), mod.end(), r.hi, [](const Rgn& m, u64 v) { return m.lo < v; });
      if (it != mod.begin() && std::prev(it)->hi > r.lo) return "name or wall chunk over a record";
    }
    return nullptr;
  }

  // A plain texture reaches up to the next region of the file.
  u64 extent(u64 a) const {
    u64 end = size;
    // Strictly after a, which steps over the texture's own one-byte range. A texture at 0x200 with
    // the next record at 0x600 gets 0x400 bytes.
    auto it = std::upper_bound(mod.begin(), mod.end(), a, [](u64 v, const Rgn& m) { return v < m.lo; });
    if (it != mod.end()) end = it->lo;
    for (const Rgn& r : ro)
      if (r.lo > a) end = std::min(end, r.lo);
    return end - a;
  }
};
}  // namespace

// scan may be null. It is written only after both passes succeed and gets one extent per plain
// texture; compressed ones have no entry.
const char* fld_check(const void* image, u64 size, FldOrder order, FldScan* scan) {
  Chk k{static_cast<const u8*>(image), size, order, {}, {}, {}};
  if (const char* why = k.walk()) return why;
  if (const char* why = k.disjoint()) return why;
  if (scan) {
    scan->tex_extent.clear();
    for (u64 a : k.plain_tex) scan->tex_extent.push_back(k.extent(a));
  }
  return nullptr;
}
