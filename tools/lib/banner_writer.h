// Banner source files ("nandbanner/Tavrin_banner.bin" on the disc): what the
// save layer copies into the flash banner. Same offsets as the flash banner
// record: icon speed (big-endian u16) at 8, two NUL-ended Shift-JIS texts of
// at most 64 bytes at 32 and 96, the 24576-byte banner image at 160, then
// `icons` icon images of 4608 bytes at 24736. Size 24736 + icons x 4608.
#pragma once
#include <vector>
#include "base/types.h"

// Texts are Shift-JIS (cut to 63 bytes); images are a pattern seeded by the
// icon number, so each icon can be told from the others.
std::vector<u8> banner_source_build(const char* title, const char* subtitle, u32 icons, u16 icon_speed);
