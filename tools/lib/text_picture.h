// Text drawn into a picture with the project's source font (the one the disc
// fonts are made from), for pictures that carry words, such as the start-up
// warning pages.
#pragma once
#include <string>
#include "tools/lib/tpl_writer.h"

struct TextStyle {
  u32 pixel_size = 20;
  u8 r = 255, g = 255, b = 255;
};

// Draws one line of UTF-8 text with its baseline at y, starting at x: each
// glyph's coverage blends the colour over the picture (the alpha is kept).
// Returns the line's width in pixels; `draw` false only measures it.
// Throws std::runtime_error when the font cannot be loaded.
u32 picture_text(TplPicture& pic, s32 x, s32 y, const std::string& utf8, const TextStyle& style, bool draw = true);
