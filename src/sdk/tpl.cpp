#include "sdk/tpl.h"
#include <algorithm>
#include <unordered_map>
#include <vector>
#include "sdk/gx.h"
#include "sdk/gx_texfmt.h"
#include "sdk/os_arena.h"

namespace {
// End of the bank of game memory that p lies in (0 when p is not game memory).
std::uintptr_t bank_end(const void* p) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t banks[3][2] = {{os_mem::kMem1Base, os_mem::kMem1Size},
                                      {os_mem::kMem2Base, os_mem::kMem2Size},
                                      {os_mem::kStackBase, os_mem::kStackSize}};
  for (auto& b : banks)
    if (a >= b[0] && a < b[0] + b[1]) return b[0] + b[1];
  return 0;
}

bool texel_format_known(u32 fmt) {
  switch (fmt) {
    case GX_TF_I4: case GX_TF_I8: case GX_TF_IA4: case GX_TF_IA8: case GX_TF_RGB565: case GX_TF_RGB5A3:
    case GX_TF_RGBA8: case GX_TF_C4: case GX_TF_C8: case GX_TF_C14X2: case GX_TF_CMPR:
      return true;
    default:
      return false;
  }
}

struct Checker {
  u64 size;
  bool in(u64 off, u64 len) const { return off <= size && len <= size - off; }
};

// Address of a bound field, or null when it is 0 or [a, a + len) is not
// inside one bank of game memory.
template <class T>
T* bound(u32 a, u64 len) {
  if (!a) return nullptr;
  auto* p = from_addr32<u8>(a);
  return tpl_bank_room(p) >= len ? reinterpret_cast<T*>(p) : nullptr;
}

// Files TPLBind has bound, by address: the size they were checked against
// and the table address binding wrote. Only this tells a bound file; a file
// laid later at the same address is checked again (file_ok) before trust.
struct BoundFile {
  u64 size;
  u32 table;
};
std::unordered_map<u32, BoundFile>& bound_files() {
  static std::unordered_map<u32, BoundFile> files;
  return files;
}

// Whether the regions (start, length) overlap, the same region named twice
// aside (a header that several descriptors share).
bool overlap(std::vector<std::pair<u64, u64>>& regions) {
  std::sort(regions.begin(), regions.end());
  regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
  for (size_t i = 1; i < regions.size(); ++i)
    if (regions[i - 1].first + regions[i - 1].second > regions[i].first) return true;
  return false;
}

// Checks the file of `size` bytes at base, header first: every header,
// palette and texel range inside it, known formats, images the graphics
// processor can hold, and no two of the places binding rewrites (file
// header, table, image and palette headers) overlapping. Its fields count
// from `origin`: 0 while they are offsets, the file's own address once
// bound (a field below it wraps far outside).
bool file_ok(const u8* base, u64 size, u32 origin) {
  const Checker c{size};
  if (!c.in(0, sizeof(TPLPalette))) return false;
  auto off = [origin](u32 field) { return u64(field) - origin; };
  const auto* tpl = reinterpret_cast<const TPLPalette*>(base);
  const u32 n = tpl->numDescriptors;
  const u64 table = off(tpl->descriptorArray);
  if (!c.in(table, u64(n) * sizeof(TPLDescriptor))) return false;
  const auto* desc = reinterpret_cast<const TPLDescriptor*>(base + table);
  std::vector<std::pair<u64, u64>> rewritten = {{0, sizeof(TPLPalette)}};
  if (n) rewritten.emplace_back(table, u64(n) * sizeof(TPLDescriptor));
  for (u32 i = 0; i < n; ++i) {
    if (const u32 th = desc[i].textureHeader) {
      if (!c.in(off(th), sizeof(TPLHeader))) return false;
      rewritten.emplace_back(off(th), sizeof(TPLHeader));
      const auto* h = reinterpret_cast<const TPLHeader*>(base + off(th));
      if (!texel_format_known(h->format) || !gxtex::size_ok(h->width, h->height)) return false;
      if (!c.in(off(h->data), gxtex::level_size(h->width, h->height, h->format))) return false;
    }
    if (const u32 ch = desc[i].CLUTHeader) {
      if (!c.in(off(ch), sizeof(TPLClutHeader))) return false;
      rewritten.emplace_back(off(ch), sizeof(TPLClutHeader));
      const auto* p = reinterpret_cast<const TPLClutHeader*>(base + off(ch));
      if (p->format > GX_TL_RGB5A3 || !c.in(off(p->data), u64(p->numEntries) * 2)) return false;
    }
  }
  return !overlap(rewritten);
}
}  // namespace

