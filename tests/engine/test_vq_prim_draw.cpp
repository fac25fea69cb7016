// 2D drawing through packets and the renderer: a fade half-way and done, a
// saved screen drawn back the next frame, textured and flat primitives; the
// immediate drawing utilities' ribbons, circles and textured quads.
#include "tests/engine/draw2d_fixture.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_tex.h"
#include "engine/frame_stubs.h"
#include "engine/vq_gs.h"
#include "game/cam.h"
#include "game/u_effect.h"

using namespace gfxtest;

namespace {
u32 red(u32 c) { return c >> 24; }

// 8 x 8 RGBA8 texels: left half red, right half blue, all opaque.
void encode_red_blue(u8* out) {
  std::vector<u8> rgba(8 * 8 * 4);
  for (u32 i = 0; i < 64; ++i) {
    const bool left = (i % 8) < 4;
    rgba[4 * i] = left ? 255 : 0;
    rgba[4 * i + 2] = left ? 0 : 255;
    rgba[4 * i + 3] = 255;
  }
  gxtex::encode(rgba.data(), 8, 8, GX_TF_RGBA8, out);
}

// A texture record over an 8 x 8 RGBA8 TPL: left half red, right half blue.
void red_blue_record(_PSI_TEX* rec) {
  u8* img = static_cast<u8*>(_vq_malloc(64 * 64 * 4 + 256));
  const u32 hdr = 12 + 8, data = 64;
  std::memset(img, 0, data + 256);
  store_be32(img + 4, 1);
  store_be32(img + 8, 12);
  store_be32(img + 12, hdr);
  store_be16(img + hdr, 8);
  store_be16(img + hdr + 2, 8);
  store_be32(img + hdr + 4, GX_TF_RGBA8);
  store_be32(img + hdr + 8, data);
  encode_red_blue(img + data);
  *rec = _PSI_TEX{};
  PsiTexInit(rec, img, data + 256);
}
}  // namespace

// WindowPrim's start function records the 2D set-up as the list's first
// entry, so its primitives draw in screen space without their own, even
// after lists that left a 3D projection behind.
TEST_F(Draw2D, WindowPrimDrawsInScreenSpaceFromItsStartFunction) {
  PktSwap(s32(FrameIndex));  // a frame starts: the start functions record their entries
  prim_draw_square2(GameFillPrim, 0, 0, 10, 0, 0, 10, 10, 10, 0x000000FF);  // leaves the 3D projection
  _PSI_TEX rec{};
  red_blue_record(&rec);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  prim_draw_square(40, 40, 200, 160, 0, 0xFF0000FF);
  prim_draw_square2(WindowPrim, 240, 40, 400, 40, 240, 160, 400, 160, 0x00FF00FF);
  prim_draw_line2d2(WindowPrim, 40, 300, 600, 300, 0xFFFF00FF);
  const u16 pos[8] = {440, 40, 600, 40, 440, 160, 600, 160};
  const u16 uv[4] = {4, 0, 8, 8};  // the blue half
  prim_draw_psi(WindowPrim, &rec, pos, 0xFFFFFFFF, uv);
  prim_draw_square(300, 360, 340, 440, 0, 0xFFFFFF00);  // alpha 0: compared away
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 120, 100), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 320, 100), 0x00FF00FFu);
  EXPECT_TRUE(pixel(p, 320, 300) >> 8 == 0xFFFF00u || pixel(p, 320, 299) >> 8 == 0xFFFF00u);
  EXPECT_EQ(pixel(p, 560, 100), 0x0000FFFFu);
  EXPECT_EQ(pixel(p, 320, 400), 0x000000FFu);
  EXPECT_EQ(pixel(p, 20, 20), 0x000000FFu);
  expect_picture(p, "window_prims", 0xdd5814e69a2bf283ull);
}

