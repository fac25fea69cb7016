// Fuzzes both compressed-file decoders: any input is decoded into a block of
// exactly its declared size (ASan catches a write past it), and every input
// round-trips through both encoders.
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/vq_cmp.h"
#include "engine/vq_fs_ext.h"
#include "tools/lib/sl_writer.h"

void fs_dev_line(const char*, ...) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kSldHeaderSize && isSldFile(data)) {
    u32 fsize = sld_decode_size(data);
    if (fsize <= (1u << 22)) {
      std::vector<u8> out(fsize);
      sld_decode_mem(data, size, out.data(), out.size());
    }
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