u32 tpl_bank_room(const void* p) {
  const std::uintptr_t end = bank_end(p);
  return end ? u32(end - reinterpret_cast<std::uintptr_t>(p)) : 0;
}

bool TPLBind(TPLPalette* tpl, u32 size) {
  u8* base = reinterpret_cast<u8*>(tpl);
  const u64 room = tpl_bank_room(base);
  if (!room) return false;
  const u64 limit = size == TPL_SIZE_UNKNOWN ? room : std::min<u64>(size, room);
  if (!file_ok(base, limit, 0) || tpl->versionNumber != TPL_VERSION) {
    bound_files().erase(addr32(base));
    return false;
  }
  const u32 n = tpl->numDescriptors;
  auto* desc = reinterpret_cast<TPLDescriptor*>(base + tpl->descriptorArray);
  // Everything checked: now rewrite. Headers shared by several descriptors
  // get their data offset turned into an address only once.
  std::vector<u32> done;
  auto bind_once = [&](u32 off) {
    if (std::find(done.begin(), done.end(), off) != done.end()) return false;
    done.push_back(off);
    return true;
  };
  for (u32 i = 0; i < n; ++i) {
    if (const u32 th = desc[i].textureHeader) {
      auto* h = reinterpret_cast<TPLHeader*>(base + th);
      if (bind_once(th)) h->data = addr32(base + h->data);
      desc[i].textureHeader = addr32(h);
    }
    if (const u32 ch = desc[i].CLUTHeader) {
      auto* p = reinterpret_cast<TPLClutHeader*>(base + ch);
      if (bind_once(ch)) p->data = addr32(base + p->data);
      desc[i].CLUTHeader = addr32(p);
    }
  }
  tpl->descriptorArray = addr32(desc);
  bound_files()[addr32(base)] = BoundFile{limit, addr32(desc)};
  return true;
}

bool TPLIsBound(const TPLPalette* tpl, u32 size) {
  const auto it = bound_files().find(addr32(tpl));
  if (it == bound_files().end()) return false;
  const auto* base = reinterpret_cast<const u8*>(tpl);
  const u64 limit = std::min<u64>(it->second.size, size == TPL_SIZE_UNKNOWN ? ~u64{0} : size);
  // A record left by a file once bound at this address says nothing of
  // the bytes here now: the header is read only when they hold one.
  if (limit < sizeof(TPLPalette)) return false;
  return tpl->descriptorArray == it->second.table && file_ok(base, limit, addr32(base));
}

TPLDescriptor* TPLGet(TPLPalette* tpl, u32 id) {
  // Only a file binding recorded, with its table where binding put it.
  const auto it = bound_files().find(addr32(tpl));
  if (it == bound_files().end() || tpl->descriptorArray != it->second.table || id >= tpl->numDescriptors)
    return nullptr;
  const u64 table = u64(it->second.table) - addr32(tpl);
  if (table + (u64(id) + 1) * sizeof(TPLDescriptor) > it->second.size) return nullptr;
  return reinterpret_cast<TPLDescriptor*>(reinterpret_cast<u8*>(tpl) + table) + id;
}

TPLHeader* TPLGetHeader(const TPLDescriptor* d) { return bound<TPLHeader>(d->textureHeader, sizeof(TPLHeader)); }
TPLClutHeader* TPLGetClutHeader(const TPLDescriptor* d) {
  return bound<TPLClutHeader>(d->CLUTHeader, sizeof(TPLClutHeader));
}
void* TPLGetImageData(const TPLHeader* h) {
  return bound<void>(h->data, std::max<u64>(1, gxtex::level_size(h->width, h->height, h->format)));
}
void* TPLGetClutData(const TPLClutHeader* c) { return bound<void>(c->data, std::max<u64>(1, c->numEntries * 2u)); }
