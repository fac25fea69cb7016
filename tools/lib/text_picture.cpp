/*
 * Renders a line of text glyph by glyph, moving a pen along the baseline and clipping to the
 * picture. Measuring takes the same path without the pixel loop, so both give the same width.
 */
#include "tools/lib/text_picture.h"
#include "tools/lib/ft_face.h"

u32 picture_text(TplPicture& pic, s32 x, s32 y, const std::string& utf8, const TextStyle& style, bool draw) {
  FtFace f(kFontSource, style.pixel_size);
  s32 pen = x;
  for (u32 code : utf8_codes(utf8)) {
    // A glyph that fails to load is skipped and adds no width.
    if (!ft_load_glyph(f.face, code)) continue;
    const FT_GlyphSlot g = f.face->glyph;
    for (u32 row = 0; draw && row < g->bitmap.rows; ++row) {
      const s32 py = y - g->bitmap_top + s32(row);
      if (py < 0 || py >= s32(pic.h)) continue;
      const u8* src = g->bitmap.buffer + s64(row) * g->bitmap.pitch;
      for (u32 col = 0; col < g->bitmap.width; ++col) {
        const s32 px = pen + g->bitmap_left + s32(col);
        if (px < 0 || px >= s32(pic.w) || src[col] == 0) continue;
        u8* q = &pic.rgba[(size_t(py) * pic.w + size_t(px)) * 4];
        const u32 a = src[col];
        q[0] = u8((style.r * a + q[0] * (255 - a) + 127) / 255);
        q[1] = u8((style.g * a + q[1] * (255 - a) + 127) / 255);
        q[2] = u8((style.b * a + q[2] * (255 - a) + 127) / 255);
      }
    }
    // The advance is in 1/64 pixel and is rounded per glyph: 650 becomes 10, 672 becomes 11.
    pen += s32((g->advance.x + 32) >> 6);
  }
  return u32(pen - x);
}
