// Picture tests: scenes recorded through the GX stand-in, run headless on
// Mesa's software renderer and compared by exact hash, with pixel checks
// that hold on any renderer.
#include <filesystem>
#include <fstream>
#include <vector>
#include "gfx_harness.h"
#include "tests/support/screenshot.h"

using namespace gfxtest;

namespace {
// One triangle in a given position format; every format draws the same picture.
struct PosFormat {
  GXCompType type;
  u8 frac;
  u32 bytes;
};
void put_comp(u8*& p, GXCompType t, u8 frac, f32 v) {
  const f32 s = std::ldexp(v, frac);
  switch (t) {
    case GX_U8: *p++ = u8(s); break;
    case GX_S8: *p++ = u8(s8(s)); break;
    case GX_U16: p[0] = u8(u16(s) >> 8); p[1] = u8(u16(s)); p += 2; break;
    case GX_S16: p[0] = u8(u16(s16(s)) >> 8); p[1] = u8(u16(s16(s))); p += 2; break;
    default: {
      u32 w;
      std::memcpy(&w, &v, 4);
      p[0] = u8(w >> 24); p[1] = u8(w >> 16); p[2] = u8(w >> 8); p[3] = u8(w); p += 4;
    }
  }
}
}  // namespace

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
  EXPECT_EQ(pixel(p, 320, 30), 0x000000FFu);  // above the apex: row 0 is the top line
  expect_picture(p, "flat_triangle", 0x22a9da15c62bd383ull);
}

// The same triangle through indexed positions in every component type, with
// the fraction bits the format gives, in vertex formats 0 to 7.
TEST_F(Gfx, TriangleInEachPositionFormat) {
  const PosFormat fmts[] = {{GX_U8, 0, 1}, {GX_S8, 0, 1}, {GX_U16, 2, 2}, {GX_S16, 4, 2}, {GX_F32, 0, 4}};
  const f32 tri[3][2] = {{100, 20}, {120, 100}, {20, 100}};
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  u32 vf = 0;
  for (const PosFormat& f : fmts) {
    // Direct in format vf, drawn at column vf.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GXVtxFmt(vf), GX_VA_POS, GX_POS_XY, f.type, f.frac);
    GXSetVtxAttrFmt(GXVtxFmt(vf), GX_VA_CLR0, GX_CLR_RGB, GX_RGB8, 0);
    Mtx m;
    identity(m);
    m[0][3] = f32(vf * 125);
    m[1][3] = 40;
    GXLoadPosMtxImm(m, GX_PNMTX1);
    GXSetCurrentMtx(GX_PNMTX1);
    GXBegin(GX_TRIANGLES, GXVtxFmt(vf), 3);
    for (auto& v : tri) {
      u8 buf[8], *q = buf;
      f32 x = v[0], y = v[1];
      if (f.type == GX_S8) { x -= 60; y -= 60; }  // s8 holds -128..127
      put_comp(q, f.type, f.frac, x);
      put_comp(q, f.type, f.frac, y);
      for (u8* b = buf; b < q; ++b) GXWrite8(*b);
      GXWrite8(0); GXWrite8(255); GXWrite8(0);  // RGB8: three bytes
    }
    // Indexed copy one row below, through a position array in game memory.
    u8* arr = game_alloc(64);
    u8* q = arr;
    for (auto& v : tri) {
      put_comp(q, f.type, f.frac, f.type == GX_S8 ? v[0] - 60 : v[0]);
      put_comp(q, f.type, f.frac, f.type == GX_S8 ? v[1] - 60 : v[1]);
    }
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
    GXSetArray(GX_VA_POS, arr, u8(2 * f.bytes), u32(q - arr));
    GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 0, 255});
    m[1][3] = 240;
    GXLoadPosMtxImm(m, GX_PNMTX2);
    GXSetCurrentMtx(GX_PNMTX2);
    GXBegin(GX_TRIANGLES, GXVtxFmt(vf), 3);
    GXPosition1x8(0);
    GXPosition1x8(1);
    GXPosition1x8(2);
    GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    ++vf;
  }
  const GLPicture& p = finish();
  for (u32 i = 0; i < 5; ++i) {
    const u32 x = i * 125 + 90, y = 40 + 90;
    const u32 dx = i == 1 ? -60u : 0u;  // the s8 triangle sits 60 pixels up and left
    EXPECT_EQ(pixel(p, x + dx, y + dx), 0x00FF00FFu) << "format " << i;
    EXPECT_EQ(pixel(p, x + dx, y + 200 + dx), 0xFFFF00FFu) << "format " << i << " indexed";
  }
  expect_picture(p, "position_formats", 0x15f443f5a06a2903ull);
}

TEST_F(Gfx, VertexColours) {
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
  GXPosition3f32(40, 40, 0); GXColor1u32(0xFF0000FF);
  GXPosition3f32(600, 40, 0); GXColor1u32(0x00FF00FF);
  GXPosition3f32(40, 440, 0); GXColor1u32(0x0000FFFF);
  GXPosition3f32(600, 440, 0); GXColor1u32(0xFFFFFFFF);
  // Other colour encodings in the vertex: RGB565 and RGBA4 in format 4.
  GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0);
  GXBegin(GX_TRIANGLES, GX_VTXFMT4, 3);
  GXPosition3f32(300, 200, 0); GXWrite16(0xF800);
  GXPosition3f32(340, 200, 0); GXWrite16(0xF800);
  GXPosition3f32(320, 230, 0); GXWrite16(0xF800);
  const GLPicture& p = finish();
  const u32 tl = pixel(p, 42, 42), br = pixel(p, 597, 437);
  EXPECT_GT(tl >> 24, 240u);          // red corner
  EXPECT_LT((tl >> 8) & 255, 20u);
  EXPECT_GT((br >> 8) & 255, 240u);   // white corner
  EXPECT_EQ(pixel(p, 320, 210), 0xFF0000FFu);
  expect_picture(p, "vertex_colours", 0x5f8c072d0f0d008bull);
}

