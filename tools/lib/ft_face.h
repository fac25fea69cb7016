// FreeType over the project's source font, shared by the font writer and the
// pictures that carry text (tools/lib/text_picture.h).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>
#include <vector>
#include "base/types.h"

// The source font: IPA Gothic of Debian's fonts-ipafont-gothic.
inline constexpr const char* kFontSource = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// A face at a pixel size; throws std::runtime_error when FreeType cannot
// load the font or set the size.
struct FtFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FtFace(const std::string& ttf, u32 pixel_size);
  ~FtFace();
  FtFace(const FtFace&) = delete;
  FtFace& operator=(const FtFace&) = delete;
};

// Renders a character, anti-aliased, into the face's glyph slot; false when
// FreeType cannot.
bool ft_load_glyph(FT_Face face, u32 code);

// The code points of a UTF-8 text (a cut-off sequence at the end is dropped).
std::vector<u32> utf8_codes(const std::string& utf8);
