// Texel formats: tiling, bit layouts and the copy encoder.
#include <gtest/gtest.h>
#include <array>
#include <vector>
#include "sdk/gx.h"
#include "sdk/gx_texfmt.h"

namespace {
u32 px(const std::vector<u8>& img, u32 w, u32 x, u32 y) {
  const u8* p = &img[(y * w + x) * 4];
  return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3];
}
std::vector<u8> ramp(u32 w, u32 h) {
  std::vector<u8> img(w * h * 4);
  for (u32 i = 0; i < w * h; ++i) {
    img[4 * i] = u8(i * 7);
    img[4 * i + 1] = u8(i * 13 + 5);
    img[4 * i + 2] = u8(255 - i);
    img[4 * i + 3] = u8(i * 3);
  }
  return img;
}
}  // namespace

TEST(TexFmt, SizesFollowTheBlockTiling) {
  EXPECT_EQ(gxtex::level_size(8, 8, GX_TF_I4), 32u);
  EXPECT_EQ(gxtex::level_size(9, 8, GX_TF_I4), 64u);
  EXPECT_EQ(gxtex::level_size(8, 4, GX_TF_I8), 32u);
  EXPECT_EQ(gxtex::level_size(4, 4, GX_TF_RGBA8), 64u);
  EXPECT_EQ(gxtex::level_size(640, 480, GX_TF_RGBA8), 640u * 480u * 4u);
  EXPECT_EQ(gxtex::level_size(1, 1, GX_TF_CMPR), 32u);
  EXPECT_EQ(GXGetTexBufferSize(16, 16, GX_TF_RGB565, 1, 3), 512u + 128u + 32u);
}

// A file's width and height can ask for more than 32 bits of texels.
TEST(TexFmt, SizesAreComputedIn64Bits) {
  EXPECT_EQ(gxtex::level_size(32768, 32768, GX_TF_RGBA8), u64{1} << 32);
  EXPECT_EQ(gxtex::level_size(65535, 65535, GX_TF_RGBA8), u64{65536} * 65536 * 4);
  EXPECT_EQ(gxtex::chain_size(65535, 65535, GX_TF_RGBA8, 2), u64{65536} * 65536 * 4 + u64{32768} * 32768 * 4);
  EXPECT_EQ(GXGetTexBufferSize(32768, 32768, GX_TF_RGBA8, 0, 0), u64{1} << 32);
}

// The renderer's decoder refuses, before it reads a texel, a size the
// graphics processor cannot hold and levels the bytes given do not cover.
TEST(TexFmt, DecodeRefusesWhatItCannotHoldOrWhatTheBytesDoNotCover) {
  const u64 full = gxtex::chain_size(8, 8, GX_TF_RGBA8, 2);
  struct Case {
    const char* what;
    u32 w, h, fmt, levels;
    u64 avail;
    bool ok;
  };
  const Case cases[] = {
      {"two levels", 8, 8, GX_TF_RGBA8, 2, full, true},
      {"one byte short", 8, 8, GX_TF_RGBA8, 2, full - 1, false},
      {"1024 wide", 1024, 4, GX_TF_I8, 1, 4096, true},
      {"2048 wide", 2048, 4, GX_TF_I8, 1, 8192, false},
      {"2048 high", 4, 2048, GX_TF_I8, 1, 8192, false},
      {"no width", 0, 8, GX_TF_I8, 1, 64, false},
      {"too many levels", 1, 1, GX_TF_I8, 12, 12 * 32, false},
      {"unknown format", 8, 8, 7, 1, 4096, false},
  };
  std::vector<u8> src(16384, 0x5A), scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::array<u32, 3>> got;
    const bool ok = gxtex::decode_chain(src.data(), c.avail, c.w, c.h, c.fmt, c.levels, nullptr, scratch,
                                        [&](u32 l, u32 w, u32 h, const u8*) { got.push_back({l, w, h}); });
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) {
      EXPECT_TRUE(got.empty());
    }
  }
  std::vector<std::array<u32, 3>> got;
  gxtex::decode_chain(src.data(), full, 8, 8, GX_TF_RGBA8, 2, nullptr, scratch,
                      [&](u32 l, u32 w, u32 h, const u8*) { got.push_back({l, w, h}); });
  EXPECT_EQ(got, (std::vector<std::array<u32, 3>>{{0, 8, 8}, {1, 4, 4}}));
}

TEST(TexFmt, Rgba8RoundTripsAndKeepsArThenGb) {
  const std::vector<u8> img = ramp(8, 8);
  std::vector<u8> tex(gxtex::level_size(8, 8, GX_TF_RGBA8)), back(8 * 8 * 4);
  ASSERT_TRUE(gxtex::encode(img.data(), 8, 8, GX_TF_RGBA8, tex.data()));
  // Texel (1, 0): AR pair 1 of block 0, GB pair in the second half.
  EXPECT_EQ(tex[2], img[7]);
  EXPECT_EQ(tex[3], img[4]);
  EXPECT_EQ(tex[34], img[5]);
  EXPECT_EQ(tex[35], img[6]);
  // Texel (4, 0) starts the second block.
  EXPECT_EQ(tex[64 + 1], img[16]);
  ASSERT_TRUE(gxtex::decode(tex.data(), 8, 8, GX_TF_RGBA8, nullptr, back.data()));
  EXPECT_EQ(back, img);
}