namespace {
// A 32 x 32 picture: four coloured quadrants, alpha falling from left to right.
std::vector<u8> test_image() {
  std::vector<u8> img(32 * 32 * 4);
  for (u32 y = 0; y < 32; ++y)
    for (u32 x = 0; x < 32; ++x) {
      u8* p = &img[(y * 32 + x) * 4];
      const u32 q = (y / 16) * 2 + x / 16;
      static const u8 cols[4][3] = {{255, 32, 32}, {32, 255, 64}, {48, 64, 255}, {255, 255, 255}};
      const u8 shade = u8(128 + 4 * (x % 16) + 3 * (y % 16));
      p[0] = u8(cols[q][0] * shade / 255);
      p[1] = u8(cols[q][1] * shade / 255);
      p[2] = u8(cols[q][2] * shade / 255);
      p[3] = u8(255 - x * 6);
    }
  return img;
}

// The test picture as an RGBA8 texture in map 0, sampled nearest.
std::vector<u8> load_test_texture(GXTexWrapMode wrap) {
  std::vector<u8> img = test_image();
  u8* tex = game_alloc(gxtex::level_size(32, 32, GX_TF_RGBA8));
  gxtex::encode(img.data(), 32, 32, GX_TF_RGBA8, tex);
  GXTexObj obj;
  GXInitTexObj(&obj, tex, 32, 32, GX_TF_RGBA8, wrap, wrap, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  return img;
}

}  // namespace

// A texture object larger than the graphics processor holds (32768 x 32768
// RGBA8 is 4 GB, 0 in 32 bits) is not decoded: the quad shows white, as for
// any texture the renderer cannot take, and a development line says why.
TEST_F(Gfx, TextureLargerThanTheProcessorHoldsIsNotDecoded) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x404040FF);
  u8* tex = game_alloc(256, 0x10);
  struct Case {
    u16 w, h;
    GXTexFmt fmt;
  };
  const Case cases[] = {{32768, 32768, GX_TF_RGBA8}, {2048, 2, GX_TF_I8}};
  const u32 lines = gxs::dev_line_count();
  textured_quad_setup();
  s16 x = 10;
  for (const Case& c : cases) {
    GXTexObj obj;
    GXInitTexObj(&obj, tex, c.w, c.h, c.fmt, GX_CLAMP, GX_CLAMP, 0);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    textured_quad(x, 10, 100, 100);
    x = s16(x + 200);
  }
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 60, 60), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(p, 260, 60), 0xFFFFFFFFu);
  EXPECT_EQ(gxs::dev_line_count(), lines + 2);
}

