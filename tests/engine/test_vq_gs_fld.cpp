// Field models as recorded: the depth pre-pass, the shared unlit packet and
// prelit drawing; prelighting to the byte and within the mesh.
#include <array>
#include <cstring>
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_lgt.h"
#include "engine/vq_tex.h"
#include "test_vq_gs_draw_fixture.h"
#include "tools/lib/tpl_writer.h"

using namespace mdltest;

namespace {
bool listed(_PRIM_LIST* l, const void* addr, u32 size) {
  for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e)
    if (e->addr == addr32(addr) && e->size == size) return true;
  return false;
}

// Root "a" (prelit colours, 0x2000) and child "b" (prelighting wanted,
// 0x1000), both boxes in vertex format 2.
MdlDesc prelit_boxes() {
  MdlDesc d = two_boxes();
  for (MdlMaterial& m : d.materials) m.flag |= MTL_VTX_COLOR;
  const f32 half[3] = {1, 1, 1};
  d.objects[0].meshes = {mdl_box(half, 0, 2)};
  d.objects[1].meshes = {mdl_box(half, 1, 2), mdl_box(half, 1, 2)};
  d.objects[0].meshset_flag = MSET_PRELIT;
  d.objects[1].meshset_flag = MSET_PRELIGHT;
  return d;
}

// Mesh j of an object's mesh set and its data.
_PS2_MESH* mesh_of(_PS2_OBJ& o, u32 j) {
  u8* p = reinterpret_cast<u8*>(o.meshset.get() + 1);
  for (u32 i = 0; i < j; ++i) p += reinterpret_cast<_PS2_MESH*>(p)->mesh_size;
  return reinterpret_cast<_PS2_MESH*>(p);
}
u8* data_of(_PS2_MESH* m) { return from_addr32<u8>(GH_ALIGN_UP(addr32(m + 1), 32u)); }

// The colour of the first vertex of the first group with normal n.
std::vector<u8> colour_at(_PS2_MESH* m, const f32 n[3]) {
  u8* g = data_of(m);
  const u32 cnt = load_be16(g + 2);
  for (u8* v = g + 4; v < g + 4 + 36 * cnt; v += 36)
    if (load_bef32(v + 12) == n[0] && load_bef32(v + 16) == n[1] && load_bef32(v + 20) == n[2])
      return {v[24], v[25], v[26], v[27]};
  return {};
}

class Field : public Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    DrawOption = 0;
    for (_LIGHT& l : gLight) l = _LIGHT{};
  }
};
}  // namespace

TEST_F(Field, HalfAlphaRecordsEachMeshSetTwiceDepthOnlyFirst) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  fld_SetDrawModelAlpha(0.5f);
  fld_DrawModel(m, 1, 7);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  const Log log = run(NormalPrim);
  EXPECT_EQ(log.draws.size(), 4u);  // two boxes, twice
  std::vector<u32> updates;
  for (const auto& w : log.all(gxs::kColorUpdate)) updates.push_back(w[0]);
  EXPECT_EQ(updates, (std::vector<u32>{0, 0, 1, 1}));
  // The colour pass has the alpha threshold of constant alpha 0.5.
  EXPECT_EQ(log.last(gxs::kAlphaCompare, GX_GREATER)[1], 64u);
  for (_PRIM_ENTRY* e = NormalPrim->top; e < NormalPrim->cur; ++e) EXPECT_EQ(e->z, 7u);
  EXPECT_EQ(Vu1Param.vc[3], 0.5f);
  EXPECT_EQ(DrawOption, 0);
  EXPECT_EQ(gDrawModelZ, 0u);

  InitPacket();
  fld_SetDrawModelAlpha(1.0f);
  fld_DrawModel(m, 1, 7);
  const Log once = run(NormalPrim);
  EXPECT_EQ(once.draws.size(), 2u);
  for (const auto& w : once.all(gxs::kColorUpdate)) EXPECT_EQ(w[0], 1u);
}

