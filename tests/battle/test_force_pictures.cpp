// Shaped forces as whole pictures: the combatant fixture of the force
// tests (tests/force/shape_fixture.h) under the picture harness, the
// disc's force pack in memory, its two balls entered in the model list
// (the disc's bonbon models, a pink and a yellow sphere here), the force
// run frame by frame and the battle effect group drawn over a backdrop of
// two bands. The balls are translucent (0.85), laid over by their saved
// backgrounds (fake alpha).
#include <cstring>
#include <optional>
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_file_size.h"
#include "engine/vq_rand.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game.h"
#include "game/u_effect.h"
#include "tests/battle/btl_gfx_view.h"
#include "tests/effect/effect_play_fixture.h"
#include "tests/force/shape_fixture.h"
#include "tools/disc/effect_pack.h"

using namespace gfxtest;

namespace {
class ForceGfx : public ModelGfx {
 protected:
  void SetUp() override {
    // The scene first: it maps its heaps anew, then the picture heap (the
    // packet room in it) is the one allocated from.
    s_.emplace();
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    effect_loader_set(&playtest::kListedOnly);
    model_file("bonbon/o000/o000_01", mdl_plain("ball", {mdl_sphere(1.5f, 6, 8, 0)}, 0.95f, 0.45f, 0.7f));
    model_file("bonbon/c000/c000_01", mdl_plain("ball", {mdl_sphere(1.5f, 6, 8, 0)}, 0.95f, 0.85f, 0.3f));
    camera_init(&cam_);
    cam_.fov = 45.0f;
    CurrentCamera = &cam_;
    MainFuncInitFlag = 1;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      DrawShadowReset();
      effect_all_free();
      effect_loader_set(nullptr);
    }
    s_.reset();
    MainFuncInitFlag = 0;
    CurrentCamera = nullptr;
    ModelGfx::TearDown();
  }
  static void model_file(const char* name, const MdlDesc& d) {
    const std::vector<u8> b = mdl_build(d);
    void* p = _vq_malloc(u32(b.size()));
    std::memcpy(p, b.data(), b.size());
    vq_set_file_size(p, u32(b.size()));
    resource_entry(&mdl_res_root, (std::string(name) + ".mdl").c_str(), 0, name, sizeof(EFF_MODEL_USER),
                   RES_RESIDENT, model_file_init, model_file_done, 0, p, 1);
  }
  // Force id by the member on the targets, with the disc's pack.
  void cast(s32 id, std::initializer_list<_BTL_CHARA_STATE*> targets) {
    force_test::Shapes& s = *s_;
    s.force.id = u16(id);
    const std::vector<u8> img = pack_build(force_pack_entries());
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    force_pac = pac_file_entry("system/force.bin", data, RES_OWN_FILE, 0);
    s.t = &s.force_work(targets);
    s.t->main_tgt = *targets.begin();
    btl_eff_call(s.t);
  }
  // n frames of the force, the last two drawn: the picture of the last.
  const GLPicture& after(int n) {
    for (int i = 0; i < n; ++i) {
      ++FrameCount2;
      s_->step();
      if (i >= n - 2) draw();
    }
    return last_;
  }
  void draw() {
    btl_gfx::begin_frame();
    gLightPacketData = nullptr;
    // A backdrop of two bands, the arena's floor below: the fake alpha of
    // the translucent balls copies what lies behind them.
    SquareDraw2D(0, 0, 640, 300, 0x303858FFu, NormalPrim, 0);
    SquareDraw2D(0, 300, 640, 480, 0x605040FFu, NormalPrim, 0);
    TsGrpExecDraw(&TsCtrlGrp3);
    last_ = shoot();
  }
  GLPicture last_;
  std::optional<force_test::Shapes> s_;
  _CAMERA cam_{};
};

// Force 58 (kind A, entry 290 on every target at once) on three enemies in
// a row going back to the right, seen from 70 before and 30 above their
// middle, twelve frames in: three orange balls, one over each enemy's
// "Frame_kao" (40 up), the nearest on the left the largest, the farthest
// on the right the smallest and highest.
TEST_F(ForceGfx, KindAOnThreeEnemies) {
  force_test::Shapes& s = *s_;
  _BTL_CHARA_STATE* e2 = btl_fixture::enemy_with(2, 100, 20)->bw;
  e2->obj->mdl = force_test::Shapes::model();
  force_test::Shapes::place(e2, e2->obj->pos[0], -11.0f, e2->obj->pos[2]);
  cast(58, {s.e0, s.e1, e2});
  const f32* a = s.e0->obj->pos;
  const f32* b = e2->obj->pos;
  const f32 mid[3] = {(a[0] + b[0]) / 2, -40.0f, (a[2] + b[2]) / 2};
  btl_gfx::look_at(mid, 30.0f, 70.0f);
  expect_picture(after(12), "force_kind_a", 0x120970adbe8361a0ull);
  s.run();
}

// Force 50 (kind D, entry 250 at "Frame_c") on an enemy whose box is 60
// high, scaled 0.07 of that (4.2), twelve frames in, seen from 120 before
// and 40 above the node: one large dim violet ball filling a fifth of the
// picture's width in the middle, just above the floor band.
TEST_F(ForceGfx, Force50ScaledOnALargeEnemy) {
  force_test::Shapes& s = *s_;
  _ENE_PARAM& now = s.e0->obj->ene_param_work.now;
  now.box_x = 80, now.box_y = 60, now.box_z = 70;
  cast(50, {s.e0});
  const f32* a = s.e0->obj->pos;
  const f32 at[3] = {a[0], a[1] - 30.0f, a[2]};
  btl_gfx::look_at(at, 40.0f, 120.0f);
  expect_picture(after(12), "force_50_scaled", 0xf44c5198ed909254ull);
  s.run();
}
}  // namespace
