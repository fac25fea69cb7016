// Field objects as the object pass draws them: the figure tilted on a ramp,
// the leader faded near the eye, an object in the far band, a translucent
// one, the two outline variants and a texture scroll. The eye is 300 units
// before the figure's middle (model_gfx.h).
#include <cstring>
#include <deque>
#include "engine/vq_fld.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "model_gfx.h"
#include "tests/support/obj_record.h"
#include "tools/lib/atb_writer.h"

using namespace gfxtest;

namespace {
constexpr u32 kClear = 0x28283CFFu;  // the fixture's copy-clear colour

class ObjGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    GameFlag = 0;
    ObjAlphaScale = 1.0f;
    cam = _CAMERA{};
    cam.view[1] = -50.0f;
    cam.view[2] = -300.0f;
    CurrentCamera = &cam;
    CurrentFld = nullptr;
    Player1 = nullptr;
    g_atb_hd = nullptr;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  }
  void TearDown() override {
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    CurrentCamera = nullptr;
    CurrentFld = nullptr;
    g_atb_hd = nullptr;
    ModelGfx::TearDown();
  }
  // A visible figure of its own at pos, newest in the ring.
  _OBJECT* add(f32 x, f32 y, f32 z, u32 stat = 0) {
    return gh_test::obj_record(&objs.emplace_back(), x, y, z, stat, load(mdl_figure()));
  }
  const GLPicture& pass() {
    obj_draw();
    return shoot();
  }
  _CAMERA cam{};
  std::deque<_OBJECT> objs;
};

// On a ramp falling toward +x the figure leans over its slope; the tilt
// settles over passes (drawn after 12).
TEST_F(ObjGfx, FigureTiltedOnTheRamp) {
  AtbSource s;
  s.floor.push_back({{{-60, 30, -60}, {60, -30, -60}, {60, -30, 60}}, 1});
  s.floor.push_back({{{-60, 30, -60}, {60, -30, 60}, {-60, 30, 60}}, 1});
  const std::vector<u8> file = atb_build(s);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  ASSERT_NE(g_atb_hd, nullptr);
  _OBJECT* o = add(0, 0, 0, OBJ_STAT_TILT | OBJ_STAT_NO_DRAW);
  for (int i = 0; i < 11; ++i) obj_draw();
  o->stat &= ~OBJ_STAT_NO_DRAW;
  const GLPicture& p = pass();
  // Normal (-1, -2, 0) / sqrt 5: the target z tilt is asin(-1 / sqrt 5).
  EXPECT_LT(o->rot[2], -4000);
  EXPECT_EQ(o->rot[0], 0);
  EXPECT_NE(pixel(p, 320, 300), kClear);
  expect_picture(p, "obj_tilt", 0xf44d5b73de1dcf24ull);
}

// The leader 18 units from the eye, before an opaque figure: drawn at 0.15.
TEST_F(ObjGfx, LeaderNearFaded) {
  add(0, 0, 0);
  _OBJECT* leader = add(0, -40, -282, OBJ_STAT_NEAR_FADE | OBJ_STAT_LEADER);
  const GLPicture& p = pass();
  EXPECT_EQ(leader->color[3], 1.0f);
  EXPECT_NEAR(leader->near_alpha, 0.15f, 1e-6f);
  expect_picture(p, "obj_near_leader", 0x170c18d02bb377a0ull);
}

// far_fadeout 320 at about 304: drawn at (320 - d) / 30 of its alpha.
TEST_F(ObjGfx, FigureInTheFarBand) {
  static f32 yobi[FLD_YOBI_COUNT] = {};
  static _FLD_ENV fld{};
  static _FLD_SLOT slot{};
  fld.yobi = yobi;
  slot.fld = &fld;
  CurrentFld = &slot;
  _OBJECT* o = add(0, 0, 0);
  o->far_fadeout = 320.0f;
  const GLPicture& p = pass();
  EXPECT_NEAR(o->near_alpha, (320.0f - std::sqrt(50.0f * 50.0f + 300.0f * 300.0f)) / 30.0f, 1e-4f);
  expect_picture(p, "obj_far_band", 0x37776a5e6e9194b9ull);
}

// Alpha 0.5, partly over an opaque figure behind it.
TEST_F(ObjGfx, TranslucentFigure) {
  add(40, 0, 120);
  _OBJECT* o = add(-20, 0, 0);
  o->color[3] = 0.5f;
  const GLPicture& p = pass();
  EXPECT_EQ(o->color[3], 0.5f);
  expect_picture(p, "obj_translucent", 0x1497b9bd83a7c339ull);
}

// The outline at the depth of the model's position (variant 0) or without
// depth (variant 1), a figure 12 units behind: its head, drawn later,
// covers the outline of variant 1 only.
TEST_F(ObjGfx, OutlineVariant0) {
  _OBJECT* o = add(0, 0, 0, OBJ_STAT_OUTLINE);
  o->outline_col = 0x000000FFu;
  add(30, 0, 12);
  const GLPicture& p = pass();
  EXPECT_EQ(pixel(p, 277, 260), 0x000000FFu);  // left of the body
  EXPECT_EQ(pixel(p, 349, 160), 0x000000FFu);  // over the head behind
  expect_picture(p, "obj_outline0", 0x0d3a2b78b669cf87ull);
}

TEST_F(ObjGfx, OutlineVariant1) {
  _OBJECT* o = add(0, 0, 0, OBJ_STAT_OUTLINE | OBJ_STAT_OUTLINE_VAR);
  o->outline_col = 0x000000FFu;
  add(30, 0, 12);
  const GLPicture& p = pass();
  EXPECT_EQ(pixel(p, 277, 260), 0x000000FFu);
  EXPECT_NE(pixel(p, 349, 160), 0x000000FFu);  // the head behind drawn over it
  expect_picture(p, "obj_outline1", 0xc24fd1618ce512f3ull);
}

// Texture scroll: the values go to the model drawing's store.
TEST_F(ObjGfx, TextureScroll) {
  _OBJECT* o = add(0, 0, 0, OBJ_STAT_UV_SCROLL);
  o->uv[0] = 0.25f;
  o->uv[1] = 0.5f;
  const GLPicture& p = pass();
  EXPECT_EQ(UV_Scroll[0], 1024u);
  EXPECT_EQ(UV_Scroll[1], 2048u);
  expect_picture(p, "obj_uv_scroll", 0x2366f388a2eaf1a0ull);
}

}  // namespace
