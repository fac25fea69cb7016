// compiled alone: names at file scope that other tests of this folder use too
// Model drawing's environment: the save stack, clip tests, box transforms
// and the placement of a model before drawing.
#include <gtest/gtest.h>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "test_vq_tex_record.h"

namespace {
const Mtx44 kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class DrawEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    gxrec::gx_open();
    InitMatrixSystem();
    PSMTX44Copy(kIdentity, WorldClipMatrix);
    DrawOption = 0;
    DrawStack = 0;
    err_print_buf_max = err_print_buf_cur = 0;
  }
  static _PS2_BBOX box(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
    return _PS2_BBOX{{x0, y0, z0, 1}, {x1, y1, z1, 1}};
  }
};
}  // namespace

TEST_F(DrawEnv, FourLevelsAreSavedAndAFifthPushIsDropped) {
  for (int i = 0; i < 4; ++i) {
    SetConstColor(0.1f * f32(i), 0.2f, 0.3f, 0.5f + 0.1f * f32(i));
    SetPrimMask(i, ~i);
    SetDrawOption(0x100 * (i + 1));
    PushDrawEnv();
  }
  EXPECT_EQ(DrawStack, 4);
  SetDrawOption(0x4000);
  PushDrawEnv();  // no room: dropped
  EXPECT_EQ(DrawStack, 4);
  EXPECT_EQ(err_print_buf_max, 1);
  for (int i = 3; i >= 0; --i) {
    PopDrawEnv();
    EXPECT_EQ(DrawOption, 0x100 * (i + 1));
    EXPECT_EQ(Vu1Param.prim_or, i);
    EXPECT_EQ(Vu1Param.prim_and, ~i);
    EXPECT_EQ(Vu1Param.vc[0], 0.1f * f32(i));
    EXPECT_EQ(Vu1Param.vc[3], 0.5f + 0.1f * f32(i));
  }
  PopDrawEnv();  // nothing saved: dropped, the state stays
  EXPECT_EQ(DrawStack, 0);
  EXPECT_EQ(DrawOption, 0x100);
  EXPECT_EQ(err_print_buf_max, 2);
}

TEST_F(DrawEnv, ConstantsAndScroll) {
  SetConstAlpha(0.25f);
  EXPECT_EQ(Vu1Param.vc[0], 1.0f);
  EXPECT_EQ(Vu1Param.vc[3], 0.25f);
  SetUVScroll(0.5f, -1.25f);
  EXPECT_EQ(UV_Scroll[0], 2048u);
  EXPECT_EQ(UV_Scroll[1], u32(-5120));
}

TEST_F(DrawEnv, BoxesOutsideCrossingAndInside) {
  UnitCurMatrix();
  struct Case {
    _PS2_BBOX b;
    s32 want;
  } cases[] = {
      {box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), 8},
      {box(0.5f, -0.5f, -0.5f, 1.5f, 0.5f, 0.5f), 1},
      {box(2, -0.5f, -0.5f, 3, 0.5f, 0.5f), 0},
      {box(-0.5f, -3, -0.5f, 0.5f, -2, 0.5f), 0},
      {box(-3, -3, -3, 3, 3, 3), 1},  // crossing every plane, no corner inside
  };
  for (const Case& c : cases) EXPECT_EQ(BBoxClipTest(&c.b), c.want);
  // The current matrix takes part: moved by 2 in x the inside box leaves.
  TranslateXYZ(2, 0, 0);
  EXPECT_EQ(BBoxClipTest(&cases[0].b), 0);
  f32 o[4];
  const f32 p[3] = {0, 0, 0};
  EXPECT_EQ(PointClipTest(o, p), 1u);
  EXPECT_EQ(o[0], 2.0f);
  EXPECT_EQ(o[3], 1.0f);
}

TEST_F(DrawEnv, BoxTransformUnderAQuarterTurnAboutY) {
  UnitCurMatrix();
  RotateY(16384);
  Mtx44 m;
  GetCurMatrix(m);
  const _PS2_BBOX unit = box(-1, -1, -1, 1, 1, 1);
  _PS2_BBOX r;
  BBoxTransform(&r, m, &unit);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.min[i], -1.0f, 1e-6f);
    EXPECT_NEAR(r.max[i], 1.0f, 1e-6f);
  }
  // A long box turns its x extent into z, and a translation moves it.
  TranslateXYZ(0, 5, 0);
  GetCurMatrix(m);
  const _PS2_BBOX lng = box(0, 0, 0, 4, 1, 1);
  BBoxTransform(&r, m, &lng);
  EXPECT_NEAR(r.max[2] - r.min[2], 4.0f, 1e-5f);
  EXPECT_NEAR(r.max[0] - r.min[0], 1.0f, 1e-5f);
  EXPECT_NEAR(r.min[1], 5.0f, 1e-6f);
}

