// Model drawing as recorded: the entries of the primitive lists, material
// packets shared and resent, the alpha threshold, skinned meshes, and models
// that are not drawn.
#include "engine/vq_gs.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "test_vq_gs_draw_fixture.h"
#include "tools/disc/models.h"

using namespace mdltest;
using gxrec::Log;

namespace {
// One object, four meshes: material 0, 0, 1 (translucent), 0.
MdlDesc four_meshes() {
  MdlDesc d = two_boxes();
  d.materials[1].ambient[3] = 0.5f;
  const f32 half[3] = {1, 1, 1};
  d.objects.resize(1);
  d.objects[0].meshes = {mdl_box(half, 0), mdl_box(half, 0), mdl_box(half, 1), mdl_box(half, 0)};
  return d;
}

// Moves each mesh set of m to 16 bytes past a 32-byte boundary, as a stream
// may place it; each mesh's display list again starts at the first 32-byte
// boundary behind the mesh's head.
void skew_mesh_sets(_PS2_MODEL* m) {
  for (u32 i = 0; i < m->nobj; ++i) {
    _PS2_OBJ& o = m->root_obj[i];
    if (!(o.flag & OBJ_MESHSET) || !o.meshset) continue;
    const _PS2_MESHSET* from = o.meshset;
    auto* block = static_cast<u8*>(_vq_malloc(u32(from->size) + 32 * from->nmesh + 64));
    u8* const at = from_addr32<u8>(GH_ALIGN_UP(addr32(block), 32u) + 16);
    std::memcpy(at, from, sizeof *from);
    const u8* p = reinterpret_cast<const u8*>(from + 1);
    u8* q = at + sizeof *from;
    for (u32 j = 0; j < from->nmesh; ++j) {
      const auto* mesh = reinterpret_cast<const _PS2_MESH*>(p);
      const u8* data = from_addr32<const u8>(GH_ALIGN_UP(addr32(p + sizeof *mesh), 32u));
      u8* to = from_addr32<u8>(GH_ALIGN_UP(addr32(q + sizeof *mesh), 32u));
      const size_t len = size_t(p + mesh->mesh_size - data);
      std::memcpy(q, p, sizeof *mesh);
      std::memcpy(to, data, len);
      reinterpret_cast<_PS2_MESH*>(q)->mesh_size = s32(to + len - q);
      p += mesh->mesh_size;
      q = to + len;
    }
    reinterpret_cast<_PS2_MESHSET*>(at)->size = s32(q - at);
    o.meshset = reinterpret_cast<_PS2_MESHSET*>(at);
  }
}
}  // namespace

// A clone with its own mesh sets draws what its source draws, wherever the
// source's sets lie within 32 bytes.
TEST_F(Draw, ACloneOwningItsMeshSetsDrawsWhatItsSourceDraws) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  skew_mesh_sets(m);
  DrawModel(m);
  const Log source = run(NormalPrim);
  ASSERT_EQ(source.draws.size(), 2u);
  _PS2_MODEL* c = CreateCloneModel(m, 0x1);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->root_obj[1].meshset.get(), m->root_obj[1].meshset.get());
  NormalPrim->cur = NormalPrim->top;
  DrawModel(c);
  EXPECT_EQ(run(NormalPrim).draws, source.draws);
  DeleteCloneModel(c);
}

TEST_F(Draw, OpaqueMeshesShareAMaterialPacketUntilATranslucentOne) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(four_meshes())));
  ASSERT_EQ(m->version, 1);
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  // Normal: light, mesh set, material 0, mesh, mesh, material 0 again, mesh.
  EXPECT_EQ(count(NormalPrim), 7);
  // Translucent: light, mesh set again, material 1, mesh.
  EXPECT_EQ(count(TransPrim), 4);
  EXPECT_EQ(TransPrim->top[1].addr, NormalPrim->top[1].addr);
  EXPECT_EQ(NormalPrim->top[2].size, NormalPrim->top[5].size);
  const Log normal = run(NormalPrim);
  EXPECT_EQ(normal.draws.size(), 3u);
  EXPECT_EQ(run(TransPrim).draws.size(), 1u);
  // The stored display lists of the meshes.
  const _PS2_DMA* dma = m->root_obj[0].dma_data;
  EXPECT_EQ(dma[0].addr.raw, NormalPrim->top[3].addr);
  EXPECT_EQ(dma[2].addr.raw, TransPrim->top[3].addr);
  EXPECT_EQ(m->draw_frame, FrameCount2);
}