TEST_F(Gfx, TexturedQuadInEachFormat) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x404040FF);
  const std::vector<u8> img = test_image();
  struct Case {
    u32 fmt;
    const char* name;
  };
  const Case direct[] = {{GX_TF_I4, "I4"}, {GX_TF_I8, "I8"}, {GX_TF_IA4, "IA4"}, {GX_TF_IA8, "IA8"},
                         {GX_TF_RGB565, "RGB565"}, {GX_TF_RGB5A3, "RGB5A3"}, {GX_TF_RGBA8, "RGBA8"}};
  textured_quad_setup();
  int slot = 0;
  auto place = [&](GXTexObj* obj) {
    GXInitTexObjFilter(obj, GX_NEAR, GX_NEAR);
    GXLoadTexObj(obj, GX_TEXMAP0);
    textured_quad(s16(20 + (slot % 5) * 124), s16(40 + (slot / 5) * 200), 96, 96);
    ++slot;
  };
  for (const Case& c : direct) {
    u8* tex = game_alloc(gxtex::level_size(32, 32, c.fmt));
    ASSERT_TRUE(gxtex::encode(img.data(), 32, 32, c.fmt, tex)) << c.name;
    GXTexObj obj;
    GXInitTexObj(&obj, tex, 32, 32, GXTexFmt(c.fmt), GX_CLAMP, GX_CLAMP, 0);
    place(&obj);
  }
  // CI8 with an RGB565 palette: index = x * 8 + y / 4, the palette a ramp.
  u8* pal8 = game_alloc(512);
  for (u32 i = 0; i < 256; ++i) {
    const u16 v = u16(((i >> 3) & 31) << 11 | ((i * 5) & 63) << 5 | (31 - (i & 31)));
    pal8[2 * i] = u8(v >> 8);
    pal8[2 * i + 1] = u8(v);
  }
  u8* ci8 = game_alloc(gxtex::level_size(32, 32, GX_TF_C8));
  {
    std::vector<u8> idx(32 * 32 * 4);
    for (u32 y = 0; y < 32; ++y)
      for (u32 x = 0; x < 32; ++x) idx[(y * 32 + x) * 4] = u8(x * 8 + y / 4);
    ASSERT_TRUE(gxtex::encode(idx.data(), 32, 32, GX_CTF_R8, ci8));  // same 8x4 tiling as C8
  }
  GXTlutObj tlut;
  GXInitTlutObj(&tlut, pal8, GX_TL_RGB565, 256);
  GXLoadTlut(&tlut, GX_TLUT3);
  GXTexObj ci8obj;
  GXInitTexObjCI(&ci8obj, ci8, 32, 32, GX_TF_C8, GX_CLAMP, GX_CLAMP, 0, GX_TLUT3);
  place(&ci8obj);
  // CI4 with an RGB5A3 palette of 16 entries, some translucent.
  u8* pal4 = game_alloc(32);
  for (u32 i = 0; i < 16; ++i) {
    const u16 v = i < 8 ? u16(0x8000 | (i * 4) << 10 | (31 - i * 4) << 5 | 16)
                        : u16((i - 8) << 12 | 0xF << 8 | (i & 7) << 5 | 0x3);
    pal4[2 * i] = u8(v >> 8);
    pal4[2 * i + 1] = u8(v);
  }
  u8* ci4 = game_alloc(gxtex::level_size(32, 32, GX_TF_C4));
  {
    std::vector<u8> idx(32 * 32 * 4);
    for (u32 y = 0; y < 32; ++y)
      for (u32 x = 0; x < 32; ++x) idx[(y * 32 + x) * 4] = u8(((x / 4 + y / 4) & 15) << 4);
    ASSERT_TRUE(gxtex::encode(idx.data(), 32, 32, GX_CTF_R4, ci4));  // same 8x8 tiling as C4
  }
  GXInitTlutObj(&tlut, pal4, GX_TL_RGB5A3, 16);
  GXLoadTlut(&tlut, GX_TLUT4);
  GXTexObj ci4obj;
  GXInitTexObjCI(&ci4obj, ci4, 32, 32, GX_TF_C4, GX_CLAMP, GX_CLAMP, 0, GX_TLUT4);
  place(&ci4obj);
  // CMPR: every 4x4 sub-block red to blue in four-colour mode, except the
  // last of each 8x8 block: white / black in three-colour mode with a
  // transparent corner.
  u8* cmpr = game_alloc(gxtex::level_size(32, 32, GX_TF_CMPR));
  for (u32 b = 0; b < 16; ++b)
    for (u32 s = 0; s < 4; ++s) {
      u8* q = cmpr + b * 32 + s * 8;
      if (s < 3) {
        q[0] = 0xF8; q[1] = 0x00; q[2] = 0x00; q[3] = 0x1F;
        q[4] = 0x00; q[5] = 0x55; q[6] = 0xAA; q[7] = 0xFF;
      } else {
        q[0] = 0x00; q[1] = 0x00; q[2] = 0xFF; q[3] = 0xFF;
        q[4] = 0x1B; q[5] = 0x1B; q[6] = 0x1B; q[7] = 0xE4;
      }
    }
  GXTexObj cobj;
  GXInitTexObj(&cobj, cmpr, 32, 32, GX_TF_CMPR, GX_CLAMP, GX_CLAMP, 0);
  place(&cobj);
  const GLPicture& p = finish();
  // RGBA8 (slot 6): texel (4, 4) of the red quadrant blended at its alpha over grey.
  {
    const u8* t = &img[(4 * 32 + 4) * 4];
    const u32 px = pixel(p, 20 + 124 + 4 * 3 + 1, 240 + 4 * 3 + 1);
    const u32 want_r = (t[0] * t[3] + 0x40 * (255 - t[3]) + 127) / 255;
    EXPECT_NEAR(int(px >> 24), int(want_r), 1);
  }
  // CI8 (slot 7): texel (10, 20): index 80 + 5 = 85 from the ramp.
  {
    const u32 px = pixel(p, 20 + 2 * 124 + 10 * 3 + 1, 240 + 20 * 3 + 1);
    const u32 i = 85, r5 = (i >> 3) & 31, b5 = 31 - (i & 31);
    EXPECT_EQ(px >> 24, (r5 << 3) | (r5 >> 2));
    EXPECT_EQ((px >> 8) & 255, (b5 << 3) | (b5 >> 2));
  }
  // CMPR (slot 9): first row of a sub-block is colour 0 (red).
  EXPECT_EQ(pixel(p, 20 + 4 * 124 + 1, 240 + 1), 0xFF0000FFu);
  expect_picture(p, "texture_formats", 0xf4d7319c2f519222ull);
}

TEST_F(Gfx, BlendModes) {
  desc_pos_clr();
  // Background: left half grey, right half white, with stripes of colour.
  rect(0, 0, 640, 480, 0x808080FF);
  rect(0, 240, 640, 480, 0x30A0F0FF);
  struct Mode {
    GXBlendMode type;
    GXBlendFactor src, dst;
    GXLogicOp op;
  };
  const Mode modes[] = {
      {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY},
      {GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY},
      {GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY},
      {GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO, GX_LO_COPY},
      {GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY},
      {GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_OR},
      {GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_AND},
      {GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_XOR},
  };
  int i = 0;
  for (const Mode& m : modes) {
    GXSetBlendMode(m.type, m.src, m.dst, m.op);
    rect(s16(10 + i * 78), 60, s16(80 + i * 78), 420, 0xC0402080);
    ++i;
  }
  const GLPicture& p = finish();
  auto at = [&](int mode, int y) { return pixel(p, u32(40 + mode * 78), u32(y)); };
  EXPECT_EQ(at(0, 100), 0xC0402080u);                                  // replace
  EXPECT_NEAR(int(at(1, 100) >> 24), (0xC0 * 0x80 + 0x80 * 0x7F) / 255, 1);  // alpha blend
  EXPECT_EQ(at(2, 100) >> 24, 0xE0u);                                  // additive: 0x60 + 0x80
  EXPECT_EQ(at(2, 300) >> 8 & 255, 0xFFu);                             // and saturates
  EXPECT_EQ(at(4, 100) >> 8, 0x004060u);                               // grey minus colour, clamped
  EXPECT_EQ(at(5, 100) >> 8, 0xC0C0A0u);                               // 0x80.. | 0xC04020
  EXPECT_EQ(at(6, 100) >> 8, 0x800000u);                               // 0x80.. & 0xC04020
  EXPECT_EQ(at(7, 100) >> 8, 0x40C0A0u);                               // 0x80.. ^ 0xC04020
  expect_picture(p, "blend_modes", 0x981047187da7d53ull);
}