TEST_F(Field, PrelitModelsShareOneUnlitPacketOfItsRealSize) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(prelit_boxes())));
  ASSERT_EQ(m->version, 1);
  fld_DrawModel(m, 1, 0);
  ASSERT_NE(g_no_light_pkt, nullptr);
  const void* pkt = g_no_light_pkt;
  const u32 size = g_no_light_pkt_size;
  EXPECT_NE(size, 64u);
  fld_DrawModel(m, 1, 0);
  EXPECT_EQ(g_no_light_pkt, pkt);
  EXPECT_TRUE(listed(TransPrim, pkt, size));
  s32 n = 0;
  for (_PRIM_ENTRY* e = NormalPrim->top; e < NormalPrim->cur; ++e) n += e->addr == addr32(pkt) && e->size == size;
  EXPECT_EQ(n, 2);
  const Log log = run(NormalPrim);
  const std::vector<u32> chan = log.last(gxs::kChanCtrl, GX_COLOR0);
  ASSERT_GE(chan.size(), 4u);
  EXPECT_EQ(chan[1], 0u);           // no lighting
  EXPECT_EQ(chan[2], GX_SRC_VTX);   // ambient from the vertices
  EXPECT_EQ(chan[3], GX_SRC_VTX);   // material from the vertices
  EXPECT_EQ(gLightPacketData == nullptr || !listed(NormalPrim, gLightPacketData, u32(gLightPacketSize)), true);
  // Our choice: the caller's unlit option comes back after the model, so a
  // prelit model leaves the next one lit (docs/graphics.md).
  EXPECT_EQ(DrawOption & DOPT_UNLIT, 0);

  // A lit model after it is lit; flag 0x200000 lights a prelit one.
  InitPacket();
  _PS2_MODEL* lit = InitModelData(load(mdl_build(two_boxes())));
  fld_DrawModel(lit, 1, 0);
  EXPECT_FALSE(listed(NormalPrim, pkt, size));
  EXPECT_TRUE(listed(NormalPrim, gLightPacketData, u32(gLightPacketSize)));
  InitPacket();
  m->flag |= 0x200000;
  fld_DrawModel(m, 1, 0);
  EXPECT_FALSE(listed(NormalPrim, pkt, size));
  // A new frame records the packet again.
  ClearScene();
  EXPECT_EQ(g_no_light_pkt, nullptr);
}

TEST_F(Field, HiddenOrWithoutRoomNothingIsRecorded) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(two_boxes())));
  m->flag |= MDL_HIDE;
  fld_DrawModel(m, 1, 0);
  EXPECT_EQ(count(NormalPrim), 0);
  m->flag &= ~MDL_HIDE;
  SetWorkPkt(WorkPktTop + WorkPktSize);
  fld_DrawModel(m, 1, 0);
  EXPECT_EQ(count(NormalPrim), 0);
}

