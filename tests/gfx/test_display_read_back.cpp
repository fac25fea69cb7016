// A display copy reaches its display buffer in game memory (YUV 4:2:2)
// when the processor is about to read it, not before.
#include "gfx_harness.h"
#include "host/gl_yuv.h"

using namespace gfxtest;

namespace {
class DisplayReadBackGfx : public Gfx {};
}  // namespace

TEST_F(DisplayReadBackGfx, TheShownPictureIsWrittenWhenTheProcessorReadsIt) {
  const u32 bytes = 640 * 480 * 2;
  u8* buf = game_alloc(bytes, 0x5A);
  desc_pos_clr();
  rect(0, 0, 640, 480, 0xFF0000FFu);
  GXCopyDisp(buf, 1);
  GXDrawDone();
  EXPECT_EQ(buf[0], 0x5A);
  EXPECT_EQ(buf[bytes - 1], 0x5A);
  GXHostReadBack(buf, 4);  // any part of the buffer brings the whole picture
  u8 red[4];
  const u8 px[8] = {255, 0, 0, 255, 255, 0, 0, 255};
  gl_yuv422_encode(px, 2, 1, red, 4);
  EXPECT_EQ(std::memcmp(buf, red, 4), 0);
  EXPECT_EQ(std::memcmp(buf + bytes - 4, red, 4), 0);
  // Once written, a second read writes nothing over what the processor put there.
  buf[0] = 0x11;
  GXHostReadBack(buf, bytes);
  EXPECT_EQ(buf[0], 0x11);
}

// Two display buffers wait; a copy to a third writes the older one first.
TEST_F(DisplayReadBackGfx, ACopyToAThirdBufferWritesTheOlderOne) {
  const u32 bytes = 640 * 480 * 2;
  u8* a = game_alloc(bytes, 0x5A);
  u8* b = game_alloc(bytes, 0x5A);
  u8* c = game_alloc(bytes, 0x5A);
  desc_pos_clr();
  rect(0, 0, 640, 480, 0xFF0000FFu);
  GXCopyDisp(a, 0);
  GXCopyDisp(b, 0);
  GXCopyDisp(c, 0);
  GXDrawDone();
  EXPECT_NE(a[0], 0x5A);
  EXPECT_EQ(b[0], 0x5A);
  EXPECT_EQ(c[0], 0x5A);
}

// A display copy nobody reads at once (no picture kept) in the game's usual
// form: cleared, the top 480 lines of the 528-line frame buffer. What the
// processor reads of each display buffer later, and what the frame buffer
// holds after, are as if each copy had been read at once: with nothing
// drawn below the copied lines and with something there.
namespace {
class UnkeptDisplayGfx : public Gfx {
 protected:
  UnkeptDisplayGfx() { efb_h_ = 528; }
  // The pixel pair (x, y), x even, of a display buffer read back.
  static void expect_pair(const u8* buf, u32 x, u32 y, u32 rgba) {
    const u8 px[8] = {u8(rgba >> 24), u8(rgba >> 16), u8(rgba >> 8), u8(rgba),
                      u8(rgba >> 24), u8(rgba >> 16), u8(rgba >> 8), u8(rgba)};
    u8 want[4];
    gl_yuv422_encode(px, 2, 1, want, 4);
    EXPECT_EQ(std::memcmp(buf + (size_t(y) * 640 + x) * 2, want, 4), 0) << x << ", " << y;
  }
};
}  // namespace

TEST_F(UnkeptDisplayGfx, PicturesAndTheFrameBufferAreAsIfReadAtOnce) {
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "drawn below the copied lines" : "nothing drawn below");
    gl_render_keep_display(false);
    const u32 bytes = 640 * 480 * 2;
    u8* a = game_alloc(bytes, 0x5A);
    u8* b = game_alloc(bytes, 0x5A);
    desc_pos_clr();
    Mtx44 p;
    ortho(p, 0, 528, 0, 640, 0, 1000);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, 640, 528, 0, 1);
    GXSetCopyClear(GXColor{0, 0xFF, 0, 0xFF}, 0xFFFFFF);
    if (below) {
      GXSetScissor(0, 0, 640, 528);
      rect(0, 500, 8, 510, 0xFFFF00FFu);
    }
    GXSetScissor(0, 0, 640, 480);
    rect(0, 0, 640, 480, 0xFF0000FFu);
    GXCopyDisp(a, 1);
    rect(10, 10, 20, 20, 0x0000FFFFu);
    GXCopyDisp(b, 1);
    GXDrawDone();
    GXHostReadBack(a, bytes);
    GXHostReadBack(b, bytes);
    expect_pair(a, 0, 0, 0xFF0000FFu);
    expect_pair(a, 638, 479, 0xFF0000FFu);
    expect_pair(b, 0, 0, 0x00FF00FFu);
    expect_pair(b, 12, 12, 0x0000FFFFu);
    expect_pair(b, 638, 479, 0x00FF00FFu);
    GLPicture efb;
    gl_render_read_efb(efb);
    ASSERT_EQ(efb.h, 528u);
    EXPECT_EQ(pixel(efb, 0, 0), 0x00FF00FFu);
    EXPECT_EQ(pixel(efb, 12, 12), 0x00FF00FFu);
    EXPECT_EQ(pixel(efb, 4, 505), below ? 0xFFFF00FFu : 0u);
    EXPECT_EQ(pixel(efb, 600, 520), 0u);
  }
}
