#include "engine/vq_fs.h"

u32 calc_crc_code(const char* name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  s32 c = -1;
  // The first byte is hashed even when it is the terminator; an empty name
  // stops there instead of reading past its end.
  bool first = true;
  for (; first || *p != 0; ++p, first = false) {
    c ^= static_cast<s32>(static_cast<s8>(*p));  // bytes 0x80.. widen with their sign
    for (int i = 0; i < 7; ++i) {
      bool low = c & 1;
      c >>= 1;  // arithmetic: the top bit is kept
      if (low) c ^= static_cast<s32>(0xEDB88320u);
    }
    if (*p == 0) break;
  }
  return ~static_cast<u32>(c);
}

// Until the file-system thread exists no command is ever queued.
s32 FsSync(s32 type) { (void)type; return 0; }