TEST(TexFmt, SixteenBitFormats) {
  // RGB565 0xF81F is magenta; RGB5A3 with the top bit is RGB555, without it
  // 3-bit alpha and 4-bit colour; IA8 is alpha byte then intensity.
  const u8 rgb565[2] = {0xF8, 0x1F}, rgb555[2] = {0xFC, 0x00}, argb3444[2] = {0x4F, 0x84}, ia8[2] = {0x80, 0x40};
  std::vector<u8> out(4 * 4 * 4);
  std::vector<u8> blk(32);
  auto one = [&](const u8 v[2], u32 fmt) {
    blk[0] = v[0];
    blk[1] = v[1];
    gxtex::decode(blk.data(), 1, 1, fmt, nullptr, out.data());
    return px(out, 1, 0, 0);
  };
  EXPECT_EQ(one(rgb565, GX_TF_RGB565), 0xFF00FFFFu);
  EXPECT_EQ(one(rgb555, GX_TF_RGB5A3), 0xFF0000FFu);
  EXPECT_EQ(one(argb3444, GX_TF_RGB5A3), 0xFF884492u);
  EXPECT_EQ(one(ia8, GX_TF_IA8), 0x40404080u);
}

TEST(TexFmt, FourBitFormatsTakeTheHighNibbleFirst) {
  std::vector<u8> blk(32, 0), out(8 * 8 * 4);
  blk[0] = 0xA3;
  gxtex::decode(blk.data(), 8, 8, GX_TF_I4, nullptr, out.data());
  EXPECT_EQ(px(out, 8, 0, 0), 0xAAAAAAAAu);
  EXPECT_EQ(px(out, 8, 1, 0), 0x33333333u);
  blk[0] = 0x5C;  // IA4: alpha in the high nibble
  gxtex::decode(blk.data(), 1, 1, GX_TF_IA4, nullptr, out.data());
  EXPECT_EQ(px(out, 1, 0, 0), 0xCCCCCC55u);
}

TEST(TexFmt, ColourIndexedLookUpThePalette) {
  const u8 tlut[6] = {0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F};  // red, green, blue (RGB565)
  gxtex::Palette pal;
  gxtex::decode_palette(tlut, 3, GX_TL_RGB565, pal);
  ASSERT_EQ(pal.rgba.size(), 3u);
  std::vector<u8> blk(32, 0), out(8 * 4 * 4);
  blk[0] = 2;
  blk[1] = 1;
  blk[2] = 200;  // beyond the palette: transparent black
  gxtex::decode(blk.data(), 8, 4, GX_TF_C8, &pal, out.data());
  EXPECT_EQ(px(out, 8, 0, 0), 0x0000FFFFu);
  EXPECT_EQ(px(out, 8, 1, 0), 0x00FF00FFu);
  EXPECT_EQ(px(out, 8, 2, 0), 0u);
  std::vector<u8> c14(32, 0);
  c14[0] = 0xC0;  // the top two bits are not part of the index
  c14[1] = 0x01;
  gxtex::decode(c14.data(), 1, 1, GX_TF_C14X2, &pal, out.data());
  EXPECT_EQ(px(out, 1, 0, 0), 0x00FF00FFu);
}

TEST(TexFmt, CmprFourAndThreeColourBlocks) {
  std::vector<u8> blk(32, 0), out(8 * 8 * 4);
  // Sub-block 0: white > black, four colours; row 0 indices 0, 1, 2, 3.
  blk[0] = 0xFF; blk[1] = 0xFF; blk[2] = 0; blk[3] = 0; blk[4] = 0x1B;
  // Sub-block 1: black <= white, three colours and transparent; row 0: 2, 3.
  blk[8] = 0; blk[9] = 0; blk[10] = 0xFF; blk[11] = 0xFF; blk[12] = 0xB0;
  gxtex::decode(blk.data(), 8, 8, GX_TF_CMPR, nullptr, out.data());
  EXPECT_EQ(px(out, 8, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(px(out, 8, 1, 0), 0x000000FFu);
  EXPECT_EQ(px(out, 8, 2, 0), 0xAAAAAAFFu);
  EXPECT_EQ(px(out, 8, 3, 0), 0x555555FFu);
  EXPECT_EQ(px(out, 8, 4, 0), 0x7F7F7FFFu);
  EXPECT_EQ(px(out, 8, 5, 0), 0x00000000u);
}

TEST(TexFmt, CopyFormatsPickTheirChannel) {
  const std::vector<u8> img = ramp(8, 4);
  struct Case {
    u32 fmt;
    int channel;
  };
  for (Case c : {Case{GX_CTF_R8, 0}, Case{GX_CTF_G8, 1}, Case{GX_CTF_B8, 2}, Case{GX_CTF_A8, 3}}) {
    std::vector<u8> tex(32);
    ASSERT_TRUE(gxtex::encode(img.data(), 8, 4, c.fmt, tex.data()));
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(tex[i], img[4 * i + c.channel]) << c.fmt;
  }
  std::vector<u8> big(256);
  EXPECT_FALSE(gxtex::encode(img.data(), 8, 4, GX_TF_CMPR, big.data()));
}
