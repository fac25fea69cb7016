// The graphics set-up of the video start and the frame's default 2D state,
// as recorded through the GX stand-in.
#include <gtest/gtest.h>
#include <bit>
#include "engine/dev.h"
#include "sdk/gx.h"
#include "sdk/vi.h"
#include "test_vq_tex_record.h"

using gxrec::Log;

namespace {
f32 f(u32 w) { return std::bit_cast<f32>(w); }

class DemoGx : public ::testing::Test {
 protected:
  void SetUp() override {
    gxrec::gx_open();
    DEMOSetRenderMode(&GXNtsc480IntDf);
    DemoFrameBuffer1 = gxrec::game_mem(640 * 480 * 2);
    DemoFrameBuffer2 = gxrec::game_mem(640 * 480 * 2);
  }
};
}  // namespace

TEST_F(DemoGx, InitGxSetsEveryValueOfTheStart) {
  const Log log = gxrec::record([] { DEMOInitGX(); });
  ASSERT_EQ(log.all(gxs::kCopyClear).size(), 1u);
  EXPECT_EQ(log.all(gxs::kCopyClear)[0], (std::vector<u32>{0x00000000u, 0xFFFFFFu}));  // black, far depth
  // Display copy: vertical scale 1 for 480 lines into 480, gamma 1.0.
  ASSERT_EQ(log.all(gxs::kDispCopyYScale).size(), 1u);
  EXPECT_EQ(f(log.all(gxs::kDispCopyYScale)[0][0]), 1.0f);
  EXPECT_EQ(log.all(gxs::kDispCopyGamma), (std::vector<std::vector<u32>>{{GX_GM_1_0}}));
  // Display lists do not save the context; clipping on; depth after texturing.
  EXPECT_EQ(log.all(gxs::kMisc), (std::vector<std::vector<u32>>{{GX_MT_DL_SAVE_CONTEXT, 0}}));
  EXPECT_EQ(log.all(gxs::kClipMode), (std::vector<std::vector<u32>>{{GX_CLIP_ENABLE}}));
  EXPECT_EQ(log.all(gxs::kZCompLoc), (std::vector<std::vector<u32>>{{0}}));
  // No indirect stages; stages 0 to 3 texture directly.
  EXPECT_EQ(log.all(gxs::kNumIndStages), (std::vector<std::vector<u32>>{{0}}));
  EXPECT_EQ(log.all(gxs::kTevDirect), (std::vector<std::vector<u32>>{{0}, {1}, {2}, {3}}));
  for (u32 r = 0; r < 3; ++r) EXPECT_EQ(log.last(gxs::kTevColor, GX_TEVREG0 + r).at(1), 0u);
  EXPECT_EQ(log.all(gxs::kTevSwapTable).size(), 4u);
  EXPECT_EQ(log.all(gxs::kZScaleOffset).size(), 1u);
  EXPECT_EQ(log.all(gxs::kPixelFmt), (std::vector<std::vector<u32>>{{GX_PF_RGB8_Z24, 0}}));
}

// The caption state every frame starts with: the font's texture matrix
// scales texel coordinates by 1/64 and 1/96 on texture coordinate 0.
TEST_F(DemoGx, CaptionStateScalesTheFontTexture) {
  const Log log = gxrec::record([] { DEMOInitCaption(2, 640, 480); });
  const std::vector<u32> m = log.last(gxs::kTexMtx, GX_TEXMTX0);
  ASSERT_EQ(m.size(), 14u);
  EXPECT_EQ(m[1], u32(GX_MTX2x4));
  EXPECT_EQ(f(m[2]), 1.0f / 64);   // row 0, column 0
  EXPECT_EQ(f(m[7]), 1.0f / 96);   // row 1, column 1
  EXPECT_EQ(log.all(gxs::kNumTexGens), (std::vector<std::vector<u32>>{{1}}));
  EXPECT_EQ(log.last(gxs::kTexCoordGen, GX_TEXCOORD0),
            (std::vector<u32>{GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0, 0, 125}));
  EXPECT_EQ(log.all(gxs::kNumChans), (std::vector<std::vector<u32>>{{0}}));
  EXPECT_EQ(log.all(gxs::kZMode), (std::vector<std::vector<u32>>{{1, GX_ALWAYS, 1}}));
  const std::vector<u32> blend = log.all(gxs::kBlendMode).at(0);
  EXPECT_EQ(blend.at(1), u32(GX_BL_ONE));
  EXPECT_EQ(blend.at(2), u32(GX_BL_ONE));
}
