// What the shadow pass asks of the renderer: the red channel copied as an
// 8-bit texture, cleared by a logic AND and put back exactly by a logic OR of
// that texture through TEV colour (0xFF, 0, 0, 0); and the depth scale that
// lets a silhouette lying on the floor pass the depth test of the floor.
#include "gfx_harness.h"

using namespace gfxtest;

namespace {
// A full-width band of rows [y0, y1) drawn with a texture of the whole
// 640 x 480 screen, texel for pixel.
void screen_band(s16 y0, s16 y1) {
  const f32 t0 = f32(y0) / 480.0f, t1 = f32(y1) / 480.0f;
  GXBegin(GX_QUADS, GX_VTXFMT5, 4);
  GXPosition2s16(0, y0); GXTexCoord2f32(0, t0);
  GXPosition2s16(640, y0); GXTexCoord2f32(1, t0);
  GXPosition2s16(640, y1); GXTexCoord2f32(1, t1);
  GXPosition2s16(0, y1); GXTexCoord2f32(0, t1);
}

u32 stripe_colour(u32 i, u32 y) { return i << 24 | (255 - i) << 16 | ((i * 7 + y) & 255) << 8 | 0xFF; }
}  // namespace

// 256 stripes with every red value: the top band saved, cleared and OR-ed
// back comes out as drawn; the bottom band, only cleared, has red 0 and its
// green and blue untouched.
TEST_F(Gfx, ShadowRedChannelSavedClearedAndRestoredExactly) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x28283CFF);
  for (u32 i = 0; i < 256; ++i)
    for (u32 y : {0u, 240u}) rect(s16(64 + 2 * i), s16(y), s16(66 + 2 * i), s16(y + 240), stripe_colour(i, y));
  u8* saved = game_alloc(640 * 480);
  GXSetTexCopySrc(0, 0, 640, 480);
  GXSetTexCopyDst(640, 480, GX_CTF_R8, 0);
  GXCopyTex(saved, 0);
  GXInvalidateTexAll();
  // The red channel to 0, everything else kept.
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_AND);
  rect(0, 0, 640, 480, 0x00FFFFFF);
  // Back in the top band from the saved copy read as 8-bit intensity.
  GXTexObj obj;
  GXInitTexObj(&obj, saved, 640, 480, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  textured_quad_setup();
  GXSetTevColor(GX_TEVREG0, GXColor{0xFF, 0, 0, 0});
  GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
  GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
  GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_OR);
  screen_band(0, 240);
  const GLPicture& p = finish();
  u32 bad_top = 0, bad_bottom = 0;
  for (u32 i = 0; i < 256; ++i)
    for (u32 x = 64 + 2 * i; x < 66 + 2 * i; ++x) {
      for (u32 y = 0; y < 240; ++y) bad_top += (pixel(p, x, y) >> 8) != (stripe_colour(i, 0) >> 8);
      for (u32 y = 240; y < 480; ++y) bad_bottom += (pixel(p, x, y) >> 8) != (stripe_colour(i, 240) >> 8 & 0xFFFF);
    }
  EXPECT_EQ(bad_top, 0u);
  EXPECT_EQ(bad_bottom, 0u);
  EXPECT_EQ(pixel(p, 10, 10) >> 8, 0x28283Cu);    // the background's red back too
  EXPECT_EQ(pixel(p, 10, 300) >> 8, 0x00283Cu);   // and cleared below
  expect_picture(p, "shadow_red_restore", 0x3878ad783095e383ull);
}

