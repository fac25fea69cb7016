#include "tools/lib/ft_face.h"
#include <stdexcept>

FtFace::FtFace(const std::string& ttf, u32 pixel_size) {
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(lib, ttf.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("cannot load the font " + ttf + " (scripts/deps.sh installs it)");
  }
  if (FT_Set_Pixel_Sizes(face, 0, pixel_size)) {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    throw std::runtime_error("the font has no such size");
  }
}

FtFace::~FtFace() {
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// The font's own hinting thins a few strokes thinner than a pixel to nothing
// at small sizes (at 16 pixels "_" and the overlines lose their only row);
// such a glyph is hinted again by FreeType's auto-hinter, which keeps the
// stroke.
bool ft_load_glyph(FT_Face face, u32 code) {
  constexpr FT_Int32 kFlags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP;
  if (FT_Load_Char(face, code, kFlags) != 0) return false;
  const FT_GlyphSlot g = face->glyph;
  const bool blank = g->bitmap.rows == 0 || g->bitmap.width == 0;
  if (!blank || g->outline.n_points == 0) return true;
  return FT_Load_Char(face, code, kFlags | FT_LOAD_FORCE_AUTOHINT) == 0;
}

std::vector<u32> utf8_codes(const std::string& utf8) {
  std::vector<u32> out;
  for (size_t i = 0; i < utf8.size();) {
    const u8 c = u8(utf8[i]);
    const u32 n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > utf8.size()) break;
    u32 cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (u32 k = 1; k < n; ++k) cp = cp << 6 | (u8(utf8[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}
