// Field model pictures: a prelit field model in linear fog, and a
// translucent one drawn over it with its depth pre-pass.
#include <cstring>
#include "engine/s_system.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "gfx_harness.h"
#include "tools/lib/mdl_writer.h"

using namespace gfxtest;

namespace {
// Root: a box with its colours as written (0x2000, drawn unlit); child: a
// box beside it lit when the model is set up (0x1000).
MdlDesc prelit_pair(const u8 rgba[4]) {
  MdlDesc d;
  d.name = "field";
  MdlMaterial m;
  m.flag = MTL_VTX_COLOR;
  m.emission[2] = 0.1f;
  d.materials = {m};
  MdlObject a, b;
  a.name = "a";
  b.name = "b";
  b.parent = 0;
  // Field models are drawn under the caller's matrix alone: the child's box
  // is placed by its vertices.
  const f32 half[3] = {25, 25, 25}, beside[3] = {60, 0, 0};
  a.meshes = {mdl_box(half, 0, 2, rgba)};
  b.meshes = {mdl_box(half, 0, 2)};
  mdl_offset(b.meshes[0], beside);
  a.meshset_flag = MSET_PRELIT;
  b.meshset_flag = MSET_PRELIGHT;
  d.objects = {a, b};
  return d;
}

class FieldGfx : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    InitMatrixSystem();
    heap_ = vq_heap_init(game_alloc(8 << 20), 8 << 20);
    ASSERT_NE(heap_, nullptr);
    gSmallHeap = gCurHeap = heap_;
    InitListAll();  // eye programs of the models
    FrameIndex = 0;
    InitPktSystem(_vq_malloc(2 * 262144), 262144 + 65536, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    // Back to the harness's FIFO and state after the packet system's own.
    GXInit(fifo_mem, kFifoSize);
    setup_2d();
    // Camera at the origin looking down -z: view = world.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) WorldViewMatrix[r][c] = r == c ? 1.0f : 0.0f;
    Mtx44 proj;
    My_MTXPerspective(proj, 60.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    GXSetProjection(proj, GX_PERSPECTIVE);
    ClearScene();
    for (_LIGHT& l : gLight) l = _LIGHT{};
    DrawOption = DOPT_NO_CLIP;
  }
  void TearDown() override {
    SetFog(0, -1.0f, 1.0f, 0.0f, 0.0f);  // fog off again for the tests after this one
    Gfx::TearDown();
  }
  _PS2_MODEL* load(const std::vector<u8>& pack) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
    std::memcpy(p, pack.data(), pack.size());
    return InitModelData(p, u32(pack.size()));
  }
  // Everything recorded, in list order: normal, then translucent.
  void run_lists() {
    PktSetVtxFormats();
    GXSetZMode(1, GX_LEQUAL, 1);
    for (_PRIM_LIST* l : {NormalPrim, TransPrim})
      for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e) GXCallDisplayList(from_addr32<void>(e->addr), e->size);
  }
  _HeapInfo* heap_ = nullptr;
};
}  // namespace

TEST_F(FieldGfx, PrelitFieldModelInFogWithATranslucentOnesPrePass) {
  const u8 grey[4] = {160, 160, 160, 255};
  _PS2_MODEL* back = load(mdl_build(prelit_pair(grey)));
  _PS2_MODEL* front = load(mdl_build(prelit_pair(grey)));
  ASSERT_EQ(back->version, 1);
  ASSERT_EQ(front->version, 1);
  // One warm light from above and in front; the scene ambient.
  const f32 dir[4] = {0.0f, -0.6f, -0.8f, 0.0f}, warm[4] = {1.0f, 0.6f, 0.3f, 1.0f}, amb[4] = {0.1f, 0.1f, 0.2f, 1.0f};
  SetLight(0, LIGHT_DIRECTIONAL, dir);
  SetLightColorF(0, 1, warm);
  SetLightColorF(0, 0, amb);
  PreLightModel(back);
  PreLightModel(front);
  SetFog(0x406080FF, 0.0f, 1.0f, 200.0f, 600.0f);
  // The far model in the fog, the near one translucent over it.
  PushMatrix();
  TranslateXYZ(-40, 10, -450);
  RotateY(6000);
  fld_DrawModel(back, 1, 0);
  PopMatrix();
  PushMatrix();
  TranslateXYZ(-20, -10, -250);
  RotateY(-5000);
  RotateX(3000);
  fld_SetDrawModelAlpha(0.5f);
  fld_DrawModel(front, 1, 0);
  fld_SetDrawModelAlpha(1.0f);
  PopMatrix();
  run_lists();
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 5, 5), 0x000000FFu);  // nothing drawn there
  EXPECT_NE(pixel(p, 380, 290), 0x000000FFu);  // the near prelit box
  EXPECT_NE(pixel(p, 270, 280), 0x000000FFu);  // the near box with written colours
  expect_picture(p, "field_prelit_fog", 0x2b5eb69c8395e8f5ull);
}
