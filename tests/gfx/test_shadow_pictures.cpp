// Shadows on the floor, whole frames: floors written by the attribute-map
// writer (the same triangles drawn as the floor model, into the floor list),
// boxes drawn above them and the frame's shadow pass, looked at from 45
// degrees above.
#include <cmath>
#include <vector>
#include "engine/vq_sdw.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/obj.h"
#include "model_gfx.h"
#include "tools/lib/atb_writer.h"

using namespace gfxtest;

namespace {
constexpr f32 kC = 0.70710678f;

AtbTriSrc tri(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, f32 x2, f32 y2, f32 z2, u16 id) {
  return AtbTriSrc{{{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}}, id};
}
// The square [x0, x1] x [z0, z1], its corners at heights y(x).
void square(AtbSource& s, f32 x0, f32 z0, f32 x1, f32 z1, f32 y0, f32 y1, u16 id) {
  s.floor.push_back(tri(x0, y0, z0, x1, y1, z0, x1, y1, z1, id));
  s.floor.push_back(tri(x0, y0, z0, x1, y1, z1, x0, y0, z1, id));
}

// The map's triangles as a model, seen from both sides; one material of
// the colour rgb (the material colour under a white ambient), translucent
// below 1.
MdlDesc floor_model(const AtbSource& s, const f32 rgb[3], f32 alpha = 1.0f) {
  MdlDesc d;
  d.name = "floor";
  MdlMaterial m;
  for (int i = 0; i < 3; ++i) m.diffuse[i] = rgb[i];
  m.ambient[3] = alpha;
  m.flag = alpha < 1.0f ? MTL_TRANS : 0;
  d.materials = {m};
  MdlObject root;
  root.name = "floor";
  MdlMesh mesh;
  for (const AtbTriSrc& t : s.floor)
    for (int k : {0, 1, 2, 0, 2, 1}) {
      MdlVertex v;
      for (int i = 0; i < 3; ++i) v.pos[i] = t.p[k][i];
      v.nrm[1] = -1.0f;
      mesh.verts.push_back(v);
    }
  root.meshes = {mesh};
  d.objects = {root};
  return d;
}

// A box 40 units a side standing on its origin (y grows downward).
MdlDesc box_model(const f32 rgb[3]) {
  MdlDesc d;
  d.name = "box";
  MdlMaterial m;
  for (int i = 0; i < 3; ++i) m.diffuse[i] = rgb[i];
  d.materials = {m};
  MdlObject root;
  root.name = "box";
  const f32 half[3] = {20, 20, 20}, up[3] = {0, -20, 0};
  MdlMesh b = mdl_box(half, 0);
  mdl_offset(b, up);
  root.meshes = {b};
  d.objects = {root};
  return d;
}

const f32 kShadowGrey[3] = {0.6f, 0.6f, 0.6f}, kShadowBlue[3] = {0.2f, 0.4f, 0.9f}, kShadowRed[3] = {0.9f, 0.0f, 0.0f};

class ShadowGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    // The camera 200 above and 200 before the origin, looking at it.
    const Mtx44 view = {{1, 0, 0, 0}, {0, -kC, kC, 0}, {0, -kC, -kC, -282.842712f}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    SetWsMatrix(WorldViewMatrix);
    // The camera's projection, which the full-screen passes put back.
    My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
    cam.view[1] = -200.0f;
    cam.view[2] = -200.0f;
    CurrentCamera = &cam;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    // Only ambient light, white with the scene's 0.2: every material shows
    // its colour as it is.
    const f32 down[4] = {0, 1, 0, 0}, amb[4] = {0.8f, 0.8f, 0.8f, 1}, none[4] = {0, 0, 0, 1};
    SetLight(0, LIGHT_DIRECTIONAL, down);
    SetLightColorF(0, 0, amb);
    SetLightColorF(0, 1, none);
  }
  void TearDown() override {
    CurrentCamera = nullptr;
    ModelGfx::TearDown();
  }
  // Installs the map and draws its floor into the floor list.
  void floor(const AtbSource& s, const f32 rgb[3], f32 alpha = 1.0f) {
    const std::vector<u8> file = atb_build(s);
    auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
    std::memcpy(img, file.data(), file.size());
    atb_init(img);
    ASSERT_EQ(g_atb_hd, reinterpret_cast<_ATB_HD*>(img));
    _PS2_MODEL* f = load(floor_model(s, rgb, alpha));
    _PRIM_LIST* normal = NormalPrim;
    if (alpha >= 1.0f) NormalPrim = FloorPrim;
    DrawModel(f);
    NormalPrim = normal;
  }
  _PS2_MODEL* box(f32 x, f32 y, f32 z, const f32 rgb[3] = kShadowBlue) {
    _PS2_MODEL* m = load(box_model(rgb));
    m->pos[0] = x, m->pos[1] = y, m->pos[2] = z;
    DrawModel(m);
    EXPECT_EQ(m->flag & MDL_NOT_DRAWN, 0);
    return m;
  }
  // A field object of the ring casting the shadow of m.
  _OBJECT* object(_PS2_MODEL* m, u32 stat) {
    _OBJECT* o = &objs[nobj++];
    *o = _OBJECT{};
    std::memcpy(o->pos, m->pos, sizeof o->pos);
    o->mdl = m;
    o->stat = stat;
    o->shadow_col = 128;
    o->atb_index = -1;
    if (stat & OBJ_STAT_FLOOR) obj_update_height(o);
    o->next = ObjectRoot.next;
    o->prev = &ObjectRoot;
    ObjectRoot.next->prev = o;
    ObjectRoot.next = o;
    return o;
  }
  // The picture kept apart from the next one.
  GLPicture keep(const GLPicture& p) { return p; }
  // Where the world point lands on the screen (the fixture's 45-degree
  // perspective: 240 / tan(22.5 degrees) pixels per unit of x / depth).
  static void screen(const f32 w[3], u32& x, u32& y) {
    f32 v[3];
    ApplyMatrix(v, WorldViewMatrix, w);
    const f32 k = 240.0f / std::tan(22.5f * 3.14159265f / 180.0f) / -v[2];
    x = u32(320.0f + k * v[0]);
    y = u32(240.0f - k * v[1]);
  }
  static u32 at(const GLPicture& p, f32 wx, f32 wy, f32 wz) {
    const f32 w[3] = {wx, wy, wz};
    u32 x, y;
    screen(w, x, y);
    return pixel(p, x, y) >> 8;
  }
  _CAMERA cam{};
  _OBJECT objs[4]{};
  int nobj = 0;
};

