// The C library's CP932 converter, as the build tools use it: the Shift-JIS
// table of the program and the character sets of the fonts are made from it.
// Nothing in the program converts through it at run time.
#pragma once
#include <vector>
#include "base/types.h"

namespace cp932 {

// The lead bytes that have a row in the program's table, in row order:
// 0x81..0x84, 0x87..0x9F, 0xE0..0xEA, 0xED..0xEE, 0xFA..0xFC.
std::vector<u8> row_leads();

// The UCS-2 value of one two-byte character, or 0 when the converter maps
// nothing there (or maps outside the 16-bit range).
u16 decode(u8 lead, u8 trail);

// Every UCS-2 value of the rows above (each once, ascending).
std::vector<u16> double_byte_chars();

}  // namespace cp932