// A floor at a slant, then quads on and just behind its plane OR-ed into
// red without depth writes, less-or-equal: depth scaled by 0.9999 brings a
// silhouette lying on the floor (other triangles, same plane) and one a
// hair behind it through; one clearly behind stays hidden; at scale 1 the
// one a hair behind is hidden again.
TEST_F(Gfx, ShadowDepthScaleLetsASilhouetteOnTheFloorThrough) {
  Mtx44 proj;
  perspective(proj, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
  GXSetProjection(proj, GX_PERSPECTIVE);
  // View: the floor y = 0 seen from 200 above and 200 before the origin.
  const f32 c = 0.70710678f;
  Mtx view = {{1, 0, 0, 0}, {0, c, c, 0}, {0, c, -c, -282.842712f}};
  GXLoadPosMtxImm(view, GX_PNMTX0);
  GXSetViewport(0, 0, 640, 480, 0, 1);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  auto quad = [](f32 x0, f32 z0, f32 x1, f32 z1, f32 y, u32 rgba) {
    GXBegin(GX_QUADS, GX_VTXFMT1, 4);
    GXPosition3f32(x0, y, z0); GXColor1u32(rgba);
    GXPosition3f32(x1, y, z0); GXColor1u32(rgba);
    GXPosition3f32(x1, y, z1); GXColor1u32(rgba);
    GXPosition3f32(x0, y, z1); GXColor1u32(rgba);
  };
  GXSetZMode(1, GX_LEQUAL, 1);
  quad(-300, -150, 300, 300, 0, 0x004060FF);
  GXSetZMode(1, GX_LEQUAL, 0);
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_OR);
  struct Case {
    f32 x, behind, scale;
    bool shows;
  };
  // Behind the floor is -y here (the view turns y up): a depth step of 0.3
  // units is well inside what 0.9999 moves at this distance, 3 well outside.
  const Case cases[] = {{-120, 0, 0.9999f, true}, {-40, 0.3f, 0.9999f, true}, {40, 3.0f, 0.9999f, false},
                        {120, 0.3f, 1.0f, false}};
  for (const Case& k : cases) {
    GXSetZScaleOffset(k.scale, 0.0f);
    quad(k.x - 29, -33, k.x + 31, 29, -k.behind, 0xC8000000);
  }
  GXSetZScaleOffset(1.0f, 0.0f);
  const GLPicture& p = finish();
  // The screen rows and columns inside each quad: the quads' middles lie on
  // the row of the origin (the screen centre), at x / 282.84 of the width.
  for (const Case& k : cases) {
    const f32 sx = 320.0f + k.x * (1.0f / 282.842712f) / std::tan(22.5f * 3.14159265f / 180.0f) * 240.0f;
    u32 red = 0, floor = 0;
    for (u32 y = 230; y < 250; ++y)
      for (u32 x = u32(sx) - 10; x < u32(sx) + 10; ++x) {
        const u32 px = pixel(p, x, y);
        red += px >> 8 == 0xC84060u;
        floor += px >> 8 == 0x004060u;
      }
    EXPECT_EQ(red, k.shows ? 400u : 0u) << k.x;
    EXPECT_EQ(floor, k.shows ? 0u : 400u) << k.x;
  }
  expect_picture(p, "shadow_depth_scale", 0xd279ffd0318753c3ull);
}

namespace {
// The whole screen in red 0 and every other component 255 (unlit, from the
// channel's material colour), under a logic AND: what clears red alone.
void and_clear_red() {
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanMatColor(GX_COLOR0A0, GXColor{0, 0xFF, 0xFF, 0xFF});
  GXSetNumTexGens(0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
  GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_AND);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XY, GX_S16, 0);
  GXBegin(GX_QUADS, GX_VTXFMT2, 4);
  GXPosition2s16(0, 0);
  GXPosition2s16(640, 0);
  GXPosition2s16(640, 480);
  GXPosition2s16(0, 480);
}

// An 8-bit 640 x 480 copy as intensity on map 0, for a screen-sized quad.
void screen_map(u8* tex, GXTexFilter filter) {
  GXTexObj obj;
  GXInitTexObj(&obj, tex, 640, 480, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, filter, filter);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  textured_quad_setup();
}

// How the saved red is laid back: the register's colour times the copy,
// under a logic operation, the copy moved by `shift` texels.
struct LayBack {
  const char* name;
  GXColor c0;
  GXLogicOp op;
  f32 shift;
  bool exact;  // writes the copy's red and nothing else, texel for pixel
  bool copy_between;  // a display copy and a second clear after the first
  u64 put_off;        // clears put off
};
}  // namespace

