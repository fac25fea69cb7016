// Shift-JIS (CP932) to UCS-2. The tables are written at build time by
// tools/gen/mksjis from the C library's CP932 converter; conversion is a
// lookup, with no converter or locale at run time.
#pragma once
#include "base/types.h"

inline constexpr u32 kSjisRows = 45;
// Row of code_SJis per lead byte, 0xFFFF where a lead byte has no row.
extern const u16 code_Ascii[256];
// Per row, the UCS-2 value of trail bytes 0x40..0xFF; U+0020 where CP932
// assigns nothing.
extern const u16 code_SJis[kSjisRows][192];

// A lead byte: 0x81..0x9F or 0xE0..0xFC.
inline bool sjis_is_lead(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// One two-byte character: lead byte in bits 0..7, trail byte in bits 8..15.
u16 SJIStoUCS2_fromCode(u32 code);
// A NUL-ended string into UTF-16 with its terminator; dst has room for one
// unit per input byte plus one.
void SJIStoUCS2_fromCode2(char16_t* dst, const char* str);

// The next character of a Shift-JIS string, advancing p; 0 at the end (a NUL,
// also as the trail of a lead byte). A byte that is not a lead byte is its
// own code.
inline u16 sjis_next(const char*& p) {
  const u8 b = u8(*p);
  if (b == 0) return 0;
  if (!sjis_is_lead(b)) {
    ++p;
    return b;
  }
  const u8 t = u8(p[1]);
  if (t == 0) {
    ++p;
    return 0;
  }
  p += 2;
  return SJIStoUCS2_fromCode(u32(b) | u32(t) << 8);
}

// As SJIStoUCS2_fromCode2 into dst_units units at most (terminator
// included); returns the units written before the terminator.
u32 sjis_to_utf16(char16_t* dst, u32 dst_units, const char* str);