TEST_F(Gfx, AlphaCompare) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x202020FF);
  const std::vector<u8> img = load_test_texture(GX_CLAMP);
  textured_quad_setup();
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
  struct Case {
    GXCompare c0;
    u8 r0;
    GXAlphaOp op;
    GXCompare c1;
    u8 r1;
  };
  const Case cases[] = {
      {GX_GREATER, 128, GX_AOP_AND, GX_ALWAYS, 0},
      {GX_LESS, 100, GX_AOP_OR, GX_GREATER, 200},
      {GX_GEQUAL, 60, GX_AOP_AND, GX_LEQUAL, 180},
      {GX_GREATER, 0, GX_AOP_XOR, GX_GREATER, 150},
  };
  int i = 0;
  for (const Case& c : cases) {
    GXSetAlphaCompare(c.c0, c.r0, c.op, c.c1, c.r1);
    textured_quad(s16(16 + i * 156), 100, 128, 128);  // 4 pixels per texel
    ++i;
  }
  const GLPicture& p = finish();
  // Texel column x has alpha 255 - 6x; pixel column 4x + 2 of each quad.
  for (int c = 0; c < 4; ++c)
    for (u32 x = 0; x < 32; ++x) {
      const u32 a = 255 - x * 6;
      const Case& k = cases[c];
      auto cmp = [](GXCompare f, u32 v, u32 r) {
        switch (f) {
          case GX_NEVER: return false; case GX_LESS: return v < r; case GX_EQUAL: return v == r;
          case GX_LEQUAL: return v <= r; case GX_GREATER: return v > r; case GX_NEQUAL: return v != r;
          case GX_GEQUAL: return v >= r; default: return true;
        }
      };
      const bool p0 = cmp(k.c0, a, k.r0), p1 = cmp(k.c1, a, k.r1);
      const bool pass = k.op == GX_AOP_AND ? p0 && p1 : k.op == GX_AOP_OR ? p0 || p1 : k.op == GX_AOP_XOR ? p0 != p1 : p0 == p1;
      const u32 px = pixel(p, u32(16 + c * 156) + 4 * x + 2, 100 + 2);
      EXPECT_EQ(px != 0x202020FFu, pass) << "case " << c << " texel " << x;
    }
  expect_picture(p, "alpha_compare", 0x8b8c54b696f428e3ull);
}

TEST_F(Gfx, ZModes) {
  desc_pos_clr();
  GXSetZMode(1, GX_ALWAYS, 1);
  // Near quad (z -100 in view space is depth 0.1) first, then a far one over it.
  rect(100, 100, 400, 300, 0xFF0000FF, -100);
  GXSetZMode(1, GX_LEQUAL, 1);
  rect(200, 150, 500, 350, 0x00FF00FF, -500);   // behind: hidden where they overlap
  GXSetZMode(1, GX_GREATER, 0);
  rect(50, 250, 300, 420, 0x0000FFFF, -300);    // only where something nearer lies
  GXSetZMode(0, GX_NEVER, 0);
  rect(550, 20, 620, 80, 0xFFFFFFFF, -900);     // z off: always drawn
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 300, 200), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 450, 320), 0x00FF00FFu);
  EXPECT_EQ(pixel(p, 150, 280), 0x0000FFFFu);   // over the red quad
  EXPECT_EQ(pixel(p, 100, 400), 0x000000FFu);   // over the cleared (far) buffer: fails GREATER
  EXPECT_EQ(pixel(p, 580, 50), 0xFFFFFFFFu);
  expect_picture(p, "z_modes", 0xb32e3cd47d093de3ull);
}

// A copy's clear writes what a draw would: colour only with colour updates
// on, depth only with depth updates on. A near red quad, a copy over part
// of it that clears to blue and the far depth, then a green quad behind the
// red one, tested less-or-equal: it shows only where the depth was cleared.
TEST_F(Gfx, ACopyClearWritesOnlyWhatUpdatesAllow) {
  struct Case {
    u8 color, z;
    u32 green_spot, cleared_spot;
  };
  const Case cases[] = {
      {1, 1, 0x00FF00FFu, 0x0000FFFFu},  // all cleared: green over the blue
      {1, 0, 0x0000FFFFu, 0x0000FFFFu},  // depth kept: the green stays behind it
      {0, 1, 0x00FF00FFu, 0xFF0000FFu},  // colour kept: green over the red
      {0, 0, 0xFF0000FFu, 0xFF0000FFu},  // nothing cleared
  };
  u8* tex = game_alloc(gxtex::level_size(64, 64, GX_TF_RGBA8));
  for (const Case& c : cases) {
    desc_pos_clr();
    GXSetZMode(1, GX_ALWAYS, 1);
    rect(100, 100, 300, 300, 0xFF0000FF, -100);
    GXSetZMode(1, GX_LEQUAL, c.z);
    GXSetColorUpdate(c.color);
    GXSetCopyClear(GXColor{0, 0, 255, 255}, 0xFFFFFF);
    GXSetTexCopySrc(150, 150, 64, 64);
    GXSetTexCopyDst(64, 64, GX_TF_RGBA8, 0);
    GXCopyTex(tex, 1);
    GXSetColorUpdate(1);
    GXSetZMode(1, GX_LEQUAL, 1);
    rect(160, 160, 190, 190, 0x00FF00FF, -500);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    const GLPicture& p = finish();
    EXPECT_EQ(pixel(p, 175, 175), c.green_spot) << "colour " << int(c.color) << " depth " << int(c.z);
    EXPECT_EQ(pixel(p, 205, 205), c.cleared_spot) << "colour " << int(c.color) << " depth " << int(c.z);
    EXPECT_EQ(pixel(p, 250, 250), 0xFF0000FFu);  // outside the copy
  }
}

