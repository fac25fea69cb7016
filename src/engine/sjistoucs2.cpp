/*
 * Converts by table lookup, lead byte to row and trail byte to column, one character or a whole
 * string.
 */
#include "engine/sjistoucs2.h"

u16 SJIStoUCS2_fromCode(u32 code) {
  const u16 row = code_Ascii[code & 0xFF];
  const u32 trail = (code >> 8) & 0xFF;
  // A trail below 0x40 would wrap the unsigned column index.
  if (row >= kSjisRows || trail < 0x40) return 0x20;
  return code_SJis[row][trail - 0x40];
}

u32 sjis_to_utf16(char16_t* dst, u32 dst_units, const char* str) {
  if (dst_units == 0) return 0;
  u32 n = 0;
  // Keeps one unit for the terminator: with dst_units 1 only the 0 is written.
  while (n + 1 < dst_units) {
    const u16 c = sjis_next(str);
    if (c == 0) break;
    dst[n++] = char16_t(c);
  }
  dst[n] = 0;
  return n;
}

void SJIStoUCS2_fromCode2(char16_t* dst, const char* str) { sjis_to_utf16(dst, 0xFFFFFFFFu, str); }
