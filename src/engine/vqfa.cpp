#include "engine/vqfa.h"
#include <cstring>
#include "engine/endian.h"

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

void* vqfa_search(const void* pack, const char* name) {
  for (s32 i = 0; i < vqfa_nfile(pack); ++i)
    if (std::strcmp(vqfa_name(pack, i), name) == 0) return vqfa_data(pack, i);
  return nullptr;
}