// Stage 0: texture x raster colour; stage 1: previous + konstant colour,
// alpha from register 1, with the texture's swap table routing red to all.
TEST_F(Gfx, TwoStageTev) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x000000FF);
  const std::vector<u8> img = load_test_texture(GX_REPEAT);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_POS, GX_POS_XY, GX_S16, 0);
  GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_TEX0, GX_TEX_ST, GX_S16, 8);  // 8 fraction bits
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(2);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
  GXSetTevOrder(GXTevStageID(1), GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
  GXSetTevKColor(GX_KCOLOR1, GXColor{0, 0, 96, 0});
  GXSetTevKColorSel(GXTevStageID(1), GX_TEV_KCSEL_K1);
  GXSetTevColorIn(GXTevStageID(1), GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
  GXSetTevColorIn(GXTevStageID(1), GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
  GXSetTevColorOp(GXTevStageID(1), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  GXSetTevColor(GX_TEVREG1, GXColor{0, 0, 0, 200});
  GXSetTevAlphaIn(GXTevStageID(1), GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
  GXSetTevAlphaOp(GXTevStageID(1), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 1, GX_TEVPREV);
  auto quad = [&](s16 x, s16 y, u32 col) {
    GXBegin(GX_QUADS, GX_VTXFMT6, 4);
    GXPosition2s16(x, y); GXColor1u32(col); GXTexCoord2s16(0, 0);
    GXPosition2s16(s16(x + 256), y); GXColor1u32(col); GXTexCoord2s16(512, 0);
    GXPosition2s16(s16(x + 256), s16(y + 256)); GXColor1u32(col); GXTexCoord2s16(512, 512);
    GXPosition2s16(x, s16(y + 256)); GXColor1u32(col); GXTexCoord2s16(0, 512);
  };
  quad(40, 100, 0xFFFFFFFF);
  GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
  GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
  quad(340, 100, 0xFF8080FF);
  const GLPicture& p = finish();
  // Left: texel (0, 0) red quadrant: (255*128/255, 32*128/255, 32*128/255) + (0, 0, 96).
  const u32 l = pixel(p, 41, 101);
  EXPECT_EQ(l >> 24, 128u);
  EXPECT_EQ((l >> 16) & 255, 16u);
  EXPECT_EQ((l >> 8) & 255, 16u + 96u);
  EXPECT_EQ(l & 255, 200u);
  // Right: red routed to all channels, times (1, 0.5, 0.5), plus blue 96.
  const u32 r = pixel(p, 341, 101);
  EXPECT_EQ(r >> 24, 128u);
  EXPECT_NEAR(int((r >> 16) & 255), 64, 1);
  EXPECT_NEAR(int((r >> 8) & 255), 64 + 96, 1);
  expect_picture(p, "two_stage_tev", 0x5783797ffe911283ull);
}

// Linear fog on a perspective floor of quads going away from the viewer.
TEST_F(Gfx, Fog) {
  Mtx44 proj;
  perspective(proj, 60, 640.0f / 480.0f, 1, 1000);
  GXSetProjection(proj, GX_PERSPECTIVE);
  Mtx m;
  identity(m);
  GXLoadPosMtxImm(m, GX_PNMTX0);
  GXSetZMode(1, GX_LEQUAL, 1);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXSetFog(GX_FOG_PERSP_LIN, 100, 300, 1, 1000, GXColor{200, 200, 255, 255});
  for (int i = 0; i < 10; ++i) {
    const f32 z0 = -50.0f - 40.0f * f32(i), z1 = z0 - 40.0f;
    const u32 col = (i & 1) ? 0x20A020FF : 0xA02020FF;
    GXBegin(GX_QUADS, GX_VTXFMT2, 4);
    GXPosition3f32(-60, -20, z0); GXColor1u32(col);
    GXPosition3f32(60, -20, z0); GXColor1u32(col);
    GXPosition3f32(60, -20, z1); GXColor1u32(col);
    GXPosition3f32(-60, -20, z1); GXColor1u32(col);
  }
  // A wall at z -200: fog factor exactly one half.
  GXBegin(GX_QUADS, GX_VTXFMT2, 4);
  GXPosition3f32(60, 40, -200); GXColor1u32(0x000000FF);
  GXPosition3f32(140, 40, -200); GXColor1u32(0x000000FF);
  GXPosition3f32(140, 100, -200); GXColor1u32(0x000000FF);
  GXPosition3f32(60, 100, -200); GXColor1u32(0x000000FF);
  const GLPicture& p = finish();
  // The wall: (0 + 200) / 2 = 100 in red and green, 127.5 in blue.
  const u32 w = pixel(p, 520, 100);
  EXPECT_NEAR(int(w >> 24), 100, 1);
  EXPECT_NEAR(int((w >> 8) & 255), 127, 1);
  expect_picture(p, "fog", 0xf8d1baccd77aa1f7ull);
}

namespace {
// A unit sphere of quads, positions and normals f32, in format 3.
void sphere(int slices, int stacks) {
  auto vtx = [&](int i, int j) {
    const f32 th = 3.14159265f * f32(j) / f32(stacks), ph = 2.0f * 3.14159265f * f32(i) / f32(slices);
    const f32 x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
    GXPosition3f32(x, y, z);
    GXNormal3f32(x, y, z);
  };
  GXBegin(GX_QUADS, GX_VTXFMT3, u16(slices * stacks * 4));
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      vtx(i, j); vtx(i, j + 1); vtx(i + 1, j + 1); vtx(i + 1, j);
    }
}
}  // namespace

// A lit sphere: a directional light from the upper left and a red spot
// from the right, material white, ambient dark blue.
TEST_F(Gfx, LitSphere) {
  Mtx44 proj;
  perspective(proj, 45, 640.0f / 480.0f, 1, 100);
  GXSetProjection(proj, GX_PERSPECTIVE);
  Mtx m;
  identity(m);
  for (int i = 0; i < 3; ++i) m[i][i] = 1.5f;
  m[2][3] = -6;
  GXLoadPosMtxImm(m, GX_PNMTX0);
  Mtx n;
  identity(n);
  GXLoadNrmMtxImm(n, GX_PNMTX0);
  GXSetZMode(1, GX_LEQUAL, 1);
  GXSetCullMode(GX_CULL_BACK);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
  GXLightObj dir;
  GXInitLightPos(&dir, -1000000.0f, 1000000.0f, 1000000.0f);
  GXInitLightDir(&dir, 0.577f, -0.577f, -0.577f);
  GXInitLightColor(&dir, GXColor{255, 255, 255, 255});
  GXInitLightAttn(&dir, 1, 0, 0, 1, 0, 0);
  GXLoadLightObjImm(&dir, GX_LIGHT0);
  GXLightObj spot;
  GXInitLightPos(&spot, 4, 0, -4);
  GXInitLightDir(&spot, -1, 0, -0.5f);
  GXInitLightColor(&spot, GXColor{255, 40, 40, 255});
  GXInitLightSpot(&spot, 20, GX_SP_COS);
  GXInitLightAttnK(&spot, 1, 0, 0);
  GXLoadLightObjImm(&spot, GX_LIGHT1);
  GXSetChanCtrl(GX_COLOR0, 1, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0 | GX_LIGHT1, GX_DF_CLAMP, GX_AF_SPOT);
  GXSetChanCtrl(GX_ALPHA0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 60, 255});
  GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
  sphere(32, 16);
  const GLPicture& p = finish();
  const u32 lit = pixel(p, 280, 190), dark = pixel(p, 350, 300);
  EXPECT_GT(lit >> 24, 180u);             // facing the directional light
  EXPECT_LT(dark >> 24, lit >> 24);
  EXPECT_EQ(pixel(p, 5, 5), 0x000000FFu);
  expect_picture(p, "lit_sphere", 0x949ba28a17973a1bull);
}

// Frame 1 draws a picture and copies its left half into an RGBA8 texture
// in game memory; frame 2 draws that texture back on the right.
TEST_F(Gfx, CopyToTextureDrawnNextFrame) {
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x102030FF);
  rect(40, 40, 200, 200, 0xFF8000FF);
  rect(120, 120, 300, 400, 0x00C0FFFF);
  u8* tex = game_alloc(gxtex::level_size(320, 480, GX_TF_RGBA8));
  u8* half = game_alloc(gxtex::level_size(160, 240, GX_TF_RGB565));
  GXSetTexCopySrc(0, 0, 320, 480);
  GXSetTexCopyDst(320, 480, GX_TF_RGBA8, 0);
  GXCopyTex(tex, 0);
  GXSetTexCopyDst(160, 240, GX_TF_RGB565, 1);  // box-filtered to half size
  GXCopyTex(half, 0);
  GXInvalidateTexAll();
  finish();
  // Frame 2.
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x000000FF);
  GXTexObj obj;
  GXInitTexObj(&obj, tex, 320, 480, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  textured_quad_setup();
  textured_quad(320, 0, 320, 480);
  GXTexObj small;
  GXInitTexObj(&small, half, 160, 240, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&small, GX_NEAR, GX_NEAR);
  GXLoadTexObj(&small, GX_TEXMAP1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
  textured_quad(0, 0, 160, 240);
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 320 + 100, 100), 0xFF8000FFu);
  EXPECT_EQ(pixel(p, 320 + 250, 300), 0x00C0FFFFu);
  EXPECT_EQ(pixel(p, 320 + 10, 10), 0x102030FFu);
  EXPECT_EQ(pixel(p, 50, 50), 0xFF8200FFu);  // orange through RGB565
  EXPECT_EQ(pixel(p, 400 - 320 + 0, 400), 0x000000FFu);
  expect_picture(p, "copy_to_texture", 0xe0aa33cb400e8b23ull);
}

