/*
 * Reads a pack's little-endian directory in place and turns entry indices or names into pointers
 * inside the image. Entries are stepped by the stride stored in the header, and the accessors
 * check no bounds, so vqfa_check has to pass first. vqfa_search runs that check itself on each
 * lookup, before it walks the names.
 */
#include "engine/vqfa.h"
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "game/debug_print.h"

namespace {
const u8* entry(const void* pack, s32 i) {
  return static_cast<const u8*>(pack) + sizeof(VqfaHeader) + static_cast<size_t>(i) * vqfa_loc_size(pack);
}
}  // namespace

s32 vqfa_nfile(const void* pack) { return rev_load_int(static_cast<const u8*>(pack) + 0); }
s32 vqfa_loc_size(const void* pack) { return rev_load_short(static_cast<const u8*>(pack) + 4); }

void* vqfa_data(const void* pack, s32 i) {
  auto* base = const_cast<u8*>(static_cast<const u8*>(pack));
  return base + rev_load_int(entry(pack, i));
}
s32 vqfa_size(const void* pack, s32 i) { return rev_load_int(entry(pack, i) + 4); }
const char* vqfa_name(const void* pack, s32 i) { return reinterpret_cast<const char*>(entry(pack, i) + 8); }

u64 vqfa_extent(const void* pack) {
  const s32 n = vqfa_nfile(pack);
  // Starting at the directory's end gives an empty pack an extent of 8; entries may lie in any
  // order, as only the furthest end counts.
  u64 end = sizeof(VqfaHeader) + u64(n) * u64(vqfa_loc_size(pack));
  for (s32 i = 0; i < n; ++i) {
    const u8* base = static_cast<const u8*>(pack);
    end = std::max<u64>(end, u64(static_cast<const u8*>(vqfa_data(pack, i)) - base) + u64(vqfa_size(pack, i)));
  }
  return end;
}

bool vqfa_check(const void* pack, u64 size) {
  if (!pack || size < sizeof(VqfaHeader)) return false;
  const s64 n = vqfa_nfile(pack), loc = vqfa_loc_size(pack);
  // A stride of 8 would hold the two words but no name byte, not even a terminator.
  if (n < 0 || loc <= 8 || u64(n) * u64(loc) > size - sizeof(VqfaHeader)) return false;
  for (s32 i = 0; i < n; ++i) {
    const u8* e = entry(pack, i);
    const s64 off = rev_load_int(e), len = rev_load_int(e + 4);
    // With size 100 and off 90, a len of 10 passes and 11 fails.
    if (off < 0 || len < 0 || u64(off) > size || u64(len) > size - u64(off)) return false;
    if (!std::memchr(e + 8, 0, size_t(loc - 8))) return false;
  }
  return true;
}

void* vqfa_search(const void* pack, u64 size, const char* name, s32* entry_size) {
  if (!vqfa_check(pack, size)) {
    debug_print_addf("pack: damaged directory (%llu bytes) looking for %s", (unsigned long long)size, name);
    return nullptr;
  }
  for (s32 i = 0; i < vqfa_nfile(pack); ++i)
    if (std::strcmp(vqfa_name(pack, i), name) == 0) {
      if (entry_size) *entry_size = vqfa_size(pack, i);
      return vqfa_data(pack, i);
    }
  return nullptr;
}
