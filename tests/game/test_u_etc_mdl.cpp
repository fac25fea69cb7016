// The model wrappers of the small utilities: set-up and release, the camera
// of a camera motion, a node's local-to-world point, depth and rectangle.
#include <cstring>
#include "../engine/test_vq_gs_mdl_fixture.h"
#include "engine/vq_cam.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"
#include "game/u_mdl_made.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/pack_writer.h"
#include "sdk/os_arena.h"

using namespace mdltest;

namespace {
class UEtcMdl : public MdlTest {
 protected:
  // The heaps take the whole arenas; each test gives them back.
  void SetUp() override {
    gxrec::gx_open();
    lo1_ = OSGetMEM1ArenaLo();
    lo2_ = OSGetMEM2ArenaLo();
    MdlTest::SetUp();
    InitMatrixSystem();
  }
  void TearDown() override {
    OSSetMEM1ArenaLo(lo1_);
    OSSetMEM2ArenaLo(lo2_);
  }
  void* lo1_ = nullptr;
  void* lo2_ = nullptr;
  // Camera at (0, 0, 50) looking down -z, 90 degrees.
  static void camera() {
    Mtx44 proj;
    My_MTXPerspective(proj, 90.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
    Mtx44 view;
    PSMTX44Identity(view);
    view[2][3] = -50.0f;
    SetWsMatrix(view);
  }
};
}  // namespace

TEST_F(UEtcMdl, SetUpAndReleaseOfModelsAndClones) {
  _PS2_MODEL* m = u_mdl_init(load(pack_of(mdl_build_stream(two_boxes()))));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nobj, 2);
  _PS2_MODEL* c = CreateCloneModel(m, 0x3);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->flag & MDL_CLONE);
  u_mdl_delete(c);  // the clone goes; the original stays whole
  EXPECT_EQ(GetModelObjID(m, "b"), 1);
  EXPECT_EQ(m->nobj, 2);
  u_mdl_delete(m);
  u_mdl_delete(nullptr);
}

TEST_F(UEtcMdl, NodePointThroughItsLocalToWorldMatrix) {
  _PS2_MODEL* m = u_mdl_init(load(pack_of(mdl_build_stream(two_boxes()))));
  ASSERT_NE(m, nullptr);
  PSMTX44Identity(m->root_obj[1].lw_mtx);
  m->root_obj[1].lw_mtx[0][3] = 10.0f;
  m->root_obj[1].lw_mtx[1][1] = 2.0f;
  const float iv[3] = {1, 2, 3};
  float ov[3] = {-1, -1, -1};
  u_CalcLwApply(m, 1, ov, iv);
  EXPECT_EQ(ov[0], 11.0f);
  EXPECT_EQ(ov[1], 4.0f);
  EXPECT_EQ(ov[2], 3.0f);
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[0]);
  // A node the model does not have leaves the output alone.
  for (s32 bad : {2, -1, 1000}) {
    float o2[3] = {7, 7, 7};
    u_CalcLwApply(m, bad, o2, iv);
    EXPECT_EQ(o2[0], 7.0f) << bad;
  }
  FreeModelWork(m);
}

