// The screen-copy effects' rectangle rule: edges rounded down to a
// multiple of 4, right and bottom moved out by 4 where they were not
// multiples of 4; empty after rounding down means no copy.
#include <gtest/gtest.h>
#include "game/u_sb.h"

TEST(USbRect, AlignedForTheCopyUnit) {
  const struct {
    s32 in[4];
    bool drawn;
    s32 out[4];
  } cases[] = {
      {{3, 5, 10, 10}, true, {0, 4, 12, 12}},
      {{1, 1, 3, 3}, false, {1, 1, 3, 3}},
      {{0, 0, 640, 480}, true, {0, 0, 640, 480}},
      {{4, 8, 12, 16}, true, {4, 8, 12, 16}},
      {{8, 3, 11, 20}, false, {8, 3, 11, 20}},  // left and right meet at 8
      {{8, 5, 13, 7}, false, {8, 5, 13, 7}},    // top and bottom meet at 4
      {{637, 477, 640, 480}, true, {636, 476, 640, 480}},
      {{0, 0, 0, 0}, false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    s32 r[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(u_sb_rect_align(r), c.drawn) << c.in[0] << "," << c.in[1] << "-" << c.in[2] << "," << c.in[3];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.out[i]) << i;
  }
}