u32 red(u32 rgb) { return rgb >> 16; }
}  // namespace

// A box hovering 30 above a flat floor, a field object following the floor:
// its shadow straight below, black at intensity 128, the floor around it
// untouched.
TEST_F(ShadowGfx, BoxShadowOnAFlatFloor) {
  AtbSource s;
  square(s, -160, -160, 160, 160, 0, 0, 1);
  floor(s, kShadowGrey);
  object(box(0, -30, 0), OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW | OBJ_STAT_FLOOR);
  DrawShadowAll();
  const GLPicture& p = shoot();
  const u32 grey = at(p, -100, 0, 60);
  EXPECT_EQ(red(grey), 153u);
  EXPECT_EQ(at(p, 0, 0, -15), 0u);     // under the box's front, in front of it on the screen
  EXPECT_EQ(at(p, 0, 0, -40), grey);   // before the shadow
  EXPECT_EQ(at(p, 40, 0, -15), grey);  // beside it
  expect_picture(p, "shadow_box_flat", 0x85ec6907d454c53full);
}

// Two boxes with their lights slanted toward each other (type 0x40, the
// caller's light): both shadows at intensity 128 cover the floor between
// them, the overlap no darker than either alone. Behind them the same at
// intensity 64 (half dark): the overlap still darkens as one shadow.
TEST_F(ShadowGfx, OverlappingShadowsDarkenNoMoreThanOne) {
  AtbSource s;
  square(s, -160, -160, 160, 160, 0, 0, 1);
  floor(s, kShadowGrey);
  const f32 right[4] = {1, 1, 0, 0}, left[4] = {-1, 1, 0, 0};
  struct Pair {
    f32 z, alpha;
  };
  for (const Pair& k : {Pair{0, 1.0f}, Pair{100, 0.5f}}) {
    // Onto the floor's height: the plane is horizontal at the given y.
    DrawMdlShadowPos(box(-60, -30, k.z), SDW_MAP_LIGHT, k.alpha, right, -60, 0, k.z);
    DrawMdlShadowPos(box(60, -30, k.z), SDW_MAP_LIGHT, k.alpha, left, 60, 0, k.z);
  }
  EXPECT_EQ(ShadowBuf.next->color, 64);
  EXPECT_EQ(ShadowBuf.next->next->next->color, 128);
  DrawShadowAll();
  const GLPicture& p = shoot();
  const u32 grey = at(p, 0, 0, -60);
  EXPECT_EQ(red(grey), 153u);
  for (f32 z : {0.0f, 100.0f}) {
    const u32 only_a = at(p, -35, 0, z), only_b = at(p, 35, 0, z), both = at(p, 0, 0, z);
    EXPECT_LT(red(only_a), red(grey)) << z;  // the shadows darken the floor
    EXPECT_EQ(only_a, only_b) << z;
    EXPECT_EQ(both, only_a) << z;
  }
  EXPECT_EQ(at(p, 0, 0, 0), 0u);                   // 128: black
  EXPECT_NEAR(int(red(at(p, 0, 0, 100))), 76, 1);  // 64: mask 128, half of the grey
  expect_picture(p, "shadow_overlap", 0x8d8f83ad2c864a0bull);
}