// The shadow pass in small: red saved, cleared, a caster OR-ed in, the mask
// copied, red cleared, the saved red laid back, the mask laid over as
// black. The renderer puts the first clear off and lays the copy back only
// where it cleared, which is the same picture only if the lay-back writes
// exactly the copy's red: each way of laying back gives the picture of
// every quad drawn whole, and only the exact one is left out.
TEST_F(Gfx, ShadowRedLaidBackOnlyWhereClearedGivesTheWholePicture) {
  const LayBack cases[] = {
      {"exact", {0xFF, 0, 0, 0}, GX_LO_OR, 0, true, false, 1},
      // The display copy makes the first clear; the second is no clear of
      // the saved red (that is 0 now), but the clear after the mask's copy
      // is one of the mask's red, and the lay-back then is not its.
      {"exact, a copy between", {0xFF, 0, 0, 0}, GX_LO_OR, 0, true, true, 2},
      {"half red", {0x80, 0, 0, 0}, GX_LO_OR, 0, false, false, 1},
      {"green too", {0xFF, 0xFF, 0, 0}, GX_LO_OR, 0, false, false, 1},
      {"xor", {0xFF, 0, 0, 0}, GX_LO_XOR, 0, false, false, 1},
      {"a texel over", {0xFF, 0, 0, 0}, GX_LO_OR, 1.0f / 640.0f, false, false, 1},
  };
  u8* saved = game_alloc(640 * 480);
  u8* mask = game_alloc(640 * 480);
  for (const LayBack& k : cases) {
    auto frame = [&](bool limit) {
      gl_render_limit_masks(limit);
      setup_2d();
      desc_pos_clr();
      rect(0, 0, 640, 480, 0x28283CFF);
      for (u32 i = 0; i < 256; ++i) rect(s16(64 + 2 * i), 0, s16(66 + 2 * i), 480, stripe_colour(i, 0));
      GXSetTexCopySrc(0, 0, 640, 480);
      GXSetTexCopyDst(640, 480, GX_CTF_R8, 0);
      GXCopyTex(saved, 0);
      GXInvalidateTexAll();
      and_clear_red();
      if (k.copy_between) {
        GXCopyDisp(xfb, 0);
        and_clear_red();
      }
      // The caster: red 0x80 OR-ed into a square.
      GXSetChanMatColor(GX_COLOR0A0, GXColor{0x80, 0, 0, 0xFF});
      GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_OR);
      GXBegin(GX_QUADS, GX_VTXFMT2, 4);
      GXPosition2s16(200, 100);
      GXPosition2s16(300, 100);
      GXPosition2s16(300, 200);
      GXPosition2s16(200, 200);
      GXCopyTex(mask, 0);
      GXInvalidateTexAll();
      and_clear_red();
      screen_map(saved, GX_NEAR);
      GXSetTevColor(GX_TEVREG0, k.c0);
      GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
      GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
      GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
      GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
      GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, k.op);
      GXBegin(GX_QUADS, GX_VTXFMT5, 4);
      GXPosition2s16(0, 0); GXTexCoord2f32(k.shift, 0);
      GXPosition2s16(640, 0); GXTexCoord2f32(1 + k.shift, 0);
      GXPosition2s16(640, 480); GXTexCoord2f32(1 + k.shift, 1);
      GXPosition2s16(0, 480); GXTexCoord2f32(k.shift, 1);
      screen_map(mask, GX_LINEAR);
      GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
      GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
      GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
      textured_quad(0, 0, 640, 480);
      const GLRenderStats before = gl_render_stats();
      GLPicture p = finish();
      return std::pair{p, gl_render_stats().draws_put_off - before.draws_put_off};
    };
    const auto [whole, whole_put_off] = frame(false);
    const auto [boxed, put_off] = frame(true);
    gl_render_limit_masks(true);
    EXPECT_EQ(whole_put_off, 0u) << k.name;
    EXPECT_EQ(put_off, k.put_off) << k.name;
    ASSERT_EQ(whole.rgba.size(), boxed.rgba.size());
    u32 differ = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differ += whole.rgba[i] != boxed.rgba[i];
    EXPECT_EQ(differ, 0u) << k.name;
    if (k.exact) {
      // Outside the caster every red is back; inside the square is shadowed.
      u32 bad = 0;
      for (u32 i = 0; i < 256; ++i) bad += pixel(boxed, 65 + 2 * i, 300) >> 8 != stripe_colour(i, 0) >> 8;
      EXPECT_EQ(bad, 0u);
      EXPECT_LT(pixel(boxed, 250, 150) >> 24, stripe_colour(93, 0) >> 24);
    }
  }
}