class Gfx528 : public Gfx {
 protected:
  Gfx528() { efb_h_ = 528; }
};

// The 528-line mode: the frame buffer has 528 lines and the bottom one draws.
TEST_F(Gfx528, FrameBufferOf528Lines) {
  Mtx44 p;
  ortho(p, 0, 528, 0, 640, 0, 1000);
  GXSetProjection(p, GX_ORTHOGRAPHIC);
  GXSetViewport(0, 0, 640, 528, 0, 1);
  GXSetScissor(0, 0, 640, 528);
  GXSetDispCopySrc(0, 0, 640, 528);
  GXSetDispCopyDst(640, 528);
  desc_pos_clr();
  rect(0, 0, 640, 528, 0x000000FF);
  rect(0, 520, 640, 528, 0xFFFFFFFF);
  const GLPicture& pic = finish();
  ASSERT_EQ(pic.h, 528u);
  EXPECT_EQ(pixel(pic, 10, 527), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(pic, 10, 519), 0x000000FFu);
}

// A copy that clears the top 480 lines of the 528 leaves the lines below as
// they were, whatever was drawn there and whichever clear came before.
TEST_F(Gfx528, ACopyClearOfTheTopLinesLeavesTheLinesBelowAlone) {
  GLPicture efb;
  auto line = [&](u32 y) { return pixel(efb, 320, y); };
  auto copy_clear = [&](GXColor c, u16 lines) {
    GXSetCopyClear(c, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, 640, lines);
    GXSetDispCopyDst(640, lines);
    GXCopyDisp(xfb, 1);
    GXDrawDone();
    gl_render_read_efb(efb);
  };
  copy_clear(GXColor{0, 0, 0, 255}, 480);  // the lines below were never touched
  EXPECT_EQ(line(479), 0x000000FFu);
  EXPECT_EQ(line(480), 0x00000000u);
  copy_clear(GXColor{0, 0, 255, 255}, 528);
  copy_clear(GXColor{255, 0, 0, 255}, 480);
  EXPECT_EQ(line(0), 0xFF0000FFu);
  EXPECT_EQ(line(479), 0xFF0000FFu);
  EXPECT_EQ(line(480), 0x0000FFFFu);
  EXPECT_EQ(line(527), 0x0000FFFFu);
  Mtx44 p;
  ortho(p, 0, 528, 0, 640, 0, 1000);
  GXSetProjection(p, GX_ORTHOGRAPHIC);
  GXSetViewport(0, 0, 640, 528, 0, 1);
  GXSetScissor(0, 0, 640, 528);
  desc_pos_clr();
  rect(0, 470, 640, 500, 0x336699FF);
  copy_clear(GXColor{0, 255, 0, 255}, 480);
  EXPECT_EQ(line(479), 0x00FF00FFu);
  EXPECT_EQ(line(480), 0x336699FFu);
  EXPECT_EQ(line(499), 0x336699FFu);
  EXPECT_EQ(line(500), 0x0000FFFFu);
  copy_clear(GXColor{0, 0, 255, 255}, 480);  // the drawing below stays
  EXPECT_EQ(line(0), 0x0000FFFFu);
  EXPECT_EQ(line(480), 0x336699FFu);
}

