// The menu pack's drawn pictures keep to the cells the pages sample: the
// cursor points at the word to its right in every frame, the two arrows
// point outwards, each icon of a sheet lies inside its own cell, and the
// stars, balls and faces are drawn where they are sampled, not as flat
// squares.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "tools/disc/menu_icons.h"

namespace {
TplPicture drawn(u32 w, u32 h, const char* recipe, u32 rgb = 0xFFE040) {
  TplPicture p;
  EXPECT_TRUE(menu_icon_draw(p, w, h, recipe, rgb)) << recipe;
  return p;
}
bool lit(const TplPicture& p, u32 x, u32 y) { return p.rgba[(size_t(y) * p.w + x) * 4 + 3] != 0; }
u32 column(const TplPicture& p, u32 x, u32 y0, u32 h) {
  u32 n = 0;
  for (u32 y = y0; y < y0 + h; ++y) n += lit(p, x, y);
  return n;
}
// The lit columns' first and last x in the cell, and their heights there.
struct Span {
  u32 first = ~0u, last = 0;
};
Span span(const TplPicture& p, u32 x0, u32 y0, u32 w, u32 h) {
  Span s;
  for (u32 x = x0; x < x0 + w; ++x)
    if (column(p, x, y0, h)) s.first = std::min(s.first, x), s.last = std::max(s.last, x);
  return s;
}
// An arrowhead pointing right is tall at its back (left) and thin at its tip.
void expect_points(const TplPicture& p, u32 x0, u32 y0, u32 w, u32 h, bool right, const std::string& what) {
  const Span s = span(p, x0, y0, w, h);
  ASSERT_LT(s.first, s.last) << what;
  const u32 back = column(p, right ? s.first : s.last, y0, h), tip = column(p, right ? s.last : s.first, y0, h);
  EXPECT_GT(back, 2 * tip) << what;
}
// Something is drawn inside the cell and its outermost rows and columns are
// clear, so a neighbour's sampling never catches it.
void expect_in_cell(const TplPicture& p, u32 x0, u32 y0, u32 w, u32 h, const std::string& what) {
  u32 inside = 0, border = 0;
  for (u32 y = y0; y < y0 + h; ++y)
    for (u32 x = x0; x < x0 + w; ++x) {
      const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
      (edge ? border : inside) += lit(p, x, y);
    }
  EXPECT_GT(inside, w * h / 10) << what;
  EXPECT_EQ(border, 0u) << what;
}
}  // namespace

TEST(MenuIcons, CursorAndArrowsPointWhereThePagesUseThem) {
  const TplPicture cur = drawn(256, 128, "cursor");
  for (u32 n = 0; n < 30; ++n) {
    SCOPED_TRACE(n);
    expect_points(cur, 32 * (n % 8), 32 * (n / 8), 32, 32, true, "cursor frame");
  }
  const TplPicture arrows = drawn(64, 32, "arrows");
  expect_points(arrows, 0, 0, 32, 32, false, "left arrow");
  expect_points(arrows, 32, 0, 32, 32, true, "right arrow");
}

TEST(MenuIcons, SheetsKeepEachIconInsideItsCell) {
  const TplPicture icons = drawn(256, 128, "icon_sheet", 0xFFFFFF);
  const u32 mini[5][2] = {{208, 0}, {232, 0}, {208, 24}, {208, 48}, {232, 24}};
  for (u32 k = 0; k < 5; ++k) {
    expect_in_cell(icons, 24 * k, 0, 24, 24, "category icon " + std::to_string(k));
    expect_in_cell(icons, 24 * k, 32, 24, 24, "entry bullet " + std::to_string(k));
    expect_in_cell(icons, mini[k][0], mini[k][1], 24, 24, "heading icon " + std::to_string(k));
  }
  const TplPicture buttons = drawn(128, 32, "button_sheet", 0xE0E0E0);
  for (u32 k = 0; k < 5; ++k) expect_in_cell(buttons, 24 * k, 0, 24, 24, "bar icon " + std::to_string(k));
  const TplPicture bar = drawn(32, 96, "scroll", 0xC0D0FF);
  expect_in_cell(bar, 0, 64, 16, 16, "up cap");
  expect_in_cell(bar, 0, 80, 16, 16, "down cap");
}

TEST(MenuIcons, ShapesArePicturesNotSquares) {
  // A star lights its centre and its top point but not the corners between
  // its points; a ball is round, so its corners stay clear.
  const TplPicture star = drawn(16, 16, "star");
  EXPECT_TRUE(lit(star, 8, 8));
  EXPECT_TRUE(lit(star, 8, 2));
  EXPECT_FALSE(lit(star, 1, 1));
  EXPECT_FALSE(lit(star, 14, 1));
  const TplPicture ball = drawn(96, 96, "ball", 0xFF8040);
  EXPECT_TRUE(lit(ball, 48, 48));
  EXPECT_FALSE(lit(ball, 8, 8));
  EXPECT_FALSE(lit(ball, 88, 88));
  // The face: skin in the middle, dark eyes, the slot's colour at the corners.
  const TplPicture face = menu_face(0, 1);
  ASSERT_EQ(face.w, 128u);
  auto rgb = [&](u32 x, u32 y) {
    const u8* q = &face.rgba[(size_t(y) * face.w + x) * 4];
    return u32(q[0]) << 16 | u32(q[1]) << 8 | q[2];
  };
  EXPECT_EQ(rgb(64, 80), 0xFFD8B0u);
  EXPECT_NE(rgb(64, 80), rgb(4, 4));
  EXPECT_NE(rgb(49, 64), rgb(64, 80));  // an eye
}

TEST(MenuIcons, PlainRecipesAreLeftToTheCaller) {
  TplPicture p;
  EXPECT_FALSE(menu_icon_draw(p, 8, 4, "panel", 0));
  EXPECT_EQ(p.rgba.size(), 8u * 4 * 4);
}