TEST_F(Draw, ConstantAlphaHalfGivesAlphaThreshold64) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  SetConstAlpha(0.5f);
  DrawModel(m);
  const Log log = run(NormalPrim);
  const std::vector<u32> ac = log.last(gxs::kAlphaCompare, GX_GREATER);
  ASSERT_EQ(ac.size(), 5u);
  EXPECT_EQ(ac[1], 64u);
  EXPECT_EQ(DrawOption & DOPT_PER_MODEL, 0);  // cleared after the model
  SetConstAlpha(1.0f);
  DrawModel(m);
  EXPECT_EQ(run(NormalPrim).last(gxs::kAlphaCompare, GX_GREATER)[1], 128u);
}

// The constant colour tints the material colour of a lit material (its
// red, green and blue; its alpha is the material alpha's factor), and the
// ambient register is left to the lights: (0.5, 0.25, 1) over a diffuse of
// 1 gives trunc(256 x c) clamped, 128, 64, 255.
TEST_F(Draw, ConstantColourTintsTheMaterialColour) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  DrawModel(m);
  const u32 amb = run(NormalPrim).last(gxs::kChanAmb, GX_COLOR0A0).at(1);
  NormalPrim->cur = NormalPrim->top;
  SetConstColor(0.5f, 0.25f, 1.0f, 1.0f);
  DrawModel(m);
  const Log log = run(NormalPrim);
  EXPECT_EQ(log.last(gxs::kChanMat, GX_COLOR0A0).at(1), 0x8040FFFFu);
  EXPECT_EQ(log.last(gxs::kChanAmb, GX_COLOR0A0).at(1), amb);
  SetConstColor(1.0f, 1.0f, 1.0f, 1.0f);
}

TEST_F(Draw, TheSkinnedCharacterDrawsAndItsDrawnBoxFollowsTheBones) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_character_model())));
  ASSERT_EQ(m->version, 1);
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  run(NormalPrim);
  run(TransPrim);
  // At rest the skinned trunk spans y 0 .. -100 in model space; the rigid
  // objects drawn with it widen the box: the head (radius 20 at -120) to
  // -140, the flat glow box (40 by 2) to 40 across and 2 below the feet.
  EXPECT_NEAR(m->bbox_real.max[1], 2.0f, 1e-3f);
  EXPECT_NEAR(m->bbox_real.min[1], -140.0f, 1e-3f);
  EXPECT_NEAR(m->bbox_real.max[0], 40.0f, 1e-3f);
  // A quarter turn of the upper bone about z (its pivot 50 up) swings the
  // top of the trunk out sideways by 50.
  m->root_obj[2].rot[2] = 16384;
  DrawModel(m);
  EXPECT_GT(std::max(m->bbox_real.max[0], -m->bbox_real.min[0]), 45.0f);
  EXPECT_GT(m->bbox_real.min[1], -90.0f);  // the top no longer at -100
}

TEST_F(Draw, HiddenOrWithoutRoomNothingIsRecorded) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  m->flag |= MDL_HIDE;
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, MDL_NOT_DRAWN);
  EXPECT_EQ(count(NormalPrim), 0);
  m->flag &= ~MDL_HIDE;
  SetWorkPkt(WorkPktTop + WorkPktSize);  // no room left
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, MDL_NOT_DRAWN);
  EXPECT_EQ(count(NormalPrim), 0);
}