// An idle frame costs the frame buffer nothing: a copy's clear to the values
// the buffer holds everywhere already is skipped; a drawing brings it back.
TEST_F(Gfx, AClearOfAnUntouchedBufferIsSkipped) {
  GXSetZMode(1, GX_LEQUAL, 1);  // as a frame's end leaves it: the copies clear depth too
  GXDrawDone();
  const u64 before = gl_render_stats().clears;
  for (int frame = 0; frame < 3; ++frame) GXCopyDisp(xfb, 1);
  GXDrawDone();
  EXPECT_EQ(gl_render_stats().clears, before);
  desc_pos_clr();
  rect(10, 10, 20, 20, 0x336699FF);
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 15, 15), 0x336699FFu);
  EXPECT_EQ(gl_render_stats().clears, before + 1);
  GXCopyDisp(xfb, 1);
  GXDrawDone();
  GLPicture efb;
  gl_render_read_efb(efb);
  EXPECT_EQ(pixel(efb, 15, 15), 0x000000FFu);  // cleared by the copy before
  EXPECT_EQ(gl_render_stats().clears, before + 1);
}

// Each of the two display buffers keeps the picture last copied to it.
TEST_F(Gfx, DisplayBuffersKeepTheirPictures) {
  u8* xfb2 = game_alloc(640 * 480 * 2);
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x112233FF);
  GXCopyDisp(xfb, 0);
  rect(0, 0, 640, 480, 0x445566FF);
  GXCopyDisp(xfb2, 0);
  rect(0, 0, 640, 480, 0x778899FF);
  GXCopyDisp(xfb, 0);
  GXDrawDone();
  const GLPicture* a = gl_render_display_at(addr32(xfb));
  const GLPicture* b = gl_render_display_at(addr32(xfb2));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(pixel(*a, 5, 5), 0x778899FFu);
  EXPECT_EQ(pixel(*b, 5, 5), 0x445566FFu);
  EXPECT_EQ(gl_render_display_at(0x48000000u), nullptr);
}

// A texture the processor rewrites in place between frames shows its new
// texels in the next frame, without an explicit invalidation.
TEST_F(Gfx, TextureRewrittenBetweenFramesIsReloaded) {
  u8* tex = game_alloc(gxtex::level_size(8, 4, GX_TF_I8), 0x40);
  GXTexObj obj;
  GXInitTexObj(&obj, tex, 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
  auto frame = [&] {
    GXLoadTexObj(&obj, GX_TEXMAP0);
    textured_quad_setup();
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    textured_quad(0, 0, 64, 64);
    GXSetDrawSync(1);
    return pixel(finish(), 10, 10);
  };
  EXPECT_EQ(frame(), 0x40404040u);
  std::memset(tex, 0xC0, 32);
  EXPECT_EQ(frame(), 0xC0C0C0C0u);
}

// Random bytes as display lists: every run stops cleanly or completes;
// nothing is read outside the lists, arrays and textures (the sanitizer
// build checks the reads).
TEST_F(Gfx, RandomListsNeverReadOutside) {
  u32 seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return u8(seed >> 16);
  };
  u8* dl = game_alloc(512);
  for (int round = 0; round < 300; ++round) {
    for (u32 i = 0; i < 512; ++i) dl[i] = next();
    // Bias towards plausible commands so that runs get past the first byte.
    static const u8 ops[] = {0x00, 0x40, 0x70, 0x80, 0x90, 0x98, 0xA0, 0xB8};
    for (u32 i = 0; i < 512; i += 16) dl[i] = ops[next() & 7];
    for (u32 i = 1; i < 512; i += 16) dl[i] = u8(next() % gxs::kCmdCount);
    GXCallDisplayList(dl, 512);
    GXDrawDone();
  }
  SUCCEED();
}

