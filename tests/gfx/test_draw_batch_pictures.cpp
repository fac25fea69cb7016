// Small triangle draws one after the other, with no command between them,
// share one GL call: the picture is the one each draw on its own makes.
#include <vector>
#include "gfx_harness.h"

using namespace gfxtest;

namespace {
class DrawBatchGfx : public Gfx {
 protected:
  // Overlapping half-transparent quads, then opaque ones drawn without
  // blending. With apart, a command that changes nothing stands between
  // every two draws. Returns the GL calls it took.
  u64 draw_scene(bool apart, std::vector<u8>& out) {
    const u64 before = gl_render_stats().gl_draws;
    desc_pos_clr();
    auto blend = [] { GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR); };
    blend();
    const u32 colours[] = {0xFF000080u, 0x0000FF80u, 0x00FF0060u, 0xFFFF00A0u};
    for (int i = 0; i < 4; ++i) {
      if (apart) blend();
      rect(s16(40 + 30 * i), s16(40 + 20 * i), s16(140 + 30 * i), s16(140 + 20 * i), colours[i]);
    }
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    for (int i = 0; i < 3; ++i) {
      if (apart) GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
      rect(s16(100 + 40 * i), 60, s16(160 + 40 * i), 120, colours[i] & 0xFFFFFF40u);
    }
    out = finish().rgba;
    return gl_render_stats().gl_draws - before;
  }
};
}  // namespace

TEST_F(DrawBatchGfx, DrawsInARowShareACallAndKeepTheirOrderAndState) {
  std::vector<u8> together, apart;
  const u64 calls_together = draw_scene(false, together);
  const u64 calls_apart = draw_scene(true, apart);
  EXPECT_EQ(calls_apart, 7u);
  EXPECT_EQ(calls_together, 2u);  // one for the blended four, one for the opaque three
  ASSERT_EQ(together.size(), apart.size());
  EXPECT_TRUE(together == apart);
  // The opaque quads replace what lies under them, each later one over the one before.
  auto at = [&](u32 x, u32 y) {
    const u8* q = &together[(size_t(y) * 640 + x) * 4];
    return u32(q[0]) << 16 | u32(q[1]) << 8 | q[2];
  };
  EXPECT_EQ(at(130, 90), 0xFF0000u);
  EXPECT_EQ(at(150, 90), 0x0000FFu);
  EXPECT_EQ(at(230, 90), 0x00FF00u);
}
