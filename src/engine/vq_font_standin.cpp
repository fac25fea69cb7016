// STAND-IN until the font unit lands; delete when vq_font.cpp exists
// The calls the message, debug and warning code makes of vq_font.h: they
// draw nothing and measure 8 pixels a byte (16 a UTF-16 unit).
#include <cstring>
#include "engine/vq_font.h"

namespace {
s32 g_type;
}

s32 font_select(s32 type) {
  s32 prev = g_type;
  g_type = type;
  return prev;
}
s32 font_puts(s32, s32, s32, u32, const char16_t* str) {
  s32 n = 0;
  while (str[n]) ++n;
  return 16 * n;
}
s32 font_puts_sjis(s32, s32, s32, u32, const char* str) { return 8 * static_cast<s32>(std::strlen(str)); }
void dbg_font_puts(s32, s32, u32, const char*) {}
s32 strdot_sjis(const char* str) { return 8 * static_cast<s32>(std::strlen(str)); }
