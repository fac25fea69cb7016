// Frame-buffer copies into textures: RGBA8 and 8-bit channel copies stay on
// the graphics side until the processor reads them, the copy's alpha
// follows the frame buffer's pixel format, and a copy's clear.
#include <climits>
#include <vector>
#include "gfx_harness.h"

using namespace gfxtest;

namespace {
constexpr u32 kRed = 0xE0301080u, kBlue = 0x1020C0FFu, kGrey = 0x404040FFu;

void copy_source(void* dest, u32 fmt, u8 clear = 0) {
  GXSetTexCopySrc(0, 0, 64, 32);
  GXSetTexCopyDst(64, 32, fmt, 0);
  GXCopyTex(dest, clear);
  GXInvalidateTexAll();
}
// Game memory as the processor sees it, decoded to 0xRRGGBBAA.
u32 texel(const u8* tex, u32 fmt, u32 x, u32 y) {
  std::vector<u8> rgba(64 * 32 * 4);
  gxtex::decode(tex, 64, 32, fmt, nullptr, rgba.data());
  const u8* p = &rgba[(y * 64 + x) * 4];
  return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3];
}
void draw_texture(const void* tex, GXTexFmt fmt) {
  GXTexObj obj;
  GXInitTexObj(&obj, const_cast<void*>(tex), 64, 32, fmt, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  textured_quad_setup();
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
  textured_quad(200, 200, 64, 32);
}

class CopyGfx : public Gfx {
 protected:
  // The 64 x 32 picture copied: red on the left half, blue on the right, over grey.
  void draw_source() {
    desc_pos_clr();
    rect(0, 0, 640, 480, kGrey);
    rect(0, 0, 32, 32, kRed);
    rect(32, 0, 64, 32, kBlue);
  }
};
}  // namespace

// The copy is drawn from the graphics side; game memory keeps its old bytes
// until GXHostReadBack, which writes the console's texels (alpha 255: the
// frame buffer has none).
TEST_F(CopyGfx, CopyStaysOnTheGraphicsSideUntilTheProcessorReadsIt) {
  const u64 bytes = gxtex::level_size(64, 32, GX_TF_RGBA8);
  u8* tex = game_alloc(u32(bytes), 0xAA);
  draw_source();
  copy_source(tex, GX_TF_RGBA8);
  draw_texture(tex, GX_TF_RGBA8);
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 210, 210), kRed | 0xFF);
  EXPECT_EQ(pixel(p, 250, 210), kBlue);
  const std::vector<u8> untouched(bytes, 0xAA);
  EXPECT_EQ(std::memcmp(tex, untouched.data(), bytes), 0);
  EXPECT_EQ(gl_render_stats().copy_write_backs, 0u);
  GXHostReadBack(tex, u32(bytes));
  EXPECT_EQ(gl_render_stats().copy_write_backs, 1u);
  EXPECT_EQ(texel(tex, GX_TF_RGBA8, 10, 10), kRed | 0xFF);
  EXPECT_EQ(texel(tex, GX_TF_RGBA8, 40, 10), kBlue);
  GXHostReadBack(tex, u32(bytes));  // written once
  EXPECT_EQ(gl_render_stats().copy_write_backs, 1u);
}

// Bytes the processor writes over a copy are what is drawn and kept.
TEST_F(CopyGfx, ProcessorWritesOverACopyWin) {
  const u64 bytes = gxtex::level_size(64, 32, GX_TF_RGBA8);
  u8* tex = game_alloc(u32(bytes));
  draw_source();
  copy_source(tex, GX_TF_RGBA8);
  finish();
  std::vector<u8> green(64 * 32 * 4);
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  gxtex::encode(green.data(), 64, 32, GX_TF_RGBA8, tex);
  draw_texture(tex, GX_TF_RGBA8);
  EXPECT_EQ(pixel(finish(), 210, 210), 0x00FF00FFu);
  GXHostReadBack(tex, u32(bytes));
  EXPECT_EQ(texel(tex, GX_TF_RGBA8, 10, 10), 0x00FF00FFu);
  EXPECT_EQ(gl_render_stats().copy_write_backs, 0u);
}