// The whole screen under the 2D projection in the caller's colour state;
// with texture coordinates 0 .. 1 the texture spans the screen once. The
// 3D projection and matrix 0 are back afterwards: a square in WindowPrim,
// whose entries follow, still lands in screen space.
TEST_F(Draw2D, FillScreenCoversThePictureInTheCallersState) {
  BeginDisplayList2();
  prim_flat_colour(0x3060A0FF);
  prim_set_fill_screen();
  EndDisplayList2(GameFillPrim, 0);
  _PSI_TEX rec{};
  red_blue_record(&rec);
  BeginDisplayList2();
  prim_flat_colour(0xFFFFFFFF);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
  TexSet(&rec);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
  prim_set_fill_screen_uv();
  EndDisplayList2(ScreenPrim, 0);
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 100, 240), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 540, 240), 0x0000FFFFu);
  expect_picture(p, "fill_screen_uv", 0xd270643d63e21b83ull);
  BeginDisplayList2();
  prim_flat_colour(0x3060A0FF);
  prim_set_fill_screen();
  EndDisplayList2(GameFillPrim, 0);
  prim_draw_square(300, 200, 340, 280, 0, 0xFFFFFFFF);
  const GLPicture& q = end_frame();
  EXPECT_EQ(pixel(q, 20, 20), 0x3060A0FFu);
  EXPECT_EQ(pixel(q, 620, 460), 0x3060A0FFu);
  EXPECT_EQ(pixel(q, 320, 240), 0xFFFFFFFFu);
  expect_picture(q, "fill_screen", 0x6a600eb218bbc983ull);
}

TEST_F(Draw2D, FadeOutHalfWayThenDone) {
  SquareDraw2D(0, 0, 640, 480, 0xC04020FF, GameFillPrim, 0);
  FadeSet(FADE_OUT, 4);
  ExecPrgList(CtrlGrpTbl[0]);  // progress 2 of 4: cover 128
  ExecPrgList(&gSystemGrp[PRG_DRAW0 + 2]);
  const GLPicture& p = end_frame();
  EXPECT_NEAR(int(red(pixel(p, 320, 240))), 0xC0 * 127 / 255, 1);
  expect_picture(p, "fade_half", 0xc9ba2d7ea7488383ull);
  SquareDraw2D(0, 0, 640, 480, 0xC04020FF, GameFillPrim, 0);
  for (int i = 0; i < 3; ++i) ExecPrgList(CtrlGrpTbl[0]);
  EXPECT_NE(IsFadeEnd(), 0);
  ExecPrgList(&gSystemGrp[PRG_DRAW0 + 2]);
  const GLPicture& q = end_frame();
  EXPECT_EQ(pixel(q, 320, 240), 0x000000FFu);
  EXPECT_EQ(pixel(q, 0, 0), 0x000000FFu);
}

TEST_F(Draw2D, SavedScreenIsDrawnBackTheNextFrame) {
  auto* buf = static_cast<u8*>(_vq_malloc(640 * 480 * 4));
  SquareDraw2D(100, 100, 300, 200, 0x20C040FF, GameFillPrim, 0);
  prim_draw_square2(ScreenPrim, 400, 300, 500, 300, 400, 400, 500, 400, 0xFFFF00FF);
  SaveScreenEx(buf);
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 200, 150), 0x20C040FFu);
  EXPECT_EQ(pixel(p, 450, 350), 0xFFFF00FFu);
  DrawStoreScreen(ScreenPrim, 0, 0, 0, 0xFFFFFFFF, 0, buf);
  const GLPicture& q = end_frame();
  EXPECT_EQ(pixel(q, 200, 150), 0x20C040FFu);
  EXPECT_EQ(pixel(q, 450, 350), 0xFFFF00FFu);
  EXPECT_EQ(pixel(q, 50, 50), 0x000000FFu);
  expect_picture(q, "saved_screen", 0xa2c880b06e205e83ull);
}

