// A model drawn as a 2D overlay: the record it starts with, the placement
// for a screen position, everything the drawing changes put back, and the
// disc's character drawn twice as overlays over a field prop, held to an
// exact hash.
#include <cstring>
#include "engine/vq_mot.h"
#include "engine/vq_prim.h"
#include "tests/gfx/model_gfx.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/lib/mot_writer.h"
#include "ui/n_easy.h"

using namespace gfxtest;

namespace {
class EasyObj : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    character = load(disc_character_model());
  }
  // The disc's walk as loaded bytes, not yet prepared.
  static void* walk() {
    const std::vector<u8> b = mot_build(disc_walk_motion());
    void* p = _vq_malloc(u32(b.size()));
    std::memcpy(p, b.data(), b.size());
    return p;
  }
  static constexpr u32 kGround = 0x28283CFF;  // the clear colour
  static s32 entries(const _PRIM_LIST* l) { return s32(l->cur - l->top); }
  _PS2_MODEL* character = nullptr;
};
}  // namespace

// Made as the record says: frame, scroll 0, alpha 1, flags 0x21, the model
// back at the origin; bit 0 of opt draws a clone; motion bytes that cannot
// be prepared leave the object without motion.
TEST_F(EasyObj, TheRecordAsMade) {
  struct Case {
    s32 opt;
    bool motion, damaged, clone;
  };
  const Case cases[] = {{0, false, false, false}, {1, false, false, true}, {1, true, false, true}, {0, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opt " << c.opt << " motion " << c.motion << " damaged " << c.damaged);
    character->pos[0] = 40, character->pos[1] = -7, character->pos[2] = 3, character->pos[3] = 0.5f;
    void* mot = nullptr;
    if (c.motion) {
      mot = walk();
      if (c.damaged) std::memset(mot, 0xA5, 48);
    }
    _N_OBJ* o = n_init_obj(character, mot, c.opt);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->_mdl, character);
    EXPECT_EQ(o->mdl != character, c.clone);
    EXPECT_EQ((o->mdl->flag & MDL_CLONE) != 0, c.clone);
    EXPECT_EQ(o->mot != nullptr, c.motion && !c.damaged);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o->mdl->pos[i], 0.0f) << i;
    EXPECT_EQ(o->mdl->pos[3], 1.0f);
    EXPECT_EQ(o->f, 0.0f);
    EXPECT_EQ(o->u, 0.0f);
    EXPECT_EQ(o->v, 0.0f);
    EXPECT_EQ(o->alpha, 1.0f);
    EXPECT_EQ(o->flg, 0x21u);
    if (c.clone) n_dest_obj(o);  // the handed-in model stays for the next case
  }
  EXPECT_EQ(n_init_obj(nullptr, nullptr, 1), nullptr);
  n_dest_obj(nullptr);
}

// Screen (x, y) to ((x - 320) x 0.00273, (y - 240) x 0.00304, 2.0).
TEST_F(EasyObj, PlacementForAScreenPosition) {
  const struct {
    f32 x, y, want[3];
  } cases[] = {{320, 240, {0, 0, 2}}, {0, 0, {-0.8736f, -0.7296f, 2}}, {640, 480, {0.8736f, 0.7296f, 2}},
               {420, 140, {0.273f, -0.304f, 2}}};
  for (const auto& c : cases) {
    f32 p[3];
    n_obj_2d_place(p, c.x, c.y);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p[i], c.want[i]) << c.x << ", " << c.y << " [" << i << "]";
  }
}

