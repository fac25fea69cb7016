// The bounds pass over a model's chunk stream, read-only and in file order:
// nothing is converted or followed until every size, count, offset and index
// has been checked against the stream, so a damaged pack is refused whole.
#include <algorithm>
#include <cstring>
#include <vector>
#include "engine/vq_gs_mdl_impl.h"

namespace {
// Validates a model stream in a fixed sequence of passes, each returning null or a short reason,
// with the first reason ending the run. The chunk walk comes first and fills the MdlScan with the
// offsets and counts that later passes index by. Along the way the passes gather byte spans,
// vertex-data spans and morph reference starts for the cross-checks that follow. A separate check
// covers a pack's little-endian directory. Regions are half-open and sort by lo alone.
struct Region {
  u64 lo, hi;
  bool operator<(const Region& o) const { return lo < o.lo; }
};

class Scanner {
 public:
  Scanner(u8* s, u64 n, MdlScan& o) : s_(s), n_(n), o_(o) {}
  const char* run();

 private:
  // Comparing len with n_ - off, once off is known to be within n_, keeps the sum from wrapping.
  // With n_ at 100 and off at 96, a len of 4 passes and 5 does not.
  bool in(u64 off, u64 len) const { return off <= n_ && len <= n_ - off; }
  u32 be32(u64 off) const { return load_be32(s_ + off); }
  u16 be16(u64 off) const { return load_be16(s_ + off); }
  // A string block offset that names a NUL-terminated string inside it; any
  // offset when there is no string block (names are then null).
  bool name_ok(u32 off) const {
    if (o_.string < 0) return true;
    return off < o_.string_len && std::memchr(s_ + o_.string + off, 0, o_.string_len - off) != nullptr;
  }
  const char* chunks();
  const char* count_table(u64 body, u64 size, u64 rec, u32 max, u32& count, s64& at);
  const char* morph_refs();
  const char* meshsets();
  const char* mesh(u64 p, u64 end);
  const char* ref_targets();
  const char* morphs();
  const char* objects();
  const char* tree();
  const char* overlaps();