// A texture record drawn as a 2D strip (uv in texels) and a line, each with
// the 2D set-up of its own list.
TEST_F(Draw2D, TexturedStripAndLine) {
  _PSI_TEX rec{};
  red_blue_record(&rec);
  ASSERT_EQ(rec.w, 8);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  const u16 pos[8] = {100, 100, 300, 100, 100, 200, 300, 200};
  const u16 uv[4] = {4, 0, 8, 8};  // the right half only
  prim_draw_psi(ScreenPrim, &rec, pos, 0xFFFFFFFF, uv);
  prim_draw_line2d2(ScreenPrim, 50, 300, 600, 300, 0x00FF00FF);
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 150, 150), 0x0000FFFFu);  // (the first columns filter in the red edge)
  EXPECT_EQ(pixel(p, 280, 150), 0x0000FFFFu);
  EXPECT_TRUE(pixel(p, 320, 300) >> 8 == 0x00FF00u || pixel(p, 320, 299) >> 8 == 0x00FF00u);
  EXPECT_EQ(pixel(p, 320, 310), 0x000000FFu);
}

// A ribbon across the floor and a talk circle and sector around it, seen
// through a camera: the ribbon in 2D from the projected points, the circles
// as 3D line strips under the camera matrix and the perspective in force.
TEST_F(Draw2D, RibbonCircleAndSectorOnTheFloor) {
  _CAMERA cam{};
  camera_init(&cam);
  cam.fov = 30.0f;
  CurrentCamera = &cam;
  My_MTXPerspective(ViewScreenMatrix, 2.0f * cam.fov, 1.212f, cam.near_z, cam.far_z);
  // Eye above and behind the origin, pitched down at it.
  PushMatrix();
  UnitCurMatrix();
  TranslateXYZ(0.0f, -120.0f, -220.0f);
  RotateXRad(3.14159265f - 0.5f);
  InverseCurMatrix();
  GetCurMatrix(WorldViewMatrix);
  PopMatrix();
  WorldViewMatrix[3][3] = 1.0f;
  SetWsMatrix(WorldViewMatrix);

  f32 pts[10][4];
  for (int i = 0; i < 10; ++i) {
    pts[i][0] = -90.0f + 20.0f * f32(i);
    pts[i][1] = -10.0f;
    pts[i][2] = 30.0f * vq_sin(i * 6000);
    pts[i][3] = 1.0f;
  }
  auto* w = static_cast<_LINE3D_WORK*>(_vq_malloc(16 * 1024));
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  const s32 n = u_Eff_3DLineCalc(w, pts, 0, 10, 4.0f);
  ASSERT_EQ(n, 8);
  u_Eff_3DLineSetColor(w, 0xFFFF00FF, 0, 0x2040FFFF, 0x2040FF00);
  u_Eff_3DLineDraw(w, 10, 0, n, 1.0f, 0);
  PopMatrix();
  const f32 centre[3] = {0.0f, 0.0f, 0.0f};
  CircleDrawXZ(centre, 32, 0x00FF3CFF, TransPrim, 2, 0, 100.0f);
  CircleDrawXZ2(centre, 32, 0xFF0000FF, TransPrim, 0, 16384, 60.0f);
  const GLPicture& p = end_frame();
  bool ribbon = false;  // the ribbon crosses column 250 near its bright end
  for (u32 y = 190; y < 230; ++y) ribbon |= ((pixel(p, 250, y) >> 8) & 255) > 200;
  EXPECT_TRUE(ribbon);
  EXPECT_EQ(pixel(p, 320, 200), 0x000000FFu);
  expect_picture(p, "ribbon_circle", 0xe3c62d5bf342f347ull);
}

