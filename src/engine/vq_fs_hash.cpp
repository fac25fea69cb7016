// The engine's 32-bit name hash, in a file of its own so that tools and the
// fuzz targets can use it without the file layer.
#include "engine/vq_fs.h"

u32 calc_crc_code(const char* name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  s32 c = -1;
  // The first byte is hashed even when it is the terminator; an empty name
  // stops there instead of reading past its end.
  for (;; ++p) {
    c ^= static_cast<s32>(static_cast<s8>(*p));  // bytes 0x80.. widen with their sign
    for (int i = 0; i < 7; ++i) {
      bool low = c & 1;
      c >>= 1;  // arithmetic: the top bit is kept
      if (low) c ^= static_cast<s32>(0xEDB88320u);
    }
    if (*p == 0 || p[1] == 0) break;
  }
  return ~static_cast<u32>(c);
}
