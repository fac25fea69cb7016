// Fuzzes the developer start file's reader: the file's bytes exactly as
// loaded (not terminated) into the field name's 128 bytes; ASan catches a
// read past the data or a write past the name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/u_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  std::vector<char> text(data, data + size);  // a block of exactly the file's size
  char name[128];
  const s32 n = start_fld_name(text.data(), static_cast<s32>(size), name, sizeof name);
  if (n < 0 || n > 127 || name[n] != 0 || std::strlen(name) != static_cast<size_t>(n)) std::abort();
  if (std::memchr(name, '\r', n) || std::memchr(name, '\n', n)) std::abort();
  return 0;
}