// One directional light along +z: ambient (0.2, 0.5, 1.0), diffuse 1.
// Material: emission (0.1, 0, 0.25), ambient 0.5, diffuse 0.2; scene
// ambient 0.2. Facing away: emission + 0.5 x 0.2 + 0.5 x light ambient.
TEST_F(Field, PrelitVertexFacingAwayGetsEmissionPlusAmbient) {
  MdlDesc d = prelit_boxes();
  for (MdlMaterial& mt : d.materials) {
    const f32 em[4] = {0.1f, 0.0f, 0.25f, 0.0f}, am[4] = {0.5f, 0.5f, 0.5f, 1.0f}, di[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    std::memcpy(mt.emission, em, sizeof em);
    std::memcpy(mt.ambient, am, sizeof am);
    std::memcpy(mt.diffuse, di, sizeof di);
  }
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  ASSERT_EQ(m->version, 1);
  gLight[0].type = LIGHT_DIRECTIONAL;
  gLight[0].dir[2] = 1.0f;
  gLight[0].ambient = {0.2f, 0.5f, 1.0f, 1.0f};
  gLight[0].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  g_scene_ambient = 0.2f;
  // The second mesh: its group claims more vertices than the mesh holds.
  _PS2_MESH* second = mesh_of(m->root_obj[1], 1);
  store_be16(data_of(second) + 2, 0xFFFF);
  const std::vector<u8> after_second(reinterpret_cast<u8*>(second) + second->mesh_size,
                                     reinterpret_cast<u8*>(second) + second->mesh_size + 64);
  PreLightModel(m);
  _PS2_MESH* lit = mesh_of(m->root_obj[1], 0);
  const f32 away[3] = {0, 0, 1}, toward[3] = {0, 0, -1}, side[3] = {1, 0, 0};
  EXPECT_EQ(colour_at(lit, away), (std::vector<u8>{76, 89, 216, 255}));
  EXPECT_EQ(colour_at(lit, side), (std::vector<u8>{76, 89, 216, 255}));
  EXPECT_EQ(colour_at(lit, toward), (std::vector<u8>{127, 140, 255, 255}));  // + diffuse 0.2
  // Not walked past its end; the root (0x2000) is left as written.
  EXPECT_EQ(data_of(second)[4 + 24], 255);
  EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8*>(second) + second->mesh_size,
                            reinterpret_cast<u8*>(second) + second->mesh_size + 64),
            after_second);
  EXPECT_EQ(colour_at(mesh_of(m->root_obj[0], 0), away), (std::vector<u8>{255, 255, 255, 255}));
}

TEST_F(Field, ZeroNormalTakesNoLight) {
  u8 v[36] = {};
  gLight[0].type = LIGHT_DIRECTIONAL;
  gLight[0].dir[2] = 1.0f;
  gLight[0].ambient = {0.25f, 0.25f, 0.25f, 1.0f};
  gLight[0].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  gLight[1].type = LIGHT_POINT;
  gLight[1].ka = 1.0f;
  gLight[1].dir[1] = 1.0f;
  gLight[1].spot_s = 1.0f;
  gLight[1].spot_c = -1.0f;
  gLight[1].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  g_emission[0] = g_emission[1] = g_emission[2] = 0.0f;
  g_emission[3] = 1.0f;
  UnitCurMatrix();
  PreLightVertex(v, gLight);
  EXPECT_EQ(v[24], 63);  // 255 x 0.25 (ambient of light 0 only)
  EXPECT_EQ(v[27], 255);
}

// A spot light 10 above the vertex, pointing at it: brightness
// 1 / (ka + kb d + kc d^2), clamped to 1, times the spot term and the facing.
TEST_F(Field, SpotLightFadesWithDistance) {
  struct Case {
    f32 x, ka, kb, kc, spot_c;
    int want;
  } cases[] = {
      {0, 1.0f, 0.1f, 0.01f, 0.5f, 85},    // d 10: 1 / 3
      {0, 0.5f, 0.0f, 0.0f, 0.5f, 255},    // 1 / 0.5 clamped to 1
      {10, 1.0f, 0.1f, 0.01f, 0.5f, 20},   // d 14.14: 0.2265 x 0.5 x 0.7071
      {10, 1.0f, 0.1f, 0.01f, 0.8f, 0},    // outside the cone
  };
  for (const Case& c : cases) {
    for (_LIGHT& l : gLight) l.type = 0;
    _LIGHT& l = gLight[1];
    l = _LIGHT{};
    l.type = LIGHT_POINT;
    l.pos[1] = -10.0f;
    l.dir[1] = -1.0f;
    l.ka = c.ka, l.kb = c.kb, l.kc = c.kc;
    l.spot_s = 2.0f;
    l.spot_c = c.spot_c;
    l.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    g_emission[0] = g_emission[1] = g_emission[2] = 0.0f;
    g_emission[3] = 1.0f;
    u8 v[36] = {};
    store_bef32(v, c.x);
    store_bef32(v + 16, -1.0f);  // normal (0, -1, 0), toward the light
    UnitCurMatrix();
    PreLightVertex(v, gLight);
    EXPECT_NEAR(v[24], c.want, 1) << c.x << " " << c.ka << " " << c.spot_c;
  }
}