// A second drawing needs this frame's lists: after a culled drawing, or a
// drawing of an earlier frame, nothing is recorded.
TEST_F(Draw, DrawingAgainOnlyFromThisFramesLists) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  _PRIM_LIST* mirror = TransPrim2;
  DrawOption = 0;
  m->pos[0] = 50;  // outside the view
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, MDL_NOT_DRAWN);
  EXPECT_EQ(DrawModelAgain(m, mirror, kIdentity), 0);
  EXPECT_EQ(DrawShadowModel(m, kIdentity, 100), 0);
  EXPECT_EQ(count(mirror), 0);
  EXPECT_EQ(count(FloorTransPrim), 0);
  m->pos[0] = 0;
  DrawModel(m);
  ++FrameCount2;
  EXPECT_EQ(DrawModelAgain(m, mirror, kIdentity), 0);
  --FrameCount2;
  const s32 normal = count(NormalPrim);
  EXPECT_EQ(DrawModelAgain(m, mirror, kIdentity), 1);
  // Light, then per object its matrices, its material and its stored list.
  EXPECT_EQ(count(mirror), 1 + 2 * 3);
  EXPECT_EQ(mirror->top[3].addr, m->root_obj[0].dma_data[0].addr.raw);
  EXPECT_EQ(count(NormalPrim), normal);  // the model lists are left alone
  run(mirror);
}

// The shadow of the prop, whose crate has vertex colours and whose post has
// none: every mesh list parses under its own vertex description, and the
// end packet leaves the description without colour.
TEST_F(Draw, ShadowMeshesParseUnderTheirVertexDescription) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_prop_model())));
  DrawModel(m);
  ASSERT_EQ(DrawShadowModel(m, kIdentity, 100), 1);
  const Log log = run(FloorTransPrim);
  EXPECT_EQ(log.draws, (std::vector<u32>{36, 144}));
  bool colour = false;  // the description in force at the end
  for (const auto& c : log.cmds) {
    if (c.cmd == gxs::kVtxDescClear) colour = false;
    if (c.cmd == gxs::kVtxDesc && c.w[0] == GX_VA_CLR0) colour = c.w[1] != GX_NONE;
  }
  EXPECT_FALSE(colour);
}

// The shadow's strength or-ed into red: twice the alpha (at most 255),
// faded by the fog, also one that ends before it starts; a fog ending where
// it starts (no span to divide by) is our choice of a step at its start.
TEST_F(Draw, ShadowStrengthAndFog) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  m->pos[2] = -10;  // 10 units in front of the camera
  auto red = [&](s32 alpha) -> s32 {
    FloorTransPrim->cur = FloorTransPrim->top;
    DrawModel(m);
    EXPECT_EQ(DrawShadowModel(m, kIdentity, alpha), 1);
    if (count(FloorTransPrim) == 0) return 0;
    const std::vector<std::vector<u32>> regs = run(FloorTransPrim).all(gxs::kTevColor);
    EXPECT_EQ(regs.size(), 2u);
    EXPECT_EQ(regs.back()[1] >> 24, 0u);  // the end packet takes red back to 0
    return s32(regs.front()[1] >> 24);
  };
  g_gxfog.type = 0;
  EXPECT_EQ(red(100), 200);
  EXPECT_EQ(red(200), 255);
  g_gxfog.type = 2;
  g_gxfog.startz = 5;
  g_gxfog.endz = 15;
  EXPECT_EQ(red(100), 100);  // halfway into the fog
  g_gxfog.startz = g_gxfog.endz = 20;
  EXPECT_EQ(red(100), 200);  // before the step
  g_gxfog.startz = g_gxfog.endz = 5;
  EXPECT_EQ(red(100), 0);  // behind it: nothing recorded
  g_gxfog.startz = 12;
  g_gxfog.endz = 3;
  EXPECT_EQ(red(100), 155);  // 200 x (1 - (10 - 12) / (3 - 12)), truncated
  g_gxfog.type = 0;
}