// A queued shadow of type 0x100 over a slope that is not the map's first
// triangle: it lies in the sloped plane under its position.
TEST_F(ShadowGfx, QueuedShadowOnASlopedFloorTriangle) {
  AtbSource s;
  square(s, -160, -160, 0, 160, 0, 0, 1);
  square(s, 0, -160, 160, 160, 0, -80, 2);  // rising 1 in 2 toward +x
  floor(s, kShadowGrey);
  _PS2_MODEL* m = box(80, -90, 0);
  DrawMdlShadowPos(m, SDW_FLOOR, 1.0f, nullptr, 80, -90, 0);
  DrawShadowAll();
  const GLPicture& p = shoot();
  const u32 grey = at(p, 80, -40, -40);  // the slope before the shadow
  EXPECT_EQ(red(grey), 153u);
  EXPECT_EQ(at(p, 80, -40, -15), 0u);  // on the slope under the box's front
  expect_picture(p, "shadow_slope", 0x5bb1d851c45e0bc7ull);
}

// A box 40 above a translucent floor at height -30 whose id has 0x1000 in
// 0xF000: the box is drawn again mirrored in the floor plane (40 below it),
// seen through the floor.
TEST_F(ShadowGfx, MirrorFloorShowsTheMirroredModel) {
  AtbSource s;
  square(s, -160, -160, 160, 160, -30, -30, 0x1001);
  floor(s, kShadowGrey, 0.5f);
  const f32 white[3] = {1, 1, 1};
  _PS2_MODEL* m = box(0, -70, 60, white);
  object(m, OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW | OBJ_STAT_FLOOR);
  const _PRIM_ENTRY* before = FloorPrim->cur;
  DrawShadowAll();
  EXPECT_GT(FloorPrim->cur, before);  // the mirrored box
  const GLPicture& p = shoot();
  // Below the floor where the mirrored box hangs: white through the grey.
  const u32 mirrored = at(p, 0, -30, 0), plain = at(p, 120, -30, 0);
  EXPECT_GT(red(mirrored), red(plain));
  expect_picture(p, "shadow_mirror", 0x3b8ccf5e6b8cdb03ull);
}

