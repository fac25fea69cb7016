// The red mask's boxes: what a draw is limited to must cover every pixel
// the boxes held, and no pixel twice (a blended mask drawn twice there
// would darken it twice).
#include <gtest/gtest.h>
#include <vector>
#include "host/gl_mask_box.h"
#include "sdk/gx.h"

namespace {
using glr::BoxSet;
using glr::PixBox;

bool covered(const BoxSet& s, s64 x, s64 y) {
  for (const PixBox& b : s.boxes)
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  return false;
}

struct CoarseCase {
  const char* name;
  std::vector<PixBox> boxes;
  size_t most;
  s64 pixels;
  size_t want;  // boxes left
};

TEST(MaskBox, CoarseBoxesCoverTheSameAndNeverOverlap) {
  const CoarseCase cases[] = {
      {"apart, joining dearer than a draw", {{0, 0, 10, 10}, {500, 400, 510, 410}}, 8, 1000, 2},
      {"close together: joined", {{0, 0, 10, 10}, {12, 0, 22, 10}}, 8, 1000, 1},
      {"too many: joined down to most", {{0, 0, 4, 4}, {100, 0, 104, 4}, {200, 0, 204, 4}, {0, 100, 4, 104},
                                         {300, 300, 304, 304}}, 2, 1, 2},
      // Joining the first two reaches over the third: it joins as well.
      {"a join that overlaps a third", {{0, 0, 10, 10}, {30, 0, 40, 10}, {18, -5, 22, 2}}, 8, 1000, 1},
      {"one box stays", {{5, 5, 6, 6}}, 1, 0, 1},
  };
  for (const CoarseCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxSet s;
    for (const PixBox& b : c.boxes) s.add(b);
    const BoxSet r = s.coarse(c.most, c.pixels);
    EXPECT_EQ(r.boxes.size(), c.want);
    for (size_t i = 0; i < r.boxes.size(); ++i)
      for (size_t j = i + 1; j < r.boxes.size(); ++j) EXPECT_TRUE(r.boxes[i].meet(r.boxes[j]).empty());
    for (const PixBox& b : c.boxes)
      for (s64 y = b.y0; y < b.y1; ++y)
        for (s64 x = b.x0; x < b.x1; ++x) ASSERT_TRUE(covered(r, x, y)) << x << "," << y;
  }
}

// The box from a draw's kept extent is the box from its vertices, with the
// viewport flipped too.
TEST(MaskBox, ExtentPlacesTheBoxAsTheVerticesDo) {
  glr::State s;
  s.scissor[0] = 0, s.scissor[1] = 0, s.scissor[2] = 640, s.scissor[3] = 480;
  std::vector<glr::OutVertex> v(3);
  const f32 at[3][4] = {{-0.5f, 0.25f, 0, 1}, {0.25f, -0.75f, 0, 2}, {0.0625f, 0.875f, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) v[size_t(i)].pos[k] = at[i][k];
  for (const f32 vw : {640.0f, -640.0f}) {
    s.viewport[0] = vw > 0 ? 0 : 640, s.viewport[1] = 0, s.viewport[2] = vw, s.viewport[3] = 480;
    const PixBox b = glr::draw_box(s, GX_TRIANGLES, v, 640, 480);
    // x from -0.5 to 0.125 of 320 around 320, y from 0.875 to -0.375 of 240 down from 240.
    const s64 x0 = vw > 0 ? 160 : 280, x1 = vw > 0 ? 360 : 480;
    EXPECT_EQ(b.x0, x0 - 2);
    EXPECT_EQ(b.x1, x1 + 2);
    EXPECT_EQ(b.y0, 30 - 2);
    EXPECT_EQ(b.y1, 330 + 2);
  }
  v[1].pos[3] = 0;  // no place: the whole scissor
  const PixBox all = glr::draw_box(s, GX_TRIANGLES, v, 640, 480);
  EXPECT_EQ(all.x1 - all.x0, 640);
  EXPECT_EQ(all.y1 - all.y0, 480);
}

}  // namespace