// An 8-bit blue copy is an intensity texture of the blue; read as another
// layout of the same bytes it is written back first.
TEST_F(CopyGfx, BlueCopyReadsAsIntensityOfTheBlue) {
  u8* tex = game_alloc(u32(gxtex::level_size(64, 32, GX_CTF_B8)));
  draw_source();
  copy_source(tex, GX_CTF_B8);
  draw_texture(tex, GX_TF_I8);
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 210, 210), 0x10101010u);
  EXPECT_EQ(pixel(p, 250, 210), 0xC0C0C0C0u);
  desc_pos_clr();
  rect(0, 0, 640, 480, kGrey);
  draw_texture(tex, GX_TF_IA4);
  finish();
  EXPECT_EQ(gl_render_stats().copy_write_backs, 1u);
  EXPECT_EQ(tex[0], 0x10);
}

// The copy's alpha: 255 from a frame buffer without alpha, the drawn alpha
// from one with (RGBA6: 6 bits kept).
TEST_F(CopyGfx, CopyAlphaFollowsThePixelFormat) {
  const struct {
    GXPixelFmt fmt;
    u8 alpha;
  } cases[] = {{GX_PF_RGB8_Z24, 0xFF}, {GX_PF_RGBA6_Z24, 0x80}, {GX_PF_RGB565_Z16, 0xFF}};
  for (const auto& c : cases) {
    u8* tex = game_alloc(u32(gxtex::level_size(64, 32, GX_TF_RGBA8)));
    GXSetPixelFmt(c.fmt, 0);
    draw_source();
    copy_source(tex, GX_TF_RGBA8);
    finish();
    GXHostReadBack(tex, 64 * 32 * 4);
    EXPECT_EQ(texel(tex, GX_TF_RGBA8, 10, 10) & 0xFF, c.alpha) << int(c.fmt);
  }
}

// A copy that clears: the copied area only, to the clear colour and depth.
TEST_F(CopyGfx, CopyClearsItsAreaToTheClearColourAndDepth) {
  u8* tex = game_alloc(u32(gxtex::level_size(64, 32, GX_TF_RGBA8)));
  GXSetZMode(1, GX_ALWAYS, 1);
  draw_source();  // at the near plane
  GXSetCopyClear(GXColor{0x11, 0x22, 0x33, 0x44}, 0xFFFFFF);
  copy_source(tex, GX_TF_RGBA8, 1);
  const GLPicture& cleared = finish();
  EXPECT_EQ(pixel(cleared, 10, 10), 0x11223344u);
  EXPECT_EQ(pixel(cleared, 64, 10), kGrey);
  EXPECT_EQ(pixel(cleared, 10, 32), kGrey);
  // Only the cleared area is far: a plane halfway shows there alone.
  draw_source();
  copy_source(tex, GX_TF_RGBA8, 1);
  GXSetZMode(1, GX_LEQUAL, 0);
  rect(0, 0, 640, 480, kRed, -500);
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 10, 10), kRed);
  EXPECT_EQ(pixel(p, 64, 10), kGrey);
  EXPECT_EQ(pixel(p, 100, 100), kGrey);
}

