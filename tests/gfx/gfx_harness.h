// Picture-test harness: a headless GL context on Mesa's software renderer,
// the renderer installed behind the GX stand-in, a FIFO in game memory,
// and comparison of the read-back picture with a reference hash. On a
// mismatch the picture is written as PNG into the build directory.
#pragma once
#include "tests/support/fnv.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "host/egl_context.h"
#include "host/gl_frame.h"
#include "host/gl_png.h"
#include "host/options.h"
#include "host/gl_render.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/gx_texfmt.h"
#include "sdk/os_arena.h"
#include "tests/support/fresh_machine.h"

namespace gfxtest {

// Bump allocation in game memory from the arena's low end as each test
// finds it (fresh_machine.h), filled with fill so that tests can see what
// was written.
inline u8* game_alloc(u32 n, u8 fill = 0) {
  static u8* next = nullptr;
  static u64 seen = 0;
  if (first_in_test(seen)) next = static_cast<u8*>(OSGetMEM2ArenaLo());
  u8* p = next;
  next += GH_ALIGN_UP(n, 32u);
  std::memset(p, fill, n);
  return p;
}

inline u64 picture_hash(const GLPicture& p) {
  const u64 h = gh_test::fnv1a(p.rgba.data(), p.rgba.size());
  return h ^ (u64(p.w) << 48) ^ (u64(p.h) << 32);
}

inline u32 pixel(const GLPicture& p, u32 x, u32 y) {
  const u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
  return u32(q[0]) << 24 | u32(q[1]) << 16 | u32(q[2]) << 8 | q[3];
}

inline void ortho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
  std::memset(m, 0, sizeof(Mtx44));
  m[0][0] = 2.0f / (r - l); m[0][3] = -(r + l) / (r - l);
  m[1][1] = 2.0f / (t - b); m[1][3] = -(t + b) / (t - b);
  m[2][2] = -1.0f / (f - n); m[2][3] = -f / (f - n);
  m[3][3] = 1.0f;
}
inline void perspective(Mtx44 m, f32 fovy_deg, f32 aspect, f32 n, f32 f) {
  std::memset(m, 0, sizeof(Mtx44));
  const f32 cot = 1.0f / std::tan(fovy_deg * 0.5f * 3.14159265f / 180.0f);
  m[0][0] = cot / aspect; m[1][1] = cot;
  m[2][2] = -n / (f - n); m[2][3] = -(f * n) / (f - n);
  m[3][2] = -1.0f;
}
inline void identity(Mtx m) {
  std::memset(m, 0, sizeof(Mtx));
  m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

// Position s16 xy, texture coordinate f32 st in format 5; one stage
// showing the texture, blended over what is there.
inline void textured_quad_setup(GXTexMapID map = GX_TEXMAP0) {
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XY, GX_S16, 0);
  GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, map, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
}
inline void textured_quad(s16 x, s16 y, s16 w, s16 h) {
  GXBegin(GX_QUADS, GX_VTXFMT5, 4);
  GXPosition2s16(x, y); GXTexCoord2f32(0, 0);
  GXPosition2s16(s16(x + w), y); GXTexCoord2f32(1, 0);
  GXPosition2s16(s16(x + w), s16(y + h)); GXTexCoord2f32(1, 1);
  GXPosition2s16(x, s16(y + h)); GXTexCoord2f32(0, 1);
}

class Gfx : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!egl_headless_open(true, &why)) GTEST_SKIP() << "no headless GL: " << why;
    renderer = gl_renderer_name();
    ASSERT_TRUE(gl_render_init(efb_w_, efb_h_));
    fifo_mem = game_alloc(kFifoSize);
    GXInit(fifo_mem, kFifoSize);
    xfb = game_alloc(640 * 528 * 2);
    setup_2d();
  }
  void TearDown() override {
    gl_render_shutdown();
    GXHostResetForTest();
  }

  // Screen-space drawing: 640 x 480 pixels, origin top left, z 0 near.
  void setup_2d() {
    Mtx44 p;
    ortho(p, 0, 480, 0, 640, 0, 1000);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    Mtx m;
    identity(m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXLoadNrmMtxImm(m, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    GXSetScissor(0, 0, 640, 480);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetZMode(0, GX_ALWAYS, 0);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetCullMode(GX_CULL_NONE);
    GXSetFog(GX_FOG_NONE, 0, 0, 0, 0, GXColor{0, 0, 0, 0});
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, 640, 480);
    GXSetDispCopyDst(640, 480);
    GXCopyDisp(xfb, 1);  // the frame buffer starts cleared to the copy-clear colour
  }

  // Position (s16 x, y) and RGBA8 colour in format 0.
  void desc_pos_clr() {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  }
  void rect(s16 x1, s16 y1, s16 x2, s16 y2, u32 rgba, s16 z = 0) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3s16(x1, y1, z); GXColor1u32(rgba);
    GXPosition3s16(x2, y1, z); GXColor1u32(rgba);
    GXPosition3s16(x2, y2, z); GXColor1u32(rgba);
    GXPosition3s16(x1, y2, z); GXColor1u32(rgba);
  }

  // Copies the picture to the display and runs everything recorded.
  const GLPicture& finish() {
    GXCopyDisp(xfb, 1);
    GXDrawDone();
    return gl_render_display();
  }

  // Compares with the reference hash of the pinned renderer; writes the
  // picture as PNG on a mismatch (or when no reference is given yet), as
  // the screen shows it: the hash holds the frame buffer's alpha too, but
  // a file read with it would show every area a blend lowered it in (the
  // fake alpha's saved background) lighter than the screen does.
  void expect_picture(const GLPicture& p, const char* name, u64 want) {
    ASSERT_EQ(p.rgba.size(), size_t(p.w) * p.h * 4);
    const u64 got = picture_hash(p);
    const bool pinned = renderer.find("llvmpipe") != std::string::npos;
    if (got != want) {
      const std::string path = std::string(GH_BINARY_DIR) + "/gfx_" + name + ".png";
      gl_png_write_shown(path, p);
      if (pinned)
        ADD_FAILURE() << name << ": picture hash 0x" << std::hex << got << " (want 0x" << want << "), written to "
                      << path;
    }
  }

  static constexpr u32 kFifoSize = 256 * 1024;
  u32 efb_w_ = 640, efb_h_ = 480;
  u8* fifo_mem = nullptr;
  u8* xfb = nullptr;
  std::string renderer;
};

}  // namespace gfxtest