  u8* s_;
  u64 n_;
  MdlScan& o_;
  u64 morph_ref_end_ = 0;
  bool skinned_ = false;
  std::vector<Region> regions_;    // converted or read after conversion
  std::vector<Region> mesh_data_;  // vertex data morph references may point into
  std::vector<u64> ref_starts_;    // morph reference records
};

// A chunk body of {flag, count, count records of `rec` bytes}.
const char* Scanner::count_table(u64 body, u64 size, u64 rec, u32 max, u32& count, s64& at) {
  if (size < 8) return "chunk too small for its count";
  const s32 c = static_cast<s32>(be32(body + 4));
  if (c < 0 || u32(c) > max) return "count out of range";
  // Computed in 64 bits so the product cannot wrap. Three objects need 8 + 3 * 192 = 584 bytes; a
  // larger chunk passes, but its tail stays out of the region.
  if (8 + u64(c) * rec > size) return "records past the chunk";
  count = u32(c);
  at = s64(body + 8);
  regions_.push_back({body, body + 8 + u64(c) * rec});
  return nullptr;
}

const char* Scanner::chunks() {
  if (!in(0, sizeof(_PS2_HEADER)) || be32(0) != MDL_CNK_HEADER) return "no model header";
  u32 seen = 0;
  for (u64 off = 0;;) {
    // Each head follows directly on the previous body, so a body size that is not a multiple of 4
    // is caught here on the next round.
    if (off % 4) return "chunk head misaligned";
    if (!in(off, 8)) return "chunk stream without end";
    const u32 id = be32(off);
    if (id == MDL_CNK_END) break;
    const u64 body = off + 8, size = be32(off + 4);
    if (!in(body, size)) return "chunk past the end of the stream";
    regions_.push_back({off, body});
    static constexpr u32 kIds[] = {MDL_CNK_HEADER, MDL_CNK_OBJ, MDL_CNK_MTL, MDL_CNK_MESHSET, MDL_CNK_BASE_MTX,
                                   MDL_CNK_MORPH, MDL_CNK_MORPH_REF, MDL_CNK_NAME_CRC, MDL_CNK_STRING};
    const auto known = std::find(std::begin(kIds), std::end(kIds), id);
    if (known != std::end(kIds)) {
      const u32 bit = 1u << (known - std::begin(kIds));
      // One bit per known id, so no MdlScan field is set by two chunks. Unknown ids skip this test
      // and may repeat; just their heads are recorded as regions.
      if (seen & bit) return "chunk given twice";
      seen |= bit;
    }
    const char* why = nullptr;
    switch (id) {
      case MDL_CNK_HEADER:
        if (off != 0 || size < sizeof(_PS2_HEADER) - 8) return "bad model header";
        regions_.push_back({body, sizeof(_PS2_HEADER)});
        break;
      case MDL_CNK_OBJ:
        why = count_table(body, size, sizeof(_PS2_OBJ), MDL_MAX_OBJ, o_.nobj, o_.obj);
        break;
      case MDL_CNK_MTL:
        why = count_table(body, size, sizeof(_PS2_MATERIAL), 0xFFFF, o_.nmtl, o_.mtl);
        break;
      case MDL_CNK_MESHSET:
        why = count_table(body, size, 4, 0xFFFF, o_.nmset, o_.mset);
        break;
      case MDL_CNK_BASE_MTX:
        why = count_table(body, size, 64, 0xFFFF, o_.nmtx, o_.base_mtx);
        break;
      case MDL_CNK_MORPH:
        why = count_table(body, size, 4, 0xFFFF, o_.nmorph, o_.morph);
        break;
      case MDL_CNK_MORPH_REF: {
        if (size < 8) return "morph reference chunk too small";
        const s32 c = static_cast<s32>(be32(body + 4));
        // A coarse cap on the count; morph_refs() measures the real records, which take at least
        // 32 bytes each.
        if (c < 0 || u64(c) * 16 > size - 8) return "morph reference count out of range";
        o_.nmorph_ref = u32(c);
        o_.morph_ref = s64(body + 8);
        morph_ref_end_ = body + size;
        regions_.push_back({body, body + size});
        break;
      }
      case MDL_CNK_NAME_CRC:
        // This chunk carries no count of its own and borrows nobj, so the object chunk has to come
        // earlier in the stream.
        if (o_.obj < 0) return "name table before the objects";
        if (u64(o_.nobj) * 8 > size) return "name table shorter than the objects";
        o_.name_crc = s64(body);
        regions_.push_back({body, body + u64(o_.nobj) * 8});
        break;
      case MDL_CNK_STRING:
        o_.string = s64(body);
        o_.string_len = size;
        regions_.push_back({body, body + size});
        break;
      default:
        break;
    }
    if (why) return why;
    off = body + size;
  }
  return nullptr;
}

const char* Scanner::morph_refs() {
  u64 p = o_.morph_ref < 0 ? 0 : u64(o_.morph_ref);
  for (u32 i = 0; i < o_.nmorph_ref; ++i) {
    if (p + MORPH_REF_HEAD > morph_ref_end_) return "morph reference past its chunk";
    const u16 nref = be16(p + 12);
    // The record size depends on nref, which may be read only after the head check above. Two
    // addresses give 28 + 8 = 36 bytes, rounded up to 48.
    if (nref == 0 || p + morph_ref_bytes(nref) > morph_ref_end_) return "bad morph reference";
    // Starts are appended in ascending order, which the binary search in morphs() relies on.
    ref_starts_.push_back(p);
    p += morph_ref_bytes(nref);
  }
  return nullptr;
}

// One mesh head at p, its data up to `end` (the mesh set's end).
const char* Scanner::mesh(u64 p, u64 end) {
  if (p + sizeof(_PS2_MESH) > end) return "mesh head past its mesh set";
  const s32 ms = static_cast<s32>(be32(p + 12));
  // Multiples of 4 keep the next head aligned, and the minimum of 48 makes the caller's walk
  // advance.
  if (ms < s32(sizeof(_PS2_MESH)) || ms % 4 || u64(ms) > end - p) return "bad mesh size";
  if (be16(p + 6) >= o_.nmtl) return "material index out of range";
  const s16 nw = static_cast<s16>(be16(p + 40));
  if (nw < 0 || nw > MDL_MAX_WEIGHT) return "bad weight count";
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(s_);
  // Data begins at the next 32-byte boundary of the real address, not of the stream offset. A head
  // ending at address 0x1050 has its data at 0x1060, so the result depends on where the stream
  // lies in memory.
  const u64 data = GH_ALIGN_UP(at + p + sizeof(_PS2_MESH), std::uintptr_t{32}) - at;
  const u64 dend = p + u64(ms);
  if (data > dend) return "mesh data before its head ends";
  if (nw == 0) {
    const u64 dl = u64(be16(p + 4)) * 32;
    if (dl > dend - data) return "display list past its mesh";
    mesh_data_.push_back({data, data + dl});
    return nullptr;
  }
  skinned_ = true;
  for (int k = 0; k < nw; ++k)
    if (be16(p + 16 + 2 * k) >= o_.nobj) return "skin matrix index out of range";
  const u64 stride = 28 + 4 * u64(nw);
  // A group is a 4-byte head with the vertex count in its second half, then the vertices. With 3
  // weights a vertex takes 28 + 12 = 40 bytes, so a group of 5 moves q by 204 in total. Fewer than
  // 4 bytes left at the end are ignored.
  for (u64 q = data; q + 4 <= dend;) {
    const u64 cnt = be16(q + 2);
    q += 4;
    if (cnt * stride > dend - q) return "skinned vertices past their mesh";
    q += cnt * stride;
  }
  mesh_data_.push_back({data, dend});
  return nullptr;
}

const char* Scanner::meshsets() {
  for (u32 i = 0; i < o_.nmset; ++i) {
    const u64 m = be32(u64(o_.mset) + 4 * u64(i));
    if (m % 4 || !in(m, sizeof(_PS2_MESHSET))) return "mesh set outside the stream";
    const s32 size = static_cast<s32>(be32(m));
    const u16 nmesh = be16(m + 8);
    if (size < s32(sizeof(_PS2_MESHSET) + sizeof(_PS2_MESH)) || !in(m, u64(size)) || nmesh == 0)
      return "bad mesh set";
    regions_.push_back({m, m + u64(size)});
    u64 p = m + sizeof(_PS2_MESHSET);
    for (u32 j = 0; j < nmesh; ++j) {
      if (const char* why = mesh(p, m + u64(size))) return why;
      p += be32(p + 12);
    }
  }
  return nullptr;
}

// Every shared vertex a morph reference names lies inside some mesh's data.
const char* Scanner::ref_targets() {
  std::sort(mesh_data_.begin(), mesh_data_.end());
  for (u64 r : ref_starts_) {
    const u16 nref = be16(r + 12);
    for (u32 k = 0; k < nref; ++k) {
      const u64 v = be32(r + MORPH_REF_HEAD + 4 * u64(k));
      // upper_bound finds the first span starting after v, so the one before it is the nearest
      // starting at or below v. For a span from 0x100 to 0x200, v = 0x1E8 just fits its 24 bytes
      // and 0x1EC does not.
      auto it = std::upper_bound(mesh_data_.begin(), mesh_data_.end(), Region{v, v});
      if (it == mesh_data_.begin() || v + 24 > std::prev(it)->hi) return "morph reference outside mesh data";
    }
  }
  return nullptr;
}

const char* Scanner::morphs() {
  for (u32 i = 0; i < o_.nmorph; ++i) {
    const u64 t = be32(u64(o_.morph) + 4 * u64(i));
    if (t % 4 || !in(t, sizeof(_PS2_MORPH))) return "morph target outside the stream";
    const u64 nvtx = be16(t + 4);
    if (!in(t + 16, nvtx * sizeof(_PS2_MORPH_VTX))) return "morph vertices past the stream";
    if (!name_ok(be32(t))) return "bad morph name";
    regions_.push_back({t, t + 16 + nvtx * sizeof(_PS2_MORPH_VTX)});
    for (u64 v = 0; v < nvtx; ++v) {
      const u64 r = be32(t + 16 + v * sizeof(_PS2_MORPH_VTX) + 28);
      if (!std::binary_search(ref_starts_.begin(), ref_starts_.end(), r)) return "morph vertex without its reference";
    }
  }
  return nullptr;
}

const char* Scanner::objects() {
  for (u32 i = 0; i < o_.nobj; ++i) {
    const u64 b = u64(o_.obj) + u64(i) * sizeof(_PS2_OBJ);
    // Links are 1-based with 0 for none, so nobj itself is a valid value.
    if (be32(b + 160) > o_.nobj || be32(b + 164) > o_.nobj) return "object link out of range";
    if ((be32(b + 12) & OBJ_MESHSET) && be16(b + 168) >= o_.nmset) return "mesh set index out of range";
    if (!name_ok(be32(b + 176))) return "bad object name";
  }
  if (o_.name_crc >= 0)
    for (u32 i = 0; i < o_.nobj; ++i) {
      const u32 id = load_le32(s_ + o_.name_crc + 8 * u64(i) + 4);
      if (id >= o_.nobj) return "name table id out of range";
    }
  if ((o_.base_mtx >= 0 || skinned_) && o_.nobj > MDL_MAX_SKIN_OBJ) return "too many objects for skinning";
  if (o_.base_mtx >= 0 && o_.nmtx < o_.nobj) return "fewer base matrices than objects";
  return nullptr;
}

// From object 0 along child and sibling every object is reached at most once.
const char* Scanner::tree() {
  if (o_.nobj == 0) return nullptr;
  std::vector<u8> seen(o_.nobj, 0);
  std::vector<u32> todo{1};
  while (!todo.empty()) {
    u32 k = todo.back();
    todo.pop_back();
    while (k) {
      // Marking on arrival catches both cycles and shared children, so the walk visits at most
      // nobj objects. Indexing by k - 1 relies on objects() having limited the links.
      if (seen[k - 1]) return "object tree reaches an object twice";
      seen[k - 1] = 1;
      const u64 b = u64(o_.obj) + u64(k - 1) * sizeof(_PS2_OBJ);
      if (const u32 c = be32(b + 160)) todo.push_back(c);
      k = be32(b + 164);
    }
  }
  return nullptr;
}

const char* Scanner::overlaps() {
  std::sort(regions_.begin(), regions_.end());
  // Neighbours suffice after sorting: if no region begins before the previous one ends, no earlier
  // one can reach it either. Touching regions such as 8 to 64 and 64 to 72 pass.
  for (size_t i = 1; i < regions_.size(); ++i)
    if (regions_[i].lo < regions_[i - 1].hi) return "records overlap";
  return nullptr;
}

const char* Scanner::run() {
  // The order matters: morph_refs() supplies the record starts and meshsets() the vertex spans
  // that ref_targets() and morphs() search, and tree() indexes by links that objects() has
  // limited.
  const char* why = chunks();
  if (!why) why = morph_refs();
  if (!why) why = meshsets();
  if (!why) why = ref_targets();
  if (!why) why = morphs();
  if (!why) why = objects();
  if (!why) why = tree();
  if (!why && !name_ok(load_be16(s_ + 14))) why = "bad model name";
  if (!why) why = overlaps();
  return why;
}
}  // namespace

const char* mdl_pack_check(const u8* pack, u64 size, s32 need) {
  if (size < sizeof(u32) * 2) return "pack header past the image";
  const s32 nfile = static_cast<s32>(load_le32(pack));
  const u64 loc = load_le16(pack + 4);
  if (nfile < 0 || loc < 8) return "bad pack directory";
  // A pack with fewer files than need passes, so a null result does not mean that many entries
  // exist.
  const u64 n = u64(std::min(nfile, need));
  if (8 + n * loc > size) return "pack directory past the image";
  for (u64 i = 0; i < n; ++i) {
    const s32 off = static_cast<s32>(load_le32(pack + 8 + i * loc));
    const s32 len = static_cast<s32>(load_le32(pack + 8 + i * loc + 4));
    if (off < 0 || len < 0 || u64(off) + u64(len) > size) return "pack entry past the image";
  }
  return nullptr;
}

const char* mdl_scan(u8* s, u64 n, MdlScan& out) {
  // Puts absent chunks back to -1 and 0, since the scanner writes just the fields of chunks it
  // meets.
  out = MdlScan{};
  return Scanner(s, n, out).run();
}