// The masking variants of the textured quad over grey: the texture's red
// (left half 255, right half 0) becomes a white mask that is added or
// subtracted, or black written as is; the plain additive variant adds the
// texture's own colour.
TEST_F(Draw2D, TexturedQuadBlendVariants) {
  auto* tex = static_cast<u8*>(_vq_malloc(8 * 8 * 4));
  encode_red_blue(tex);
  const _TEX_UV uv{0, 0, 8, 8};
  SquareDraw2D(0, 0, 640, 480, 0x808080FF, GameFillPrim, 0);
  __TexImageDraw5(ScreenPrim, tex, GX_TF_RGBA8, 8, 8, 40, 40, 300, 200, -1, 0xFFFFFFFF, &uv, 0, 1);
  __TexImageDraw(ScreenPrim, tex, GX_TF_RGBA8, 8, 8, 340, 40, 600, 200, -1, 0xFFFFFFFF, &uv, 0, 0);
  __TexImageDraw4(ScreenPrim, tex, GX_TF_RGBA8, 8, 8, 40, 260, 300, 440, -1, 0xFFFFFFFF, &uv, 0);
  __TexImageDraw2(ScreenPrim, tex, GX_TF_RGBA8, 8, 8, 340, 260, 600, 440, 0, 0xFFFFFFFF, &uv, 0);
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 100, 120), 0xFFFFFFFFu);  // added mask
  EXPECT_EQ(pixel(p, 250, 120), 0x808080FFu);  // no red: untouched
  EXPECT_EQ(pixel(p, 400, 120), 0x00000000u);  // subtracted mask (alpha too)
  EXPECT_EQ(pixel(p, 550, 120), 0x808080FFu);
  EXPECT_EQ(pixel(p, 100, 350), 0x000000FFu);  // black over the red
  EXPECT_EQ(pixel(p, 250, 350), 0x808080FFu);
  EXPECT_EQ(pixel(p, 400, 350), 0xFF8080FFu);  // texture colour added
  EXPECT_EQ(pixel(p, 550, 350), 0x8080FFFFu);
  expect_picture(p, "masked_quads", 0xe810a2899bab3a23ull);
}

// Flat and textured sprites in a row into a list set up for 2D share one
// entry (the later ones send only their colour or texture and vertices);
// anything recorded between starts a new one. The picture is the one the
// sprites give with a list each.
TEST_F(Draw2D, SpritesInARowShareAnEntryAndDrawAsAlone) {
  _PSI_TEX rec{};
  red_blue_record(&rec);
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 0, 0});
  const auto draw = [&](bool apart) {
    PktSwap(s32(FrameIndex));
    const auto gap = [&] {
      if (apart) SetWorkPkt(GetWorkPkt());
    };
    prim_draw_square2(WindowPrim, 40, 40, 140, 40, 40, 140, 140, 140, 0xFF0000FF);
    gap();
    prim_draw_square2(WindowPrim, 160, 40, 260, 40, 160, 140, 260, 140, 0xFF0000FF);
    gap();
    prim_draw_square2(WindowPrim, 280, 40, 380, 40, 280, 140, 380, 140, 0x00FF0080);
    gap();
    const u16 a[8] = {40, 200, 140, 200, 40, 300, 140, 300}, b[8] = {160, 200, 260, 200, 160, 300, 260, 300};
    const u16 left[4] = {0, 0, 4, 8}, right[4] = {4, 0, 8, 8};
    prim_draw_psi(WindowPrim, &rec, a, 0xFFFFFFFF, left);
    gap();
    prim_draw_psi(WindowPrim, &rec, b, 0xFFFFFF80, right);
    gap();
    prim_draw_square2(WindowPrim, 400, 200, 500, 200, 400, 300, 500, 300, 0xFFFF00FF);
    const s32 entries = s32(WindowPrim->cur - WindowPrim->top);
    return std::pair{entries, end_frame()};
  };
  const auto [apart_n, apart] = draw(true);
  const auto [row_n, p] = draw(false);
  EXPECT_EQ(apart_n - row_n, 3);  // the second and third flat, the second textured joined
  EXPECT_EQ(picture_hash(p), picture_hash(apart));
  // What the sprites show: red, red, half green, red, half blue, yellow.
  EXPECT_EQ(pixel(p, 90, 90), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 210, 90), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 90, 250), 0xFF0000FFu);
  EXPECT_EQ(pixel(p, 450, 250), 0xFFFF00FFu);
  EXPECT_NE(pixel(p, 330, 90), 0x000000FFu);
  EXPECT_NE(pixel(p, 210, 250), 0x000000FFu);
}