// gamehost's screenshots: the frame asked for is written as PNG with the
// display buffer's picture; other frames write nothing.
TEST_F(Gfx, ScreenshotOfTheFrameAskedFor) {
  g_host_options.shot_frames = {3};
  g_host_options.shot_dir = GH_BINARY_DIR;
  const std::string path = gl_frame_shot_path(3);
  std::remove(path.c_str());
  std::remove(gl_frame_shot_path(2).c_str());
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x336699FF);
  finish();
  EXPECT_TRUE(gl_frame_show(xfb, 2));
  EXPECT_TRUE(gl_frame_show(xfb, 3));
  std::vector<u8> rgba;
  u32 w = 0, h = 0;
  ASSERT_TRUE(gl_png_read(path, rgba, w, h));
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 480u);
  EXPECT_EQ(rgba[0], 0x33);
  EXPECT_EQ(rgba[2], 0x99);
  std::vector<u8> none;
  EXPECT_FALSE(gl_png_read(gl_frame_shot_path(2), none, w, h));
  std::remove(path.c_str());
}

// Lines and points, with widths in sixths of a pixel.
TEST_F(Gfx, LinesAndPoints) {
  desc_pos_clr();
  GXSetLineWidth(6, 0);
  GXBegin(GX_LINES, GX_VTXFMT0, 2);
  GXPosition3s16(100, 100, 0); GXColor1u32(0xFFFFFFFF);
  GXPosition3s16(500, 100, 0); GXColor1u32(0xFFFFFFFF);
  GXSetLineWidth(30, 0);
  GXBegin(GX_LINESTRIP, GX_VTXFMT0, 3);
  GXPosition3s16(100, 200, 0); GXColor1u32(0x00FF00FF);
  GXPosition3s16(300, 200, 0); GXColor1u32(0x00FF00FF);
  GXPosition3s16(300, 400, 0); GXColor1u32(0x00FF00FF);
  GXSetPointSize(48, 0);
  GXBegin(GX_POINTS, GX_VTXFMT0, 1);
  GXPosition3s16(500, 300, 0); GXColor1u32(0xFF0000FF);
  const GLPicture& p = finish();
  auto lit_rows = [&](u32 x, u32 y0, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y) n += pixel(p, x, y) != 0x000000FFu;
    return n;
  };
  EXPECT_EQ(lit_rows(300, 90, 110), 1u);
  EXPECT_EQ(lit_rows(200, 190, 210), 5u);
  EXPECT_EQ(pixel(p, 500, 300), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 503, 303), 0xFF0000FFu);  // an 8-pixel point
  EXPECT_EQ(pixel(p, 510, 300), 0x000000FFu);
}

// gamehost started headless on the synthetic disc with no first scene named
// (scripts/run.sh names the sample scene tst01; the start-up warning screen
// comes before the first scene either way). The start field is read in the background behind
// the party's packs, so the warning screen has faded in by frame 109, and the start-up's
// last stage (the force pack) is done: it shows
// the start-up warning screen (picture a over the backdrop) under the start
// field's room name (the system event of its scene ran), and the run
// prints no development line: nothing on the terminal but gamehost's own
// last line (notes of the stand-ins go to the trace).
// The hash covers the colour channels only (the alpha of a screenshot is
// not part of the picture). Unpaced, the run keeps the virtual clock, so
// what frame 109 shows does not depend on the machine's load.
TEST(DefaultRun, Frame109ShowsTheStartUpWarningScreenAndNoDevelopmentLine) {
  const std::string dir = std::string(GH_BINARY_DIR) + "/default_run_shot";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/nand");
  const std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + GH_DISC_DIR + " --nand " + dir +
                          "/nand --headless --unpaced --frames 109 --screenshot 109 --screenshot-dir " + dir + " --trace " +
                          dir + "/trace.txt >" + dir + "/out.txt 2>" + dir + "/err.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream trace(dir + "/trace.txt");
  int dev_lines = 0;
  for (std::string l; std::getline(trace, l);) {
    const bool dev = l.find("dev: ") != std::string::npos || l.find("gx: ") != std::string::npos;
    dev_lines += dev;
    EXPECT_FALSE(dev) << l;
  }
  EXPECT_EQ(dev_lines, 0);
  auto text_of = [](const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(text_of(dir + "/out.txt"), "gamehost: ran 109 frames headless unpaced\n");
  EXPECT_EQ(text_of(dir + "/err.txt"), "");
  gh_test::Shot shot;
  ASSERT_TRUE(gh_test::read_shot(dir + "/frame109.png", shot));
  ASSERT_EQ(shot.w, 640u);
  ASSERT_EQ(shot.h, 480u);
  EXPECT_GT(shot.at(100, 88)[0], 150);  // picture a's red title bar, beside its title
  EXPECT_LT(shot.at(100, 88)[1], 80);
  EXPECT_GT(shot.at(61, 240)[2], 180);  // its light frame
  gh_test::expect_shot_hash(shot, 0xdd7d423dff819f9aull, "frame 109");
}