// Material packets by flags: a subtractive material without a texture puts
// its premultiplying stage at 1; unlit sets only the alpha registers; the
// outline pass replaces every material by opaque black.
TEST_F(Draw, MaterialPacketsByFlags) {
  MdlDesc d = two_boxes();
  d.materials[0].flag = 0x800;  // subtractive (so translucent), no texture
  d.materials[0].ambient[3] = 0.75f;
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  DrawModel(m);
  Log log = run(TransPrim);
  bool stage1 = false;
  for (const auto& w : log.all(gxs::kTevColorIn))
    if (w[0] == 1u) stage1 = w[2] == GX_CC_CPREV && w[3] == GX_CC_APREV;
  EXPECT_TRUE(stage1);
  EXPECT_EQ(log.last(gxs::kNumTevStages, 2).size(), 1u);
  EXPECT_EQ(log.last(gxs::kBlendMode, GX_BM_SUBTRACT).size(), 4u);

  TransPrim->cur = TransPrim->top;
  DrawOption = DOPT_NO_CLIP | DOPT_UNLIT;
  DrawModel(m);
  log = run(TransPrim);
  // Alpha channel only: trunc(255 x 0.75) = 191.
  const std::vector<u32> amb = log.last(gxs::kChanAmb, GX_ALPHA0);
  ASSERT_EQ(amb.size(), 2u);
  EXPECT_EQ(amb[1] & 0xFF, 191u);
  EXPECT_TRUE(log.last(gxs::kChanAmb, GX_COLOR0A0).empty());
  EXPECT_EQ(DrawOption, DOPT_NO_CLIP | DOPT_UNLIT);

  // The outline packet of the opaque box: light, set a, set b, material, mesh.
  NormalPrim->cur = NormalPrim->top;
  DrawOption = DOPT_NO_CLIP | DOPT_OUTLINE;
  DrawModel(m);
  ASSERT_EQ(count(NormalPrim), 5);
  Log outline;
  gxs::VtxState vs;
  ASSERT_TRUE(gxs::run(from_addr32<const u8>(NormalPrim->top[3].addr), NormalPrim->top[3].size, &outline, vs));
  EXPECT_EQ(outline.last(gxs::kTevColor, GX_TEVREG0).at(1), 0x000000FFu);
  EXPECT_EQ(outline.last(gxs::kZMode, 1).at(1), u32(GX_LESS));
  EXPECT_TRUE(outline.all(gxs::kChanAmb).empty());
}

// A morph reference may write a position over the count of a skinned vertex
// group after set-up checked it: skinning stops at a group that would pass
// its mesh, and reads nothing past it.
TEST_F(Draw, ASkinnedGroupCountWrittenPastItsMeshStopsTheSkinning) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_character_model())));
  ASSERT_EQ(m->version, 1);
  _PS2_OBJ* body = m->root_obj + 3;
  auto* mesh = reinterpret_cast<_PS2_MESH*>(body->meshset.get() + 1);
  ASSERT_GT(mesh->nweight, 0);
  u8* data = from_addr32<u8>(GH_ALIGN_UP(addr32(mesh) + 48, 32u));
  const u8* end = reinterpret_cast<const u8*>(mesh) + mesh->mesh_size;
  const u32 stride = 28 + 4 * u32(mesh->nweight);
  // The last group of the mesh gets 100 vertices more than it holds.
  u8* last = data;
  u32 kept = 0;  // bytes the groups before it give
  for (u8* g = data; g + 4 <= end; g += 4 + u64(load_be16(g + 2)) * stride) {
    if (g != data) kept += 4 + load_be16(last + 2) * 28;
    last = g;
  }
  store_be16(last + 2, u16(load_be16(last + 2) + 100));
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  EXPECT_EQ(body->dma_data.get()[0].size, GH_ALIGN_UP(kept, 32u));
}

// A damage morph alone, with no morph weights changed by a motion, is
// applied when the model is drawn, frame after frame.
TEST_F(Draw, ADamageMorphAloneIsAppliedWhenDrawn) {
  MdlDesc d = two_boxes();
  const f32 to[3] = {4.5f, -3.25f, 7.0f};
  d.morphs = {MdlMorph{"d.01", 0, 0, {MdlMorphVertex{0, 0, 0, {to[0], to[1], to[2]}, {0, 1, 0}}}}};
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  ASSERT_EQ(m->nmorph_ref, 1);
  SetDamageModel(m, 1);
  ASSERT_EQ(m->flag & (MDL_DAMAGE | MDL_MORPH_CHANGED), MDL_DAMAGE);
  _PS2_MORPH_REF* r = m->morph_ref;
  for (int frame = 0; frame < 2; ++frame) {
    DrawModel(m);
    for (u32 k = 0; k < r->nref; ++k)
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(load_bef32(morph_ref_targets(r)[k] + 4 * i), to[i]) << frame << "," << k << "," << i;
  }
}
