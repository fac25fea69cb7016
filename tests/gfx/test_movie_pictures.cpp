// Movie pictures through the YUV drawing: writer-made frames decoded into
// the tiled planes, drawn by the TEV conversion, checked against the bars'
// colours within 3 and pinned by hash.
#include <vector>
#include "platform/thp_simple.h"
#include "sdk/thp.h"
#include "tests/gfx/gfx_harness.h"
#include "tools/lib/movie_writer.h"

namespace {
using namespace gfxtest;

class MoviePicture : public Gfx {
 protected:
  // Decodes frame n of a bars movie w x h and draws it at (x, y).
  void draw(u32 w, u32 h, u32 n, s16 x, s16 y) {
    MovieDesc d = movie_bars(w, h, n + 1, 0);
    const std::vector<u8> jpeg = movie_encode_jpeg(d.frames[n], w, h, d.quality);
    u8* py = game_alloc(w * h);
    u8* pu = game_alloc(w * h / 4);
    u8* pv = game_alloc(w * h / 4);
    ASSERT_TRUE(thp_decode_video(jpeg.data(), jpeg.size(), w, h, py, pu, pv, true));
    THPGXYuv2RgbSetup(nullptr);
    THPGXYuv2RgbDraw(py, pu, pv, x, y, s16(w), s16(h), s16(w), s16(h));
    THPGXRestore();
  }
  // Every bar's middle, away from the mark, within 3 of its colour.
  void expect_bars(const GLPicture& p, u32 w, u32 h, u32 n, u32 x0, u32 y0) {
    for (u32 bx = w / 16; bx < w; bx += w / 8) {
      u8 c[3];
      movie_bar_colour(w, n, bx, c);
      const u32 px = pixel(p, x0 + bx, y0 + h / 3);
      EXPECT_NEAR(int(px >> 24), c[0], 3) << "x " << bx;
      EXPECT_NEAR(int(px >> 16 & 0xFF), c[1], 3) << "x " << bx;
      EXPECT_NEAR(int(px >> 8 & 0xFF), c[2], 3) << "x " << bx;
    }
  }
};

TEST_F(MoviePicture, FullScreenFramesZeroAndTwenty) {
  draw(640, 480, 0, 0, 0);
  const GLPicture& p0 = finish();
  expect_bars(p0, 640, 480, 0, 0, 0);
  expect_picture(p0, "movie_frame0", 0x897a569dff3bf043ull);
  setup_2d();
  draw(640, 480, 20, 0, 0);
  const GLPicture& p20 = finish();
  expect_bars(p20, 640, 480, 20, 0, 0);
  expect_picture(p20, "movie_frame20", 0x30ce2db6ceff5c2full);
}

// The small movie centred at (319, 197): its corner at (159, 77).
TEST_F(MoviePicture, SmallMovieAtItsPlace) {
  draw(320, 240, 0, 319 - 160, 197 - 120);
  const GLPicture& p = finish();
  expect_bars(p, 320, 240, 0, 159, 77);
  EXPECT_EQ(pixel(p, 100, 100) >> 8, 0u) << "outside the movie: the clear colour";
  expect_picture(p, "movie_small", 0x63d34ddd6a76d3c3ull);
}
}  // namespace