// The drawing goes into Window3dPrim only and puts back the lists, the
// camera's matrices, the lights, the scroll and the depth key.
TEST_F(EasyObj, DrawingPutsEverythingBack) {
  _N_OBJ* o = n_init_obj(character, walk(), 1);
  o->flg |= N_OBJ_LIGHTS | N_OBJ_SCROLL;
  o->u = 0.25f, o->alpha = 0.5f;
  SetUVScroll(0.5f, 0.75f);
  gDrawModelZ = 77;
  _PRIM_LIST* const lists[] = {NormalPrim, TransPrim, TransPrim2, TransPrim3, TransPrim4, FloorPrim, FloorTransPrim};
  s32 before[7];
  for (int i = 0; i < 7; ++i) before[i] = entries(lists[i]);
  Mtx44 screen, clip, view, world_clip;
  std::memcpy(screen, ViewScreenMatrix, sizeof screen);
  std::memcpy(clip, ViewClipMatrix, sizeof clip);
  std::memcpy(view, WorldViewMatrix, sizeof view);
  std::memcpy(world_clip, WorldClipMatrix, sizeof world_clip);
  _LIGHT lights[kLightMax];
  std::memcpy(lights, gLight, sizeof lights);
  const u32 uv[2] = {UV_Scroll[0], UV_Scroll[1]};
  const s32 window = entries(Window3dPrim);

  const f32 at[2] = {320, 300};
  n_draw_obj_2d(o, at);

  EXPECT_GT(entries(Window3dPrim), window + 10);
  _PRIM_LIST* const now[] = {NormalPrim, TransPrim, TransPrim2, TransPrim3, TransPrim4, FloorPrim, FloorTransPrim};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(now[i], lists[i]) << i;
    EXPECT_EQ(entries(lists[i]), before[i]) << i;
  }
  EXPECT_EQ(std::memcmp(screen, ViewScreenMatrix, sizeof screen), 0);
  EXPECT_EQ(std::memcmp(clip, ViewClipMatrix, sizeof clip), 0);
  EXPECT_EQ(std::memcmp(view, WorldViewMatrix, sizeof view), 0);
  EXPECT_EQ(std::memcmp(world_clip, WorldClipMatrix, sizeof world_clip), 0);
  EXPECT_EQ(std::memcmp(lights, gLight, sizeof lights), 0);
  EXPECT_EQ(UV_Scroll[0], uv[0]);
  EXPECT_EQ(UV_Scroll[1], uv[1]);
  EXPECT_EQ(gDrawModelZ, 77u);
  EXPECT_EQ(DrawStack, 0);
  n_dest_obj(o);
}

// Over the field's prop (drawn by the camera 600 units before it): on the
// left the character in the overlay's own lights at frame 12.5 of its
// walk, in the middle the bare model under the field's light, on the right
// the same at half alpha, its body and outline letting the background
// through. A second prop drawn after the overlays stands where the camera
// puts it.
TEST_F(EasyObj, ThreeOverlaysOverTheField) {
  _PS2_MODEL* prop = drawn_prop();
  prop->pos[0] = -60;
  _N_OBJ* o[3];
  const f32 at[3][2] = {{140, 420}, {320, 420}, {500, 420}};
  for (int i = 0; i < 3; ++i) {
    o[i] = n_init_obj(character, i == 0 ? walk() : nullptr, 1);
    for (int k = 0; k < 3; ++k) o[i]->mdl->scl[k] = 0.004f;
  }
  o[0]->flg |= N_OBJ_LIGHTS;
  o[0]->f = 12.5f;
  o[2]->alpha = 0.5f;
  for (int i = 0; i < 3; ++i) n_draw_obj_2d(o[i], at[i]);
  _PS2_MODEL* again = load(disc_prop_model());
  again->pos[0] = 80;
  DrawModel(again);
  const GLPicture& p = shoot();
  // Across the trunks, the first pixel off the ground is the outline's:
  // the outline pass draws any colour given to it in black.
  for (u32 x0 : {80u, 260u}) {
    u32 x = x0;
    while (x < x0 + 60 && pixel(p, x, 350) == kGround) ++x;
    EXPECT_EQ(pixel(p, x, 350), 0x000000FFu) << x0 << " -> " << x;
    EXPECT_NE(pixel(p, x + 1, 350), 0x000000FFu) << x0 << " -> " << x;
  }
  expect_picture(p, "easy_obj_overlays", 0xfc5aaab37e9294c4ull);
  for (_N_OBJ* x : o) n_dest_obj(x);
}
