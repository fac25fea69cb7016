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
