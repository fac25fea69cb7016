// Model pictures: models drawn through the primitive lists, the light
// packet the drawing builds, and the frame's list order, on the pinned
// renderer; the disc's character posed by its motions, its head turned and
// its eyes closed.
#include "engine/s_system.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mot.h"
#include "model_gfx.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"

using namespace gfxtest;

namespace {
// Five boxes in a row before a grey wall: opaque, translucent, additive,
// subtractive and vertex-coloured.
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
  // The subtractive box darkens the wall behind it in every colour channel
  // (the frame buffer's alpha, which the subtraction empties, is no part of
  // the shown picture).
  const u32 wall = pixel(p, 360, 240), sub = pixel(p, 400, 240);
  for (int sh : {24, 16, 8}) EXPECT_LT((sub >> sh) & 255, ((wall >> sh) & 255) / 2) << sh;
  expect_picture(p, "model_five_materials", 0x14b8cfa748490b63ull);
}

// The disc's character with its lower bone turned a quarter about z and
// the head swollen by "d.02": the skinned trunk bends, the head turns with
// the bone, and the real box follows them.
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
  // The head on the turned bone swings out toward +x and down from the
  // top; the trunk bends toward -x, inside the flat glow's width.
  EXPECT_GT(m->bbox_real.max[0], straight.max[0] + 30.0f);
  EXPECT_GT(m->bbox_real.min[1], straight.min[1] + 10.0f);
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
  _PS2_MODEL* m = drawn_prop();
  ASSERT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  const Mtx44 mirror = {{1, 0, 0, 0}, {0, -1, 0, 120}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(DrawModelAgain(m, NormalPrim, mirror), 1);
  const GLPicture& p = shoot();
  expect_picture(p, "model_again", 0xe0398918b388ea97ull);
}

// The prop drawn, its silhouette (vertex-coloured crate and plain post)
// or-ed into red beside it, and a second prop after it: the normal lists,
// issued after the shadow's, still draw.
TEST_F(ModelGfx, ShadowOrIntoRedThenANormalModel) {
  _PS2_MODEL* m = drawn_prop();
  ASSERT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  const Mtx44 beside = {{1, 0, 0, 150}, {0, 1, 0, 0}, {0, 0, 1, 100}, {0, 0, 0, 1}};
  EXPECT_EQ(DrawShadowModel(m, beside, 100), 1);
  _PS2_MODEL* n = load(disc_prop_model());
  n->pos[0] = -150;
  DrawModel(n);
  ASSERT_EQ(n->flag & MDL_NOT_DRAWN, 0);
  const GLPicture& p = shoot();
  EXPECT_EQ(pixel(p, 450, 240), 0xE8283CFFu);  // 200 or-ed into the background's red 40
  EXPECT_NE(pixel(p, 150, 240), 0x28283CFFu);  // the second prop
  EXPECT_NE(pixel(p, 300, 240), 0x28283CFFu);  // the first
  expect_picture(p, "model_shadow", 0x9781fffcf0a2f213ull);
}

// ---- Motions, head turns and eyes on the disc's character ----
namespace {
_PS2_MOTION* load_motion(const MotDesc& d) {
  const std::vector<u8> b = mot_build(d);
  auto* p = static_cast<_PS2_MOTION*>(_vq_malloc(u32(b.size())));
  std::memcpy(p, b.data(), b.size());
  _PS2_MOTION* m = InitMotionData(p);
  EXPECT_TRUE(motion_prepared(m));
  return m;
}
}  // namespace

// The walk at its first frame and half way (12.5: keys 12 and 13 blended;
// plain playback applies no visibility, so the glow stays).
TEST_F(ModelGfx, WalkAtFrameZero) {
  _PS2_MODEL* m = load(disc_character_model());
  DrawMotion(m, load_motion(disc_walk_motion()), 0);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  expect_picture(shoot(), "motion_walk_0", 0xf0d045523b7cc54dull);
}

TEST_F(ModelGfx, WalkAtFrameTwelveAndAHalf) {
  _PS2_MODEL* m = load(disc_character_model());
  DrawMotion(m, load_motion(disc_walk_motion()), 12.5f);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  expect_picture(shoot(), "motion_walk_12_5", 0xdba104996b137250ull);
}

// Half way from the walk at frame 6 to the idle at frame 12.
TEST_F(ModelGfx, WalkBlendedHalfWayIntoTheIdle) {
  _PS2_MODEL* m = load(disc_character_model());
  DrawMotionLink(m, load_motion(disc_walk_motion()), load_motion(disc_idle_motion()), 6, 12, 0.5f);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  expect_picture(shoot(), "motion_link_half", 0x1f09fb1ae8e7f7ecull);
}

// Standing idle with the head turned 30 degrees and the eyes closed. The
// turn nodes of this rig take the yaw (their third member) about the depth
// axis: head and upper body lean to the side, 5/8 and 3/8 of the turn.
TEST_F(ModelGfx, HeadTurnedThirtyDegreesWithEyesClosed) {
  _PS2_MODEL* m = load(disc_character_model());
  head_rotate2(m, 1, 0, 30, 0);
  ExecPrgList(&gSystemGrp[PRG_HEAD]);
  set_eye_anime(m, 2);
  ExecPrgList(&gSystemGrp[PRG_EYE]);
  DrawMotion(m, load_motion(disc_idle_motion()), 0);
  EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  expect_picture(shoot(), "motion_head_eyes", 0xfa36f3f205fb831dull);
}
