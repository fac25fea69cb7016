// Picture tests: scenes recorded through the GX stand-in, run headless on
// Mesa's software renderer and compared by exact hash, with pixel checks
// that hold on any renderer.
#include "gfx_harness.h"

using namespace gfxtest;

TEST_F(Gfx, FlatTriangle) {
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 0, 0, 255});
  GXBegin(GX_TRIANGLES, GX_VTXFMT1, 3);
  GXPosition3f32(320, 40, 0);
  GXPosition3f32(560, 440, 0);
  GXPosition3f32(80, 440, 0);
  const GLPicture& p = finish();
  ASSERT_EQ(p.w, 640u);
  ASSERT_EQ(p.h, 480u);
  EXPECT_EQ(pixel(p, 320, 300), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 20, 20), 0x000000FFu);
  EXPECT_EQ(pixel(p, 320, 30), 0x000000FFu);   // above the apex: the top line is row 0
  expect_picture(p, "flat_triangle", 0);
}