TEST_F(UEtcMdl, DepthAndRectangleOfTheRealBox) {
  _PS2_MODEL* m = u_mdl_init(load(pack_of(mdl_build_stream(two_boxes()))));
  ASSERT_NE(m, nullptr);
  camera();
  const _PS2_BBOX box{{-10, -10, -10, 1}, {10, 10, 10, 1}};
  m->bbox_real = box;
  std::memset(m->pos, 0, sizeof m->pos);
  EXPECT_EQ(calc_mdl_bbox_z(m, 0), calc_bbox_z(WorldClipMatrix, box.min, box.max, m->pos, 0));
  EXPECT_EQ(calc_mdl_bbox_z(m, 1), calc_bbox_z(WorldClipMatrix, box.min, box.max, m->pos, 1));
  s32 want[4], r[4];
  ASSERT_EQ(calc_bbox_fill_rect(want, WorldClipMatrix, box.min, box.max, false), 0);
  EXPECT_EQ(calc_mdl_fill_rect(r, m), 0);
  EXPECT_EQ(std::memcmp(r, want, sizeof r), 0);
  // The box is in world space: a placement the caller has pushed does not
  // move it out of view.
  PushMatrix();
  TranslateXYZ(0, 0, 5000);
  EXPECT_EQ(calc_mdl_fill_rect(r, m), 0);
  EXPECT_EQ(std::memcmp(r, want, sizeof r), 0);
  PopMatrix();
  // Not drawn, or outside the view: empty, result 1.
  m->flag |= MDL_NOT_DRAWN;
  EXPECT_EQ(calc_mdl_fill_rect(r, m), 1);
  for (s32 v : r) EXPECT_EQ(v, 0);
  m->flag &= ~MDL_NOT_DRAWN;
  m->bbox_real = _PS2_BBOX{{-10, -10, 100, 1}, {10, 10, 120, 1}};  // behind the camera
  EXPECT_EQ(calc_mdl_fill_rect(r, m), 1);
  FreeModelWork(m);
}

TEST_F(UEtcMdl, CameraMotionBecomesTheWorldView) {
  _CAM_MOTION mot;
  std::memset(&mot, 0, sizeof mot);
  mot.pos[2] = 50;  // camera node at (0, 0, 50), looking down -z
  mot.pos[3] = 1;
  mot.scl[0] = mot.scl[1] = mot.scl[2] = mot.scl[3] = 1;
  mot.fov = 45;
  Mtx44 proj;
  My_MTXPerspective(proj, 90.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
  PSMTX44Identity(WorldViewMatrix);
  SetMocCamera(&mot, 0.0f, 1.0f, 1000.0f);
  const float origin[3] = {0, 0, 0};
  float v[3];
  ApplyMatrix(v, WorldViewMatrix, origin);
  EXPECT_NEAR(v[2], -50.0f, 1e-4f);
  // The clip matrix follows: the origin lies at the screen centre.
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  s32 o[4];
  EXPECT_EQ(CalcScreenPos3(o, origin) & 0x3F, 0u);
  PopMatrix();
  EXPECT_EQ(o[0], 320 * 16);
  EXPECT_EQ(o[1], 240 * 16);
}

// The models a pack's owner makes from its entries: once per entry, none
// for a missing or empty entry or past the table's end, all deleted by the
// release (the next request makes the model again).
TEST_F(UEtcMdl, PackModelsAreMadeOncePerEntry) {
  std::vector<PackEntry> entries;
  for (int i = 0; i <= PackModels::kMax; ++i) entries.push_back({"m" + std::to_string(i) + ".mdl", mdl_build(two_boxes())});
  entries.push_back({"empty.mdl", {}});
  u8* pack = load(pack_build(entries));
  const u32 size = u32(pack_build(entries).size());
  PackModels made{};
  _PS2_MODEL* a = made.get(pack, size, "m0.mdl");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(made.get(pack, size, "m0.mdl"), a);
  _PS2_MODEL* b = made.get(pack, size, "m1.mdl");
  EXPECT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(made.get(pack, size, "empty.mdl"), nullptr);
  EXPECT_EQ(made.get(pack, size, "none.mdl"), nullptr);
  EXPECT_EQ(made.get(nullptr, size, "m0.mdl"), nullptr);
  EXPECT_EQ(made.get(pack, size, nullptr), nullptr);
  EXPECT_EQ(made.n, 2);
  for (int i = 2; i < PackModels::kMax; ++i) EXPECT_NE(made.get(pack, size, entries[i].name.c_str()), nullptr) << i;
  EXPECT_EQ(made.get(pack, size, entries[PackModels::kMax].name.c_str()), nullptr) << "the table is full";
  EXPECT_EQ(made.get(pack, size, "m1.mdl"), b) << "a full table still answers what it made";
  made.release();
  EXPECT_EQ(made.n, 0);
  EXPECT_NE(made.get(pack, size, "m0.mdl"), nullptr);
  made.release();
  _vq_free(pack);
}
