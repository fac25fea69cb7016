// Writer of resource fonts (docs/formats/font.md): FreeType renders a
// TrueType font at a pixel size, anti-aliased, and the coverage is
// quantised to 4 bits into I4 sheets.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"
#include "tools/lib/ft_face.h"

struct FontDesc {
  std::string ttf = kFontSource;
  u32 pixel_size = 26;
  std::vector<u16> chars;   // what to render; characters the font lacks are left out
  u16 alternate = u'?';     // drawn for a code the font lacks; always rendered
};

// The font file; throws std::runtime_error when FreeType cannot load the font.
std::vector<u8> font_build(const FontDesc& desc);

// Character sets: printable ASCII, U+3000 and every double-byte character of
// the CP932 table (the disc fonts) ...
std::vector<u16> font_chars_cp932();
// ... and printable ASCII, U+3000, the kana and the characters of a UTF-8 text.
std::vector<u16> font_chars_kana_and(const std::string& utf8);
