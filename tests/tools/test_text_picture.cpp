// Text drawn into pictures by the disc tools: glyphs blend over the picture
// and are clipped at its edges, wherever the line starts.
#include <gtest/gtest.h>
#include "tools/lib/text_picture.h"

namespace {
TplPicture blank(u32 w, u32 h) {
  TplPicture p;
  p.w = w, p.h = h;
  p.rgba.assign(size_t(w) * h * 4, 0);
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 77;
  return p;
}

size_t lit(const TplPicture& p) {
  size_t n = 0;
  for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i] != 0;
  return n;
}
}  // namespace

TEST(TextPicture, DrawsClippedGlyphsAndMeasuresTheLine) {
  const TextStyle st{20, 255, 0, 0};
  TplPicture probe = blank(8, 8);
  const u32 width = picture_text(probe, 0, 0, "Ab", st, false);
  EXPECT_EQ(lit(probe), 0u);  // measuring draws nothing
  EXPECT_GT(width, 10u);
  EXPECT_GT(picture_text(probe, 0, 0, reinterpret_cast<const char*>(u8"Ab\u3042"), st, false), width);
  struct Case { const char* what; s32 x, y; bool seen; } cases[] = {
      {"inside", 4, 24, true},        {"over the left edge", -8, 24, true}, {"over the top", 4, 6, true},
      {"over the bottom", 4, 34, true}, {"left of it", -200, 24, false},    {"below it", 4, 400, false},
      {"above it", 4, -100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TplPicture p = blank(40, 32);
    EXPECT_EQ(picture_text(p, c.x, c.y, "Ab", st), width);
    EXPECT_EQ(lit(p) > 0, c.seen);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
      EXPECT_EQ(p.rgba[i + 1], 0);   // only the text's colour blended in
      ASSERT_EQ(p.rgba[i + 3], 77);  // the alpha kept
    }
  }
}
