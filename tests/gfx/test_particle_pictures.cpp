// Particle effects on screen: the start-up "map" set registered, effects
// bound at the game position the fixture's camera looks at (0, -50, 0),
// stepped and drawn as the frame's particle list.
#include <cstring>
#include "effect/effect_bref.h"
#include "effect/wm_efm.h"
#include "model_gfx.h"
#include "script/scp_effect.h"
#include "script/scp_subfld.h"
#include "tests/effect/efm_fixture.h"
#include "tools/disc/particles.h"

using namespace gfxtest;

namespace {
class ParticleGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    const std::vector<ParticleFile> files = particle_startup_files();
    ASSERT_EQ(files[0].path, "effects/bref/map.breff");
    ASSERT_EQ(CC_EFM_BrefEntry(efmtest::heap_copy(files[0].bytes), efmtest::heap_copy(files[1].bytes), u32(files[1].bytes.size()),
                               0),
              1);
  }
  void TearDown() override {
    scp_bref_z_scale_offset(1.0f, 0.0f);
    bref_test_reset();
    ModelGfx::TearDown();
  }
  // The effect created and bound at (0, -50, 0).
  static s32 play(const char* name, const f32* scale = nullptr) {
    const s32 i = CC_EFM_EffectCreate(name, 0);
    EXPECT_GE(i, 0) << name;
    Mtx44 m = {{1, 0, 0, 0}, {0, 1, 0, -50}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    if (scale) CC_EFM_EffectBindMatrix2(i, m, scale);
    else CC_EFM_EffectBindMatrix(i, m);
    return i;
  }
  static void steps(int n) {
    for (int k = 0; k < n; ++k) effect_sys_ctrl();
  }
  const GLPicture& drawn() {
    effect_sys_draw();
    return shoot();
  }
  // A grey box 30 units a side right of the effect's centre, at depth z
  // (negative: nearer the camera).
  void box_at(f32 z) {
    MdlDesc d;
    d.name = "box";
    MdlMaterial m;
    m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 0.5f;
    d.materials = {m};
    MdlObject root;
    root.name = "box";
    const f32 half[3] = {15, 15, 15}, at[3] = {20, -50, z};
    MdlMesh b = mdl_box(half, 0);
    mdl_offset(b, at);
    root.meshes = {b};
    d.objects = {root};
    DrawModel(load(d));
  }
};

// The one-shot burst ten steps on: an orange ring of soft spots spreading
// from the centre, the oldest shrinking toward red.
TEST_F(ParticleGfx, BurstAfterTenSteps) {
  play("ptcl_burst");
  steps(10);
  expect_picture(drawn(), "ptcl_burst_10", 0x06574c33692a9741ull);
}

// The same at alpha 0.5: fainter, the same places.
TEST_F(ParticleGfx, BurstAtHalfAlpha) {
  CC_EFM_EffectSetAlpha(play("ptcl_burst"), 0.5f);
  steps(10);
  expect_picture(drawn(), "ptcl_burst_alpha", 0x147b8736790bb999ull);
}

// Scaled (2, 2, 2): twice the spots' size, the same spread from a point.
TEST_F(ParticleGfx, BurstScaledTwice) {
  const f32 two[3] = {2, 2, 2};
  play("ptcl_burst", two);
  steps(10);
  expect_picture(drawn(), "ptcl_burst_scaled", 0xa61f00f69a5a73beull);
}

// Made in battle (scene 1) and drawn in the field (scene 0): nothing.
TEST_F(ParticleGfx, OtherSceneDrawsNothing) {
  CC_EFM_EffectScene(1);
  play("ptcl_burst");
  CC_EFM_EffectScene(0);
  steps(10);
  expect_picture(drawn(), "ptcl_other_scene", 0x4375e0dd4ed64383ull);
}

// The fountain five steps after a stop: its living particles still rise.
TEST_F(ParticleGfx, StopPlaysOut) {
  const s32 a = play("ptcl_endless");
  steps(20);
  CC_EFM_EffectStop(a);
  steps(5);
  expect_picture(drawn(), "ptcl_after_stop", 0xcc9f388561ecffdeull);
}

// Five steps after a retire: nothing.
TEST_F(ParticleGfx, RetireClears) {
  const s32 a = play("ptcl_endless");
  steps(20);
  CC_EFM_EffectRetire(a);
  steps(5);
  expect_picture(drawn(), "ptcl_after_retire", 0x4375e0dd4ed64383ull);
}

// The additive spark: yellow streaks from a ring, brighter where they cross.
TEST_F(ParticleGfx, AdditiveSpark) {
  play("ptcl_spark");
  steps(8);
  expect_picture(drawn(), "ptcl_spark", 0x97964fb64be9db12ull);
}

// Half the z scale draws the burst nearer: the spot inside the box in front
// of it shows over the box.
TEST_F(ParticleGfx, ZScaleHalf) {
  box_at(-40);
  play("ptcl_burst");
  steps(10);
  scp_bref_z_scale_offset(0.5f, 0.0f);
  expect_picture(drawn(), "ptcl_zscale_half", 0x9ed9930247ccc858ull);
}

// Through TransPrim4 after scp_effect_set_prim(1): the burst as ever.
TEST_F(ParticleGfx, IntoTransPrim4) {
  scp_effect_set_prim(1);
  ASSERT_EQ(bref_prim, TransPrim4);
  play("ptcl_burst");
  steps(10);
  expect_picture(drawn(), "ptcl_burst_prim4", 0x06574c33692a9741ull);
}
}  // namespace
