// Text measuring of the message window (see n_message.h).
#include "ui/n_message.h"
#include <cstring>

const void* str_top_space_cut(const void* str, s32 wide) {
  if (wide) {
    auto* p = static_cast<const char16_t*>(str);
    while (*p == u'\u3000' || *p == u' ') ++p;
    return p;
  }
  auto* p = static_cast<const u8*>(str);
  for (;;) {
    if (p[0] == 0x81 && p[1] == 0x40) p += 2;
    else if (p[0] == 0x20) ++p;
    else return p;
  }
}

s32 str_length(const void* str, s32 size, s32 wide) {
  if (!wide) return static_cast<s32>(static_cast<f32>(std::strlen(static_cast<const char*>(str))) * size * 0.5f);
  s32 width = 0;
  for (auto* p = static_cast<const char16_t*>(str); *p; ++p) width += *p >= 0x7F ? size : size / 2 + 1;
  return width;
}
