// The display buffer's YUV 4:2:2 encoding (BT.601 studio range) and its way
// back through the capture's decoding.
#include <gtest/gtest.h>
#include <vector>
#include "engine/capture.h"
#include "host/gl_yuv.h"

namespace {
// One pixel pair of colour c, encoded.
std::vector<u8> pair_of(u8 r, u8 g, u8 b) {
  const u8 px[8] = {r, g, b, 255, r, g, b, 255};
  std::vector<u8> out(4);
  gl_yuv422_encode(px, 2, 1, out.data(), 4);
  return out;
}
}  // namespace

TEST(DisplayYuv, StudioRangeLevels) {
  EXPECT_EQ(pair_of(0, 0, 0), (std::vector<u8>{16, 128, 16, 128}));
  EXPECT_EQ(pair_of(255, 255, 255), (std::vector<u8>{235, 128, 235, 128}));
  EXPECT_EQ(pair_of(255, 0, 0), (std::vector<u8>{82, 90, 82, 240}));
  EXPECT_EQ(pair_of(0, 0, 255), (std::vector<u8>{41, 240, 41, 110}));
}

// Rows of 21 pixels: the eight-pixel steps and the pairs after them give
// the same bytes, the pair's chroma from the mean of its two pixels, the
// odd last column and the row's padding untouched.
TEST(DisplayYuv, EveryColumnAlikeAndRowsAtTheStride) {
  constexpr u32 w = 21, h = 3, stride = 48;
  std::vector<u8> rgba(w * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = u8(i * 97 + 13);
  std::vector<u8> out(stride * h, 0xEE);
  gl_yuv422_encode(rgba.data(), w, h, out.data(), stride);
  for (u32 y = 0; y < h; ++y) {
    for (u32 x = 0; x + 1 < w; x += 2) {
      const u8* p = &rgba[(y * w + x) * 4];
      std::vector<u8> want = pair_of(p[0], p[1], p[2]);
      const std::vector<u8> second = pair_of(p[4], p[5], p[6]);
      want[2] = second[0];
      const s32 r = p[0] + p[4], g = p[1] + p[5], b = p[2] + p[6];
      want[1] = u8((-38 * r - 74 * g + 112 * b + 256 + (128 << 9)) >> 9);
      want[3] = u8((112 * r - 94 * g - 18 * b + 256 + (128 << 9)) >> 9);
      EXPECT_EQ(std::vector<u8>(&out[y * stride + x * 2], &out[y * stride + x * 2 + 4]), want) << x << "," << y;
    }
    for (u32 k = (w - 1) * 2; k < stride; ++k) EXPECT_EQ(out[y * stride + k], 0xEE) << k;
  }
}

// Every grey level, and flat colours, come back within 2 per channel.
TEST(DisplayYuv, CaptureDecodingComesBackWithinTwo) {
  std::vector<u8> rgba;
  for (u32 v = 0; v < 256; ++v)
    for (u32 k = 0; k < 2; ++k) rgba.insert(rgba.end(), {u8(v), u8(v), u8(v), 255});
  for (u32 c : {0xC83228u, 0x1EB43Cu, 0x1428DCu, 0xF0E614u, 0x102030u})
    for (u32 k = 0; k < 2; ++k) rgba.insert(rgba.end(), {u8(c >> 16), u8(c >> 8), u8(c), 255});
  const u32 n = u32(rgba.size() / 4);
  std::vector<u8> yuv(n * 2), yuv444(n * 3), rgb(n * 3);
  for (u32 i = 0; i < n; i += 2) gl_yuv422_encode(&rgba[i * 4], 2, 1, &yuv[i * 2], 4);  // pairs apart
  for (u32 i = 0; i < n; i += 2) YUV422To444(&yuv[i * 2], &yuv444[i * 3], 2, 1);
  YUV444ToRGB(yuv444.data(), rgb.data(), n, 1);
  for (u32 i = 0; i < n; ++i)
    for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(rgb[i * 3 + c], rgba[i * 4 + c], 2) << i << " " << c;
}
