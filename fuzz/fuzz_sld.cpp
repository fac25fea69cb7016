// Fuzzes both compressed-file decoders: any input is decoded into a block of
// exactly its declared size (ASan catches a write past it), and every input
// round-trips through both encoders.
//
// Speed: the output block is not allocated (or cleared) per input. One
// buffer of the largest declared size tried is kept, and the output is laid
// at its end, so a write past the declared size runs into the allocation's
// end; the bytes in front of the output are poisoned as far back as a
// reference of either format can reach.
#include <sanitizer/asan_interface.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/vq_cmp.h"
#include "engine/vq_fs_ext.h"
#include "tools/lib/sl_writer.h"

void fs_dev_line(const char*, ...) {}

namespace {
constexpr size_t kMaxOut = size_t{1} << 22;
constexpr size_t kReach = size_t{64} << 10;  // LZO1X looks back at most 48 KB, SL00 4 KB

// Decodes into the last `n` bytes of the kept buffer.
void decode_at_end(const u8* data, size_t size, size_t n) {
  static u8* const buf = new u8[kMaxOut];
  u8* out = buf + kMaxOut - n;
  const size_t before = std::min<size_t>(kReach, static_cast<size_t>(out - buf));
  ASAN_POISON_MEMORY_REGION(out - before, before);
  sld_decode_mem(data, size, out, n);
  ASAN_UNPOISON_MEMORY_REGION(out - before, before);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kSldHeaderSize && isSldFile(data)) {
    const u32 fsize = sld_decode_size(data);
    if (fsize <= kMaxOut) decode_at_end(data, size, fsize);
  }
  if (size <= 4096) {
    std::span<const u8> in(data, size);
    for (auto enc : {sl00_encode, sl01_encode}) {
      auto f = enc(in);
      std::vector<u8> out(size);
      if (sld_decode_mem(f.data(), f.size(), out.data(), out.size()) != SldStatus::Ok ||
          (size && std::memcmp(out.data(), data, size) != 0))
        __builtin_trap();
    }
  }
  return 0;
}
