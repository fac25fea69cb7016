// The renderer with rasterising turned off (gamehost --shots-only, in the
// frames no screenshot needs): streams still run, vertex indices are
// checked and textures decoded and their faults reported, but nothing
// reaches the frame buffer;
// turned on again, textures left unuploaded are uploaded then.
#include <gtest/gtest.h>
#include <tuple>
#include <vector>
#include "gfx_harness.h"
#include "host/gl_render.h"

namespace {
using namespace gfxtest;

// A 32 x 32 I8 texture of one grey in map 0.
u8* grey_texture(u8 grey) {
  u8* tex = game_alloc(32 * 32, grey);
  GXTexObj obj;
  GXInitTexObj(&obj, tex, 32, 32, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  return tex;
}

TEST_F(Gfx, WithoutRasterNothingIsDrawnButFaultsAreReportedAlike) {
  // The same frame run twice: a red quad, quads with textures the
  // processor cannot hold and a draw with an index outside its array.
  auto frame = [&] {
    desc_pos_clr();
    rect(0, 0, 320, 240, 0xFF0000FF);
    // A triangle whose third index lies outside its array of three (no
    // texture read: its draw reports nothing else).
    auto* arr = reinterpret_cast<s16*>(game_alloc(18));
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
    GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetArray(GX_VA_POS, arr, 6, 18);
    GXBegin(GX_TRIANGLES, GX_VTXFMT7, 3);
    GXPosition1x8(0);
    GXPosition1x8(1);
    GXPosition1x8(200);
    GXEnd();
    textured_quad_setup();
    u8* tex = game_alloc(256, 0x10);
    s16 x = 400;
    for (const auto& [w, h, fmt] : {std::tuple{32768, 32768, GX_TF_RGBA8}, std::tuple{2048, 2, GX_TF_I8}}) {
      GXTexObj obj;
      GXInitTexObj(&obj, tex, u16(w), u16(h), fmt, GX_CLAMP, GX_CLAMP, 0);
      GXLoadTexObj(&obj, GX_TEXMAP0);
      textured_quad(x, 10, 100, 100);
      x = s16(x + 110);
    }
    return finish();
  };
  const u32 lines_before = gxs::dev_line_count();
  const GLPicture drawn = frame();
  const u32 lines_drawn = gxs::dev_line_count() - lines_before;
  EXPECT_EQ(pixel(drawn, 10, 10), 0xFF0000FFu);
  EXPECT_EQ(lines_drawn, 3u);

  setup_2d();  // cleared to black
  finish();
  const GLRenderStats before = gl_render_stats();
  gl_render_set_raster(false);
  setup_2d();
  const u32 lines_off = gxs::dev_line_count();
  frame();
  EXPECT_EQ(gxs::dev_line_count() - lines_off, lines_drawn);
  EXPECT_EQ(gl_render_stats().draws, before.draws);
  EXPECT_EQ(gl_render_stats().clears, before.clears);
  gl_render_set_raster(true);
  GLPicture efb;
  gl_render_read_efb(efb);
  EXPECT_EQ(pixel(efb, 10, 10), 0x000000FFu);  // the red quad was not drawn
}

TEST_F(Gfx, ATextureDecodedWithoutRasterIsUploadedWhenRasterResumes) {
  gl_render_set_raster(false);
  grey_texture(0x80);
  textured_quad_setup();
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
  textured_quad(0, 0, 100, 100);
  finish();
  EXPECT_EQ(gl_render_stats().texture_uploads, 0u);
  gl_render_set_raster(true);
  setup_2d();
  textured_quad_setup();
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
  textured_quad(0, 0, 100, 100);  // the same texture, its bytes unchanged
  const GLPicture& p = finish();
  EXPECT_EQ(gl_render_stats().texture_uploads, 1u);
  EXPECT_EQ(pixel(p, 50, 50) >> 8, 0x808080u);  // the grey, drawn
}

}  // namespace