// A hidden model and a model outside the view are not drawn and marked; a
// model wholly inside sets 0x10000 for itself only.
TEST_F(DrawEnv, PlacementAndClipMarks) {
  heap_init();
  FrameIndex = 0;
  InitPktSystem(_vq_malloc(2 * 65536), 65536, _vq_malloc(2 * 65536), 65536, 2);
  InitPacket();
  UnitCurMatrix();
  PSMTX44Copy(kIdentity, WorldViewMatrix);
  SetConstAlpha(1.0f);
  _PS2_MODEL m{};
  m.scl[0] = m.scl[1] = m.scl[2] = 1;
  m.flag = MDL_CLIP_TEST | MDL_HIDE;
  m.bbox = box(-0.25f, -0.25f, -0.25f, 0.25f, 0.25f, 0.25f);
  _PS2_MATERIAL mtl[1] = {};
  m.mtl[0] = m.mtl[1] = mtl;
  MtxPtr level = GetCurMatrixPtr();
  EXPECT_EQ(DrawModelStart(&m, 1), 0);
  EXPECT_EQ(m.flag & MDL_NOT_DRAWN, MDL_NOT_DRAWN);
  m.flag &= ~MDL_HIDE;
  m.pos[0] = 5;
  EXPECT_EQ(DrawModelStart(&m, 1), 0);
  EXPECT_EQ(ModelClip, 0);
  EXPECT_EQ(GetCurMatrixPtr(), level);  // popped again
  EXPECT_EQ(DrawModelStart(&m, 0), 1);  // no clip test asked for
  PopMatrix();
  EXPECT_EQ(m.flag & MDL_NOT_DRAWN, 0);
  m.pos[0] = 0;
  EXPECT_EQ(DrawModelStart(&m, 1), 1);
  EXPECT_EQ(ModelClip, 8);
  EXPECT_EQ(DrawOption & (DOPT_INSIDE | DOPT_CROSSING), DOPT_INSIDE);
  EXPECT_EQ(CurDrawModel, &m);
  EXPECT_EQ(CurMaterial, mtl);
  EXPECT_NE(GetCurMatrixPtr(), level);  // the model matrix stays pushed
  PopMatrix();
  DrawOption = 0;
  m.pos[0] = 0.9f;
  SetConstAlpha(0.5f);
  EXPECT_EQ(DrawModelStart(&m, 1), 1);
  EXPECT_EQ(ModelClip, 1);
  EXPECT_EQ(DrawOption & (DOPT_INSIDE | DOPT_CONST_ALPHA), DOPT_CONST_ALPHA);
  EXPECT_FLOAT_EQ(m.bbox_real.min[0], 0.65f);
  PopMatrix();
}

// A model is turned about Z, X, then Y; a field model about Y, X, then Z.
TEST_F(DrawEnv, ModelRotationOrderNormalAndField) {
  heap_init();
  FrameIndex = 0;
  InitPktSystem(_vq_malloc(2 * 65536), 65536, _vq_malloc(2 * 65536), 65536, 2);
  InitPacket();
  PSMTX44Copy(kIdentity, WorldViewMatrix);
  DrawOption = DOPT_NO_CLIP;
  _PS2_MODEL m{};
  m.scl[0] = m.scl[1] = m.scl[2] = 1;
  m.pos[0] = 1, m.pos[1] = 2, m.pos[2] = 3;
  m.rot[0] = 3000, m.rot[1] = 9000, m.rot[2] = 20000;
  _PS2_MATERIAL mtl[1] = {};
  m.mtl[0] = m.mtl[1] = mtl;
  for (const bool field : {false, true}) {
    SCOPED_TRACE(field ? "field model" : "model");
    m.flag = field ? MDL_FIELD : 0;
    UnitCurMatrix();
    TranslateXYZ(1, 2, 3);
    if (field) RotateY(9000), RotateX(3000), RotateZ(20000);
    else RotateZ(20000), RotateX(3000), RotateY(9000);
    Mtx44 want, got;
    GetCurMatrix(want);
    UnitCurMatrix();
    ASSERT_EQ(DrawModelStart(&m, 0), 1);
    GetCurMatrix(got);
    PopMatrix();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-5f) << i << "," << j;
  }
  DrawOption = 0;
}