// A red floor with a box's shadow: outside the shadow every pixel equals
// the same frame drawn without the shadow pass (red put back exactly);
// inside it is darker.
TEST_F(ShadowGfx, RedOutsideTheShadowIsKept) {
  AtbSource s;
  square(s, -160, -160, 160, 160, 0, 0, 1);
  auto frame = [&](bool shadows) {
    floor(s, kShadowRed);
    _PS2_MODEL* m = box(0, -30, 0);
    if (shadows) DrawMdlShadow(m, 0, 1.0f, nullptr);  // type 0: on the floor
    DrawShadowAll();
    return keep(shoot());
  };
  const GLPicture plain = frame(false);
  for (_PRIM_LIST* l : {FloorPrim, FloorTransPrim, NormalPrim, TransPrim}) l->cur = l->top;
  const GLPicture shadowed = frame(true);
  u32 same = 0, darker = 0, other = 0;
  for (u32 y = 0; y < 480; ++y)
    for (u32 x = 0; x < 640; ++x) {
      const u32 a = pixel(plain, x, y) >> 8, b = pixel(shadowed, x, y) >> 8;
      if (a == b) ++same;
      else if (red(b) < red(a) && (b & 0xFFFF) <= (a & 0xFFFF)) ++darker;
      else ++other;
    }
  EXPECT_GT(darker, 500u);
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(same + darker, 640u * 480u);
  EXPECT_EQ(red(at(shadowed, -100, 0, 60)), 230u);  // trunc(0.9 x 256)
  EXPECT_EQ(at(shadowed, -100, 0, 60), at(plain, -100, 0, 60));
  expect_picture(shadowed, "shadow_red_floor", 0x1475247d3517d29full);
}

// The pass's first clearing AND is put off to the casters' boxes; the
// second, the saved red laid back and the mask laid over the screen are
// limited to the boxes where red was cleared or set: the picture is the
// same, pixel for pixel, as with every full-screen quad drawn whole (a red
// floor, whose red the pass takes away and puts back, and two shadows apart).
TEST_F(ShadowGfx, MaskBoxLeavesThePictureAsItWas) {
  AtbSource s;
  square(s, -160, -160, 160, 160, 0, 0, 1);
  auto frame = [&](bool limit) {
    gl_render_limit_masks(limit);
    for (_PRIM_LIST* l : {FloorPrim, FloorTransPrim, NormalPrim, TransPrim}) l->cur = l->top;
    floor(s, kShadowRed);
    DrawMdlShadow(box(-60, -30, 0), 0, 1.0f, nullptr);
    DrawMdlShadow(box(70, -30, 60), 0, 0.5f, nullptr);
    DrawShadowAll();
    const GLRenderStats before = gl_render_stats();
    GLPicture p = keep(shoot());
    const GLRenderStats& after = gl_render_stats();
    return std::tuple{p, after.draws_limited - before.draws_limited, after.draws_put_off - before.draws_put_off};
  };
  const auto [whole, none, none_put_off] = frame(false);
  const auto [boxed, limited, put_off] = frame(true);
  gl_render_limit_masks(true);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(none_put_off, 0u);
  EXPECT_EQ(limited, 3u);  // the second AND, the copy laid back and the mask
  EXPECT_EQ(put_off, 1u);  // the first AND
  ASSERT_EQ(whole.rgba.size(), boxed.rgba.size());
  u32 differ = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i) differ += whole.rgba[i] != boxed.rgba[i];
  EXPECT_EQ(differ, 0u);
  EXPECT_LT(red(at(boxed, -60, 0, -15)), red(at(boxed, -100, 0, 60)));  // a shadow was drawn
}