// A smaller copy to the same address: read back, its bytes lie over the
// rest of the larger one before it, as the copy unit would have left them.
TEST_F(CopyGfx, ASmallerCopyLiesOverTheLargerOneBeneath) {
  const u64 bytes = gxtex::level_size(64, 32, GX_TF_RGBA8);
  u8* tex = game_alloc(u32(bytes));
  draw_source();
  copy_source(tex, GX_TF_RGBA8);
  GXSetTexCopySrc(32, 0, 32, 32);
  GXSetTexCopyDst(32, 32, GX_TF_RGBA8, 0);
  GXCopyTex(tex, 0);
  finish();
  GXHostReadBack(tex, u32(bytes));
  std::vector<u8> big(64 * 32 * 4), small(32 * 32 * 4), want(bytes);
  for (u32 i = 0; i < 64 * 32; ++i) {
    const u32 c = (i % 64) < 32 ? (kRed | 0xFF) : kBlue;
    for (int k = 0; k < 4; ++k) big[i * 4 + k] = u8(c >> (24 - 8 * k));
  }
  for (u32 i = 0; i < 32 * 32; ++i)
    for (int k = 0; k < 4; ++k) small[i * 4 + k] = u8(kBlue >> (24 - 8 * k));
  gxtex::encode(big.data(), 64, 32, GX_TF_RGBA8, want.data());
  gxtex::encode(small.data(), 32, 32, GX_TF_RGBA8, want.data());
  EXPECT_EQ(std::memcmp(tex, want.data(), bytes), 0);
  EXPECT_EQ(gl_render_stats().copy_write_backs, 2u);
}

// Past the most copies held, the oldest is written into game memory.
TEST_F(CopyGfx, TheOldestCopyIsWrittenBackPastTheMostHeld) {
  const u32 bytes = u32(gxtex::level_size(64, 32, GX_TF_RGBA8));
  draw_source();
  std::vector<u8*> dests;
  for (size_t i = 0; i <= 64; ++i) {
    dests.push_back(game_alloc(bytes));
    copy_source(dests.back(), GX_TF_RGBA8);
  }
  finish();
  EXPECT_EQ(gl_render_stats().copy_write_backs, 1u);
  EXPECT_EQ(texel(dests[0], GX_TF_RGBA8, 40, 10), kBlue);
  EXPECT_EQ(texel(dests[1], GX_TF_RGBA8, 40, 10), 0u);
}

// A copy of several pages: the processor's writes inside it win, whether
// stamped (a big-endian store) or plain bytes in a page it shares with
// other data; a write beside it in such a page leaves the copy drawn.
TEST_F(CopyGfx, WritesInsideACopyWinAndWritesBesideItDoNot) {
  constexpr u32 kW = 128, kH = 64;
  const u32 bytes = u32(gxtex::level_size(kW, kH, GX_TF_RGBA8));
  constexpr s32 kNone = INT32_MIN;
  struct Case { const char* what; s32 at; bool stamped; bool copy_drawn; };
  const Case cases[] = {
      {"nothing written", kNone, false, true},
      {"stamped store just before the copy", -4, true, true},
      {"plain bytes just after the copy", s32(bytes), false, true},
      {"stamped store in the middle", s32(bytes / 2), true, false},
      {"plain bytes in the copy's first bytes", 0, false, false},
      {"plain bytes in the copy's last bytes", s32(bytes) - 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u8* block = game_alloc(bytes + 8192) + 4096 + 1024;  // neither end on a page boundary
    desc_pos_clr();
    rect(0, 0, 640, 480, kGrey);
    rect(0, 0, kW, kH, kRed);
    GXSetTexCopySrc(0, 0, kW, kH);
    GXSetTexCopyDst(kW, kH, GX_TF_RGBA8, 0);
    GXCopyTex(block, 0);
    GXInvalidateTexAll();
    finish();
    if (c.at != kNone) {
      if (c.stamped) store_be32(block + c.at, 0x12345678u);
      else std::memset(block + c.at, 0x55, 4);
    }
    GXTexObj obj;
    GXInitTexObj(&obj, block, kW, kH, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, 0);
    GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    textured_quad_setup();
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    textured_quad(200, 200, kW, kH);
    const GLPicture& p = finish();
    // Whatever was written, the texels far from it are the copy's red when
    // the copy is drawn and the block's zero bytes when it is not.
    const u32 far_texel = c.at >= s32(bytes / 4) ? 0 : 127;
    EXPECT_EQ(pixel(p, 200 + far_texel, 200 + 10), c.copy_drawn ? (kRed | 0xFF) : 0u);
  }
}
