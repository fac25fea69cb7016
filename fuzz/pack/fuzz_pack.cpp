// Fuzzes the pack reader: any input is read from a copy of exactly its size
// (ASan catches a read past it). A pack that passes its check has every
// entry read whole and found again by name; entries that are packs are read
// by the same rules. A pack that fails finds nothing.
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/vqfa.h"

namespace {
void read_pack(const u8* p, u64 size, int depth) {
  if (!vqfa_check(p, size)) {
    if (vqfa_search(p, size, "a") != nullptr) __builtin_trap();
    return;
  }
  for (s32 i = 0; i < vqfa_nfile(p); ++i) {
    const auto* data = static_cast<const u8*>(vqfa_data(p, i));
    const s32 len = vqfa_size(p, i);
    volatile u32 sum = 0;
    for (s32 k = 0; k < len; ++k) sum = sum + data[k];
    s32 found = -1;
    const auto* hit = static_cast<const u8*>(vqfa_search(p, size, vqfa_name(p, i), &found));
    if (!hit || found < 0 || hit < p || u64(hit - p) + u64(found) > size) __builtin_trap();
    if (depth < 3 && len >= 8) {
      std::vector<u8> inner(data, data + len);
      read_pack(inner.data(), inner.size(), depth + 1);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<u8> copy(data, data + size);
  read_pack(copy.data(), copy.size(), 0);
  return 0;
}
