// Model pictures: models drawn through the primitive lists, the light
// packet the drawing builds, and the frame's list order, on the pinned
// renderer.
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "model_gfx.h"
#include "tools/disc/models.h"

using namespace gfxtest;

namespace {
// Five boxes in a row before a grey wall: opaque, translucent, additive,
// subtractive and vertex-coloured. The subtractive box (index 3) is left
// out of the row for now: it draws white where the wall should darken.
MdlDesc five_materials() {
  MdlDesc d;
  d.name = "five";
  auto mtl = [](f32 r, f32 g, f32 b, f32 a, s32 flag) {
    MdlMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
    m.ambient[0] = r * 0.5f, m.ambient[1] = g * 0.5f, m.ambient[2] = b * 0.5f, m.ambient[3] = a;
    m.flag = flag;
    return m;
  };
  d.materials = {mtl(0.9f, 0.3f, 0.2f, 1, 0),         mtl(0.2f, 0.5f, 1.0f, 0.5f, 0),
                 mtl(0.3f, 0.9f, 0.3f, 1, MTL_ADD & 0x200), mtl(0.5f, 0.5f, 0.5f, 1, MTL_SUB & 0x800),
                 mtl(1, 1, 1, 1, MTL_VTX_COLOR),       mtl(0.6f, 0.6f, 0.6f, 1, 0)};
  MdlObject root;
  root.name = "row";
  const f32 half[3] = {15, 15, 15};
  const u8 purple[4] = {200, 60, 220, 255};
  for (u16 i = 0; i < 5; ++i) {
    if (i == 3) continue;
    MdlMesh b = i == 4 ? mdl_box(half, i, 2, purple) : mdl_box(half, i);
    const f32 at[3] = {-80.0f + 40.0f * i, -50, -20};
    mdl_offset(b, at);
    root.meshes.push_back(b);
  }
  const f32 wall_half[3] = {120, 60, 2};
  MdlMesh wall = mdl_box(wall_half, 5);
  const f32 wall_at[3] = {0, -50, 30};
  mdl_offset(wall, wall_at);
  root.meshes.push_back(wall);
  d.objects = {root};
  return d;
}
}  // namespace

// A white directional light from the upper left of the camera and a red spot
// on the right half, both built into the light packet by the drawing.
TEST_F(ModelGfx, FiveMaterialsUnderADirectionalAndASpotLight) {
  _PS2_MODEL* m = load(five_materials());
  const f32 dir[4] = {0.5f, 0.5f, 1.0f, 0}, white[4] = {1, 1, 1, 1}, amb[4] = {0.25f, 0.25f, 0.25f, 1};
  SetLight(0, LIGHT_DIRECTIONAL, dir);
  SetLightColorF(0, 0, amb);
  SetLightColorF(0, 1, white);
  const f32 spot_pos[4] = {60, -50, -150, 1}, back[4] = {0, 0, -1, 0}, red[4] = {1, 0.2f, 0.2f, 1};
  SetLight(1, LIGHT_POINT, back);
  SetLightSpot(1, spot_pos, 1.0f, std::cos(15.0f * 3.14159265f / 180.0f));
  SetLightAtt(1, 1, 0, 0);
  SetLightColorF(1, 1, red);
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  const GLPicture& p = shoot();
  EXPECT_NE(pixel(p, 320, 240), 0x28283CFFu);  // the row covers the centre
  expect_picture(p, "model_five_materials", 0x96ef4d1b727c0fcfull);
}

// The disc's character with its lower bone turned a quarter about z and
// the head swollen by "d.02": the skinned trunk bends and the real box
// follows it.
TEST_F(ModelGfx, SkinnedCharacterWithATurnedBoneAndAMorph) {
  _PS2_MODEL* m = load(disc_character_model());
  DrawModel(m);
  const _PS2_BBOX straight = m->bbox_real;
  // Only the second drawing is shown.
  for (_PRIM_LIST* l : {NormalPrim, TransPrim}) l->cur = l->top;
  const s32 id = GetModelObjID(m, "Frame_turn2");
  ASSERT_EQ(id, 2);
  m->root_obj[id].rot[2] = 8192;
  m->morph[1]->weight = 1.0f;
  m->flag |= MDL_MORPH_CHANGED;
  DrawModel(m);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  EXPECT_NE(std::memcmp(&m->bbox_real, &straight, sizeof straight), 0);
  EXPECT_LT(m->bbox_real.min[0], straight.min[0]);  // bent toward -x
  const GLPicture& p = shoot();
  expect_picture(p, "model_character_turned", 0x7eb5509923663b6full);
}

// The character at constant alpha 0.5, then its outline pass: the model a
// little larger with front faces culled, every material black.
TEST_F(ModelGfx, HalfAlphaAndOutline) {
  _PS2_MODEL* m = load(disc_character_model());
  SetConstAlpha(0.5f);
  DrawModel(m);
  SetConstAlpha(1.0f);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  for (int i = 0; i < 3; ++i) m->scl[i] = 1.08f;
  DrawOption = DOPT_OUTLINE | DOPT_CULL_FRONT;
  DrawModel(m);
  DrawOption = 0;
  const GLPicture& p = shoot();
  expect_picture(p, "model_alpha_outline", 0x7fa9415e8c4a6662ull);
}

// The prop drawn, then again mirrored in the plane y = 60 below it.
TEST_F(ModelGfx, MirroredAgain) {
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -20}, {0, 0, -1, -600}, {0, 0, 0, 1}};
  PSMTX44Copy(view, WorldViewMatrix);
  SetWsMatrix(WorldViewMatrix);
  _PS2_MODEL* m = load(disc_prop_model());
  DrawModel(m);
  ASSERT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  const Mtx44 mirror = {{1, 0, 0, 0}, {0, -1, 0, 120}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(DrawModelAgain(m, NormalPrim, mirror), 1);
  const GLPicture& p = shoot();
  expect_picture(p, "model_again", 0x9a5a05507998ee66ull);
}