// Prelighting leaves 0x2000 alone: a clone made after the first model was
// prelit is lit again on its own, under the lights of its turn.
TEST_F(Field, AClonePrelitOnItsOwn) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(prelit_boxes())));
  gLight[0].type = LIGHT_DIRECTIONAL;
  gLight[0].ambient = {0.0f, 0.0f, 0.0f, 1.0f};
  g_scene_ambient = 0.0f;
  PreLightModel(m);
  const f32 away[3] = {0, 0, 1};
  const std::vector<u8> black = {0, 0, 0, 255};
  EXPECT_EQ(colour_at(mesh_of(m->root_obj[1], 0), away), black);
  _PS2_MODEL* c = CreateCloneModel(m, 0x1);
  ASSERT_NE(c, nullptr);
  gLight[0].ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  PreLightModel(c);
  EXPECT_EQ(colour_at(mesh_of(c->root_obj[1], 0), away), (std::vector<u8>{255, 255, 255, 255}));
  EXPECT_EQ(colour_at(mesh_of(m->root_obj[1], 0), away), black);
  // Both draw unlit.
  fld_DrawModel(c, 1, 0);
  EXPECT_TRUE(listed(NormalPrim, g_no_light_pkt, g_no_light_pkt_size));
  DeleteCloneModel(c);
}

// A field model's textures come from its list of image addresses: a missing
// image gives an empty record, a tex_id outside the list no texture, and a
// translucent image a translucent material.
TEST_F(Field, TextureTableFromTheFieldsImageList) {
  MdlDesc d = two_boxes();
  d.materials.push_back(MdlMaterial{});
  d.objects[1].meshes.push_back(mdl_box(std::array<f32, 3>{1, 1, 1}.data(), 2));
  _PS2_MODEL* m = InitModelData(load(mdl_build(d)));
  ASSERT_EQ(m->version, 1);
  m->mtl[1][0].tex_id = 1;
  m->mtl[1][1].tex_id = 5;  // past the list
  m->mtl[1][2].tex_id = 0;
  TplPicture pic{4, 4, std::vector<u8>(64, 0x80)};
  const std::vector<u8> file = tpl_build({TplImage{pic, GX_TF_RGBA8}});
  ASSERT_EQ(file[3] & 0x1, 0x1);  // the writer marks it translucent
  u8* img = load(file);
  u32 images[3] = {0, addr32(img), 0};
  m->texture = images;
  m->ntex = 3;
  m->tex_list = nullptr;
  fld_CreateModelTexture(m);
  ASSERT_NE(m->tex_list, nullptr);
  EXPECT_EQ(m->tex_list->nsize, 3);
  EXPECT_EQ(m->tex_list->ref, 1);
  _PSI_TEX* rec = vq_tex_list_get(m->tex_list, 1);
  EXPECT_EQ(m->mtl[1][0].tex.get(), rec);
  EXPECT_EQ(rec->head.get(), img);
  EXPECT_EQ(m->mtl[1][0].flag & MTL_TRANS, MTL_TRANS);
  EXPECT_EQ(m->mtl[1][1].tex.get(), nullptr);
  EXPECT_EQ(m->mtl[1][2].tex.get(), vq_tex_list_get(m->tex_list, 0));
  EXPECT_EQ(vq_tex_list_get(m->tex_list, 0)->data.get(), nullptr);
  EXPECT_EQ(m->flag & MDL_HAS_TRANS, MDL_HAS_TRANS);
  // A table already there is kept.
  _TEX_LIST* list = m->tex_list;
  fld_CreateModelTexture(m);
  EXPECT_EQ(m->tex_list, list);
}
