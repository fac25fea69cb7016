// Draw state of the model unit: the camera set-up from the world-to-view
// matrix and the fog; the clear colour of the screen environment.
#include <gtest/gtest.h>
#include <bit>
#include "engine/vq_disp.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "test_vq_tex_record.h"

TEST(DrawState, CameraSetUpFromTheWorldToViewMatrix) {
  gxrec::gx_open();
  InitMatrixSystem();
  Mtx44 proj;
  My_MTXPerspective(proj, 60.0f, 1.212f, 1.0f, 1000.0f);
  // A camera at (0, 0, 50) turned a quarter about Y.
  Mtx44 ws;
  PushMatrix();
  UnitCurMatrix();
  RotateY(16384);
  TranslateXYZ(0.0f, 0.0f, -50.0f);
  GetCurMatrix(ws);
  PopMatrix();
  GXSetViewport(0, 0, 640, 480, 0, 1);
  Mtx44 before;
  GetCurMatrix(before);
  MtxPtr level = pCurMatrix;
  SetWsMatrix(ws);
  EXPECT_EQ(pCurMatrix, level);
  Mtx44 after;
  GetCurMatrix(after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  // World to clip, also in the model unit's parameter block.
  const f32 p[3] = {3.0f, 4.0f, 5.0f};
  f32 want[4], got[4];
  f32 view[4];
  ApplyMatrix44(view, ws, p);
  ApplyMatrix44(want, ViewClipMatrix, view);
  ApplyMatrix44(got, WorldClipMatrix, p);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
  EXPECT_EQ(std::memcmp(Vu1Param.ws, WorldClipMatrix, sizeof(Mtx44)), 0);
  EXPECT_EQ(std::memcmp(WorldScreenMatrix, ws, sizeof(Mtx44)), 0);
  EXPECT_EQ(std::memcmp(WorldClipMatrixPtc, ws, sizeof(Mtx44)), 0);
  // The camera's forward axis (view -z) in the world: the quarter turn
  // takes world +x to view -z.
  EXPECT_NEAR(ViewVector[0], 1.0f, 1e-5f);
  EXPECT_NEAR(ViewVector[1], 0.0f, 1e-5f);
  EXPECT_NEAR(ViewVector[2], 0.0f, 1e-5f);
  EXPECT_EQ(Vu1Param.view_vec[0], ViewVector[0]);
  EXPECT_NEAR(BillboardMatrixXYZ[2][3], 50.0f, 1e-4f);  // the eye
  EXPECT_EQ(gViewPort[2], 640.0f);
  EXPECT_EQ(gViewPort[3], 480.0f);
}

TEST(DrawState, FogOffLinearAndRecorded) {
  gxrec::gx_open();
  InitMatrixSystem();
  Mtx44 proj;
  My_MTXPerspective(proj, 60.0f, 1.212f, 2.0f, 3000.0f);
  SetFog(0x10203040, 0, 2, 100, 300);
  EXPECT_EQ(g_gxfog.type, 2);
  EXPECT_EQ(g_gxfog.startz, 100.0f);
  EXPECT_EQ(g_gxfog.endz, 200.0f);
  EXPECT_EQ(g_gxfog.nearz, 2.0f);
  EXPECT_EQ(g_gxfog.farz, 3000.0f);
  gxrec::Log on = gxrec::record([] { FogEnable(); });
  EXPECT_EQ(on.all(gxs::kFog).at(0),
            (std::vector<u32>{GX_FOG_PERSP_LIN, std::bit_cast<u32>(100.0f), std::bit_cast<u32>(200.0f),
                              std::bit_cast<u32>(2.0f), std::bit_cast<u32>(3000.0f), 0x10203040u}));
  SetFog(0x10203040, -1, 0, 1e6f, 1e7f);
  EXPECT_EQ(g_gxfog.type, 0);
  EXPECT_EQ(g_gxfog.startz, 100.0f);  // the rest stays
  gxrec::Log off = gxrec::record([] { FogEnable(); FogDisable(); });
  ASSERT_EQ(off.all(gxs::kFog).size(), 2u);
  EXPECT_EQ(off.all(gxs::kFog)[0].at(0), u32(GX_FOG_NONE));
  EXPECT_EQ(off.all(gxs::kFog)[1], (std::vector<u32>{GX_FOG_NONE, 0, 0, 0, 0, 0}));
}

TEST(DrawState, ClearColourDropsItsAlpha) {
  SetBkColor(0x204060FF);
  EXPECT_EQ(GetBkColor(), 0x20406000u);
  EXPECT_EQ(ScreenEnv.bk_color, 0x20406000u);
}
