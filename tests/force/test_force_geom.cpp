// Where force effects stand: the box-edge projection (each edge first,
// turned, none), box points of a combatant without its node or without a
// camera, effect scaling to a target's size, and force-pack effects that
// follow a combatant (a missing entry played as the default one).
#include <gtest/gtest.h>
#include <cmath>
#include "game/cam.h"
#include "game/debug_print.h"
#include "tests/force/force_fixture.h"

namespace {
using force_test::Forces;
using force_test::frame;

void expect_at(const f32* got, f32 x, f32 y, f32 z, const char* what) {
  EXPECT_NEAR(got[0], x, 1e-3f) << what;
  EXPECT_NEAR(got[1], y, 1e-3f) << what;
  EXPECT_NEAR(got[2], z, 1e-3f) << what;
}

// A box of half-sizes 5 (x) and 3 (z) round the root (10, 0, 20); pos is
// moved by where the line toward `toward` leaves the box.
TEST(ForceGeom, BoxEdgeCrossing) {
  struct Case {
    const char* what;
    f32 toward[2];  // x, z
    s32 rot;
    f32 want[2];  // offset from the root
  } cases[] = {
      {"front edge (z = +h)", {10, 50}, 0, {0, 3}},
      {"left edge (x = -w)", {-40, 20}, 0, {-5, 0}},
      {"back edge (z = -h)", {10, -50}, 0, {0, -3}},
      {"right edge (x = +w)", {60, 20}, 0, {5, 0}},
      {"turned a quarter", {60, 20}, 16384, {3, 0}},
      {"turned back a quarter", {60, 20}, -16384, {3, 0}},
      {"turned to the corner side", {10, 50}, 16384, {0, 5}},
  };
  InitMatrixSystem();
  const f32 root[4] = {10, 0, 20, 1};
  const f32 pos[4] = {100, -7, 50, 1};
  for (const Case& k : cases) {
    const f32 toward[4] = {k.toward[0], -30, k.toward[1], 1};
    f32 dst[4] = {};
    box_wh_cross_pos(dst, root, toward, pos, k.rot, 5, 3);
    expect_at(dst, 100 + k.want[0], -7, 50 + k.want[1], k.what);
  }
  // Toward the root itself no edge is crossed: pos as it is.
  f32 dst[4] = {};
  box_wh_cross_pos(dst, root, root, pos, 0, 5, 3);
  expect_at(dst, 100, -7, 50, "none");
}

// A box point: the node's position (here the model is missing: 0, 0, 0)
// projected toward the camera onto the combatant's box; without a camera
// not projected. An enemy's box is half its box_x / box_z, anyone else's 5,
// grown by add.
TEST(ForceGeom, BoxPointWithoutNodeOrCamera) {
  Forces s;
  _BATTLE_OBJECT* o = s.e0->obj;
  o->pos[0] = o->pos[1] = o->pos[2] = 0.0f;
  o->ene_param_work.now.box_x = 8, o->ene_param_work.now.box_z = 6;
  _BTL_TGT_WORK& t = s.force_work({s.e0});
  _CAMERA cam{};
  cam.view[2] = -90.0f;
  _CAMERA* was = CurrentCamera;
  CurrentCamera = &cam;
  expect_at(act_force_null_posBOX(&t, "Frame_b", 0, 0.0f), 0, 0, -3, "enemy box, toward the camera");
  expect_at(act_force_null_posBOX(&t, "Frame_b", 0, 2.0f), 0, 0, -5, "grown by 2");
  CurrentCamera = nullptr;
  expect_at(act_force_null_posBOX(&t, "Frame_b", 0, 0.0f), 0, 0, 0, "no camera");
  const f32 toward[4] = {50, 0, 0, 1};
  expect_at(act_force_null_posBOX2(&t, "Frame_b", 0, toward, 0.0f), 4, 0, 0, "toward a point");
  // The actor (a party member, box 5) without an object: the origin and a line.
  CurrentCamera = &cam;
  expect_at(act_force_null_posBOX(&t, "Frame_b", -1, 0.0f), 0, 0, 0, "actor without an object");
  EXPECT_TRUE(btl_param_test::dev_said("no object"));
  CurrentCamera = was;
}

// Scaling to a target: an enemy by its box over 10 * size, anyone else as
// 10; each of the three held to 1..5; keep_y leaves y, keep_base leaves scl.
TEST(ForceGeom, EffectScale) {
  struct Case {
    const char* what;
    bool enemy;
    s32 box[3];
    f32 xz, y;
    s32 keep_y, keep_base;
    f32 want[3], scl[3];
  } cases[] = {
      {"enemy box", true, {30, 20, 10}, 1, 1, 0, 0, {3, 2, 3}, {3, 2, 3}},
      {"large enemy: at most 5", true, {80, 90, 10}, 1, 1, 0, 0, {5, 5, 5}, {5, 5, 5}},
      {"small enemy: at least 1", true, {4, 2, 5}, 1, 1, 0, 0, {1, 1, 1}, {1, 1, 1}},
      {"party target: 10 / X", false, {0, 0, 0}, 0.5f, 2, 0, 0, {2, 1, 2}, {2, 1, 2}},
      {"keep_y", true, {30, 20, 10}, 1, 1, 1, 0, {3, 4, 3}, {3, 4, 3}},
      {"keep_base", true, {30, 20, 10}, 1, 1, 0, 1, {3, 2, 3}, {7, 7, 7}},
  };
  for (const Case& k : cases) {
    Forces s;
    _BTL_CHARA_STATE* g = k.enemy ? s.e0 : s.m;
    _ENE_PARAM& now = s.e0->obj->ene_param_work.now;
    now.box_x = k.box[0], now.box_y = k.box[1], now.box_z = k.box[2];
    _BTL_TGT_WORK& t = s.force_work({g});
    _EFFECT_PLAY_WORK p{};
    p.bref_scl[1] = 4.0f;
    p.scl[0] = p.scl[1] = p.scl[2] = 7.0f;
    act_force_eff_scale(&t, &p, 0, k.xz, k.y, k.keep_y, k.keep_base);
    expect_at(p.bref_scl, k.want[0], k.want[1], k.want[2], k.what);
    expect_at(p.scl, k.scl[0], k.scl[1], k.scl[2], k.what);
    EXPECT_TRUE(p.flag & EFF_BREF_SCALE) << k.what;
  }
}

// A missing entry: the line on the error buffer names its group and
// sub-entry, and the default entry plays there instead. The players follow
// the combatant: the null point, its box point, or the offset of
// force_eff_call2.
TEST(ForceGeom, EffectCallFollows) {
  Forces s;
  std::vector<int> lengths(166, 0);
  lengths[165] = 30;
  force_test::pack(lengths);
  _BATTLE_OBJECT* o = s.e0->obj;
  o->ene_param_work.now.box_x = 8, o->ene_param_work.now.box_z = 6;
  for (int k = 0; k < 3; ++k) o->obj_pos[0][k] = o->pos[k] = 0.0f;
  o->obj_pos[0][1] = -10.0f;
  _CAMERA cam{};
  cam.view[2] = -90.0f;
  _CAMERA* was = CurrentCamera;
  CurrentCamera = &cam;
  _EFFECT_PLAY_WORK* a = force_eff_call(s.e0, 0, 1051, 0);
  ASSERT_NE(a, nullptr) << "the default entry";
  EXPECT_TRUE(btl_param_test::dev_said("(210 1)"));
  _EFFECT_PLAY_WORK* b = force_eff_call(s.e0, 0, 1051, 1);
  const f32 at[4] = {2, -4, -6, 1};
  _EFFECT_PLAY_WORK* c = force_eff_call2(s.e0, at, 1051);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  expect_at(b->pos, 0, -10, -3, "box point at the start");
  // The combatant moves; its null point with it.
  for (f32* p : {o->pos, o->obj_pos[0]}) p[0] += 20.0f, p[2] += 10.0f;
  frame();
  expect_at(a->pos, 20, -10, 10, "the null point");
  expect_at(b->pos, 19.4f, -10, 7, "its box point (toward the camera now aslant)");
  expect_at(c->pos, 22, -4, 4, "the offset");
  // Nothing to follow: null, with a line; a null point outside 0..3 plays
  // at the object's position.
  EXPECT_EQ(force_eff_call(nullptr, 0, 165, 0), nullptr);
  _EFFECT_PLAY_WORK* d = force_eff_call(s.e0, 7, 165, 0);
  ASSERT_NE(d, nullptr);
  expect_at(d->pos, 20, 0, 10, "the object's position");
  EXPECT_TRUE(btl_param_test::dev_said("no null point 7"));
  // Neither entry there: null.
  force_test::pack({0});
  EXPECT_EQ(force_eff_call(s.e0, 0, 1051, 0), nullptr);
  frame(40);  // the players end and free their records
  CurrentCamera = was;
}
}  // namespace
