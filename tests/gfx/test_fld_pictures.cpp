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
#include "engine/vq_fld.h"
#include "gfx_harness.h"
#include "tools/lib/map_writer.h"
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
  mdl_reverse_winding(d);  // as a field model is written
  return d;
}

// The six sides of a box of half size 40, each drawn unlit in its own
// colour: +x red, -x green, +y blue, -y yellow, +z cyan, -z magenta.
constexpr u32 kSideColour[3][2] = {{0x00FF00FFu, 0xFF0000FFu}, {0xFFFF00FFu, 0x0000FFFFu}, {0xFF00FFFFu, 0x00FFFFFFu}};
MdlMesh coloured_box() {
  MdlMesh m;
  m.vtx_format = 2;
  const f32 half[3] = {40, 40, 40};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const u32 c = kSideColour[axis][side];
      const u8 rgba[4] = {u8(c >> 24), u8(c >> 16), u8(c >> 8), 255};
      mdl_box_side(m, half, axis, side ? 1 : -1, rgba);
    }
  return m;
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
  expect_picture(p, "field_prelit_fog", 0x69ecbab1777509a1ull);
}

// A box written into a field image and drawn by the field's model drawing,
// which culls front faces: seen from outside at four angles, each side
// turned toward the eye covers the middle of the picture, never the inside
// of the side behind it.
TEST_F(FieldGfx, AFieldBoxSeenFromOutsideShowsItsOuterSides) {
  MapDesc d;
  d.name = "box";
  MapModel box;
  box.name = "box";
  box.mdl.objects.resize(1);
  box.mdl.objects[0].name = "body";
  box.mdl.objects[0].meshes = {coloured_box()};
  box.mdl.objects[0].meshset_flag = MSET_PRELIT;
  MdlMaterial mt;
  mt.flag = MTL_VTX_COLOR;
  box.mdl.materials = {mt};
  d.models = {box};
  d.parts = {MapPart{}};
  const std::vector<u8> image = map_build(d);
  auto* img = static_cast<u8*>(_vq_malloc(u32(image.size())));
  ASSERT_NE(img, nullptr);
  std::memcpy(img, image.data(), image.size());
  _FLD_ENV* fld = fld_init2(reinterpret_cast<_FLD_HDR*>(img), 1);
  ASSERT_NE(fld, nullptr);
  _PS2_MODEL* m = fld->map->obj[0].model;
  ASSERT_NE(m, nullptr);
  const u64 want[4] = {0x9bb3b5bb092e51ddull, 0x303fe31b6262d220ull, 0xfd0fcca13dc7a833ull,
                       0x77868e6108c740daull};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    for (_PRIM_LIST* l : {NormalPrim, TransPrim}) l->cur = l->top;
    PushMatrix();
    TranslateXYZ(0, 0, -300);
    RotateX(2500);
    RotateY(k * 16384 + 5461);
    // The side whose normal points most toward the eye (+z in view space)
    // is the one in the middle of the picture.
    Mtx44 cur;
    GetCurMatrix(cur);
    int near_axis = 0, near_side = 0;
    f32 best = -2.0f;
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side)
        if (const f32 z = cur[2][axis] * (side ? 1.0f : -1.0f); z > best) best = z, near_axis = axis, near_side = side;
    fld_DrawModel(m, 1, 0);
    PopMatrix();
    run_lists();
    const GLPicture& p = finish();
    EXPECT_EQ(pixel(p, 320, 240), kSideColour[near_axis][near_side]);
    EXPECT_EQ(pixel(p, 5, 5), 0x000000FFu);  // nothing drawn around the box
    expect_picture(p, ("field_box_outside_" + std::to_string(k)).c_str(), want[k]);
  }
  fld_term(fld);
}

// The eye inside a box drawn with culling off sees the inside of every
// side: the far side ahead, the four around it at the picture's edges.
TEST_F(FieldGfx, ABoxSeenFromInsideWithCullingOff) {
  const MdlMesh box = coloured_box();
  Mtx44 proj;
  My_MTXPerspective(proj, 100.0f, 640.0f / 480.0f, 1.0f, 200.0f);
  GXSetProjection(proj, GX_PERSPECTIVE);
  GXSetCullMode(GX_CULL_NONE);
  GXSetZMode(1, GX_LEQUAL, 1);
  GXClearVtxDesc();
  GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
  GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
  GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  GXBegin(GX_TRIANGLES, GX_VTXFMT0, u16(box.verts.size()));
  for (const MdlVertex& v : box.verts) {
    GXPosition3f32(v.pos[0], v.pos[1], v.pos[2]);
    GXColor4u8(v.rgba[0], v.rgba[1], v.rgba[2], v.rgba[3]);
  }
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 320, 240), kSideColour[2][0]);  // the far side, -z
  EXPECT_EQ(pixel(p, 5, 240), kSideColour[0][0]);    // -x on the left
  EXPECT_EQ(pixel(p, 634, 240), kSideColour[0][1]);  // +x on the right
  EXPECT_EQ(pixel(p, 320, 5), kSideColour[1][1]);    // +y at the top (view y is up)
  EXPECT_EQ(pixel(p, 320, 474), kSideColour[1][0]);  // -y at the bottom
  expect_picture(p, "field_box_inside", 0x7a56aa0e44cf3076ull);
}
