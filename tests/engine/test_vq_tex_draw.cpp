// Textures drawn through the renderer: PNG -> TPL writer -> bind -> TexSet
// -> draw -> read back equals the decoder's picture of the same texels, for
// every format; two images give colour and alpha.
#include <filesystem>
#include "../gfx/gfx_harness.h"
#include "engine/vq_tex.h"
#include "tools/lib/tpl_writer.h"

using namespace gfxtest;

namespace {
// Builds an RGBA picture row by row, four bytes a texel. Alpha runs from 128 to 240 in steps of
// 16, so no texel is fully clear. At 32x32 with seed 0 no gradient leaves the byte range: blue
// bottoms out at 255 - 124 - 93 = 38.
TplPicture scene_picture(u32 w, u32 h, u32 seed) {
  TplPicture p;
  p.w = w;
  p.h = h;
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      // x and y are unsigned, so x - 16 wraps left of the centre, but the square wraps back: x =
      // 10 gives 36. The blob is a disc of radius 10 around (16, 16).
      const bool blob = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 100;  // a few flat areas for CMPR
      p.rgba.push_back(u8(blob ? 250 : x * 8 + seed * 40));
      p.rgba.push_back(u8(blob ? 40 : y * 8));
      p.rgba.push_back(u8(blob ? 90 : 255 - x * 4 - y * 3));
      p.rgba.push_back(u8(128 + ((x ^ y) & 7) * 16));
    }
  return p;
}

class TexDraw : public Gfx {
 protected:
  // Binds a TPL copied into game memory into rec.
  void bind(_PSI_TEX& rec, const std::vector<u8>& file) {
    // The second test passes a temporary vector, so the record is set up on this copy, not on the
    // caller's bytes.
    u8* img = game_alloc(u32(file.size()));
    std::memcpy(img, file.data(), file.size());
    PsiTexInit(&rec, img, u32(file.size()));
  }
  // A 1:1 textured quad at (x, y) in white.
  void quad(s16 x, s16 y, s16 w, s16 h) {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    const s16 xs[4] = {x, s16(x + w), s16(x + w), x}, ys[4] = {y, y, s16(y + h), s16(y + h)};
    // The texture spans the whole quad, so a texel covers one pixel only when w and h equal the
    // image's size; the second test stretches 16 texels over 64 pixels.
    const f32 ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      GXPosition3s16(xs[i], ys[i], 0);
      GXColor1u32(0xFFFFFFFF);
      GXTexCoord2f32(ss[i], ts[i]);
    }
  }
};
}  // namespace

TEST_F(TexDraw, EveryFormatDrawsWhatItsTexelsDecodeTo) {
  const u32 formats[] = {GX_TF_I4, GX_TF_I8, GX_TF_IA4, GX_TF_IA8, GX_TF_RGB565,
                         GX_TF_RGB5A3, GX_TF_RGBA8, GX_TF_C4, GX_TF_C8, GX_TF_CMPR};
  // The process id keeps test processes running side by side from sharing the file.
  const std::string png = std::string(GH_BINARY_DIR) + "/tex_draw_src_" + std::to_string(getpid()) + ".png";
  const TplPicture src0 = scene_picture(32, 32, 0);
  ASSERT_TRUE(gl_png_write(png, src0.rgba.data(), 32, 32));
  const TplPicture src = tpl_read_png(png);
  std::filesystem::remove(png);

  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  std::vector<std::vector<u8>> want;
  static _PSI_TEX recs[10];
  for (u32 i = 0; i < 10; ++i) {
    const std::vector<u8> file = tpl_build({TplImage{src, formats[i], GX_TL_RGB5A3}});
    bind(recs[i], file);
    ASSERT_EQ(recs[i].ntex, 1) << i;
    // With nearest filtering each pixel takes a single texel, which the exact comparison below
    // depends on.
    GXInitTexObjFilter(&recs[i].tex_obj[0], GX_NEAR, GX_NEAR);
    // The reference: the decoder's picture of the texels bound.
    gxtex::Palette pal;
    if (recs[i].clut_obj[0].lut)
      gxtex::decode_palette(recs[i].cdata.get() ? static_cast<const u8*>(recs[i].cdata.get()) : nullptr,
                            recs[i].clut_obj[0].entries, recs[i].clut_obj[0].format, pal);
    std::vector<u8> ref(32 * 32 * 4);
    // Decoding the bound bytes, not src, takes each format's own loss into the reference, so only
    // the drawing is compared.
    ASSERT_TRUE(gxtex::decode(static_cast<const u8*>(recs[i].data.get()), 32, 32, formats[i], &pal, ref.data()));
    want.push_back(ref);
    ASSERT_EQ(TexSet(&recs[i]), 1);
    // Five squares a row, 48 apart with 16 pixels between: i = 7 lands at (116, 88).
    quad(s16(20 + (i % 5) * 48), s16(40 + (i / 5) * 48), 32, 32);
  }
  const GLPicture& p = finish();
  for (u32 i = 0; i < 10; ++i) {
    u32 bad = 0;
    for (u32 y = 0; y < 32; ++y)
      for (u32 x = 0; x < 32; ++x) {
        // The shift drops the low alpha byte, leaving RGB to compare.
        const u32 got = pixel(p, 20 + (i % 5) * 48 + x, 40 + (i / 5) * 48 + y) >> 8;
        const u8* r = &want[i][(y * 32 + x) * 4];
        bad += got != (u32(r[0]) << 16 | u32(r[1]) << 8 | r[2]);
      }
    EXPECT_EQ(bad, 0u) << "format " << formats[i];
  }
  expect_picture(p, "tex_formats", 0x2faa4539ee33dea6ull);
}

TEST_F(TexDraw, SecondImageGivesTheAlpha) {
  TplPicture colour, mask;
  colour.w = colour.h = mask.w = mask.h = 16;
  for (u32 i = 0; i < 256; ++i) {
    colour.rgba.insert(colour.rgba.end(), {0x30, 0x60, 0xC0, 0x00});  // its own alpha is 0
    // Columns 0 to 7 of each row get 0, columns 8 to 15 get 255.
    const u8 a = (i % 16) < 8 ? 0 : 255;
    mask.rgba.insert(mask.rgba.end(), {a, a, a, a});
  }
  _PSI_TEX rec{};
  bind(rec, tpl_build({TplImage{colour, GX_TF_RGBA8}, TplImage{mask, GX_TF_I8}}));
  ASSERT_EQ(rec.ntex, 2);
  for (auto& o : rec.tex_obj) GXInitTexObjFilter(&o, GX_NEAR, GX_NEAR);
  desc_pos_clr();
  // The white backdrop goes down before blending is set, so the mask's clear half has a known
  // colour to show.
  rect(0, 0, 640, 480, 0xFFFFFFFF);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  ASSERT_EQ(TexSet(&rec), 2);
  quad(100, 100, 64, 64);
  const GLPicture& p = finish();
  // Four pixels a texel: x = 110 falls in column 2, x = 150 in column 12.
  EXPECT_EQ(pixel(p, 110, 130), 0xFFFFFFFFu);  // mask 0: the white behind
  EXPECT_EQ(pixel(p, 150, 130), 0x3060C0FFu);  // mask 255: image 0's colour
  // Left of the quad, which starts at x = 100.
  EXPECT_EQ(pixel(p, 90, 130), 0xFFFFFFFFu);
}
