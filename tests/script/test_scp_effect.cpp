// Script effects and null positions: the primitive list choice, plays by
// name in the three packs, stops and fades, the sounds an effect needs, the
// stand-in's lengths, and node positions and poses of the party's character.
#include <gtest/gtest.h>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_mot.h"
#include "engine/vq_pkt.h"
#include "game/game.h"
#include "script/scp_effect.h"
#include "tests/script/scp_pose_fixture.h"

namespace {
class ScpEffect : public ScpPoseTest {
 protected:
  _PRIM_LIST lists_[2] = {};
  _PRIM_LIST* saved_[2] = {};
  _RESOURCE_WORK packs_[3] = {};
  _RESOURCE_WORK* saved_packs_[3] = {};
  void SetUp() override {
    ScpPoseTest::SetUp();
    saved_[0] = TransPrim, saved_[1] = TransPrim4;
    TransPrim = &lists_[0], TransPrim4 = &lists_[1];
    saved_packs_[0] = effect_pac, saved_packs_[1] = force_pac, saved_packs_[2] = coating_pac;
    const char* names[3] = {"system/effect.bin", "system/force.bin", "system/coating.bin"};
    for (int i = 0; i < 3; ++i) std::strcpy(packs_[i].fname, names[i]);
    effect_pac = &packs_[0], force_pac = &packs_[1], coating_pac = &packs_[2];
    effect_named_reset();
    EffectNamedRow row{"system/effect.bin", "test_spark", 10, 3, {5, 3, 7}};
    ASSERT_EQ(effect_named_add(row), 1);
  }
  // Frames with the effect tasks (control group 3) run.
  static void eff_frames(int n) {
    for (int i = 0; i < n; ++i) {
      frame();
      TsGrpExec(&TsCtrlGrp3);
    }
  }
  void TearDown() override {
    eff_frames(70);  // effects still playing end
    TransPrim = saved_[0], TransPrim4 = saved_[1];
    effect_pac = saved_packs_[0], force_pac = saved_packs_[1], coating_pac = saved_packs_[2];
    effect_named_reset();
    ScpPoseTest::TearDown();
  }
};
}  // namespace

// (1) then a play draws through TransPrim4, (0) through TransPrim; n is
// taken modulo 3 unsigned, and the residue 2, which has no list, keeps the
// list with a development line.
TEST_F(ScpEffect, PrimitiveListByModuloThree) {
  struct Case {
    s32 n;
    const char* prim;
    bool refused;
  };
  const Case cases[] = {{1, "TransPrim4", false}, {0, "TransPrim", false}, {4, "TransPrim4", false},
                        {3, "TransPrim", false},  {2, "TransPrim", true},  {-1, "TransPrim", false},
                        {-2, "TransPrim", true}, {5, "TransPrim4", true}};
  for (const Case& c : cases) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    if (c.n == 5) scp_effect_set_prim(1);
    scp_effect_set_prim(c.n);
    _EFFECT_PLAYER* e = scp_effect_play("test_spark", 1, 2, 3);
    ASSERT_NE(e, nullptr);
    scp_effect_stop(e);
    EXPECT_EQ(trace_count("effect play test_spark at 1.0 2.0 3.0"), 1) << c.n;
    EXPECT_EQ(trace_count(std::string("effect test_spark prim ") + c.prim + " groups 5 3 7"), 1) << c.n;
    seen.clear();
    bool line = false;
    for (const auto& l : err_print_buf) line = line || l[0];
    EXPECT_EQ(line, c.refused) << c.n;
  }
}

// Each pack answers only its own names; an unknown name gives null, and
// both stops accept null.
TEST_F(ScpEffect, ByNameInItsOwnPack) {
  scp_effect_set_prim(0);
  EXPECT_EQ(scp_effect_play("no_such_effect", 0, 0, 0), nullptr);
  EXPECT_EQ(trace_count("effect no_such_effect prim TransPrim groups none"), 1);
  EXPECT_EQ(scp_effect_play("force_test", 0, 0, 0), nullptr);
  _EFFECT_PLAYER* f = scp_force_play("force_test", 4, 5, 6);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pos[3], 1.0f);
  EXPECT_EQ(f->rot[0] | f->rot[1] | f->rot[2], 0);
  _EFFECT_PLAYER* c = scp_coating_play("coating_test", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(scp_coating_play("force_test", 0, 0, 0), nullptr);
  scp_effect_stop(nullptr);
  scp_effect_stop_fade(nullptr, 30);
  EXPECT_EQ(trace_count("effect fade stop se force_test"), 0);
  scp_effect_stop(f);
  scp_effect_stop(c);
  EXPECT_EQ(trace_count("effect end force_test"), 1);
  EXPECT_EQ(trace_count("effect end coating_test"), 1);
}

// A waiter on a played effect sees *eff_back set after the row's length;
// the fade stops the sounds first, then ends the effect after its frames.
TEST_F(ScpEffect, LengthsFadesAndWaiters) {
  static s32 back;
  back = 0;
  static int waited;
  waited = 0;
  start_task([] {
    _EFFECT_PLAYER* e = scp_effect_play("test_spark", 0, 0, 0);
    e->eff_back = &back;
    while (!back && waited < 100) {
      TsWait(1);
      ++waited;
    }
  });
  for (int i = 0; i < 200 && !task_done_; ++i) eff_frames(1);
  EXPECT_TRUE(task_done_);
  EXPECT_EQ(back, 1);
  EXPECT_LE(waited, 11) << "ends after its row's 10 frames";
  EXPECT_EQ(trace_count("effect end test_spark"), 1);

  EffectNamedRow loop{"system/effect.bin", "test_loop", 0, 0, {}};
  ASSERT_EQ(effect_named_add(loop), 1);
  _EFFECT_PLAYER* e = scp_effect_play("test_loop", 0, 0, 0);
  ASSERT_NE(e, nullptr);
  eff_frames(20);
  EXPECT_EQ(trace_count("effect end test_loop"), 0) << "a length of 0 plays until stopped";
  scp_effect_stop_fade(e, 60);
  const int se = trace_at("effect fade stop se test_loop"), fade = trace_at("effect fade stop test_loop 60");
  ASSERT_GE(se, 0);
  EXPECT_LT(se, fade);
  eff_frames(59);
  EXPECT_EQ(trace_count("effect end test_loop"), 0);
  eff_frames(1);
  EXPECT_EQ(trace_count("effect end test_loop"), 1);
}

// The sound groups of the effect, in order, into the given slot without
// waiting; a name the pack lacks loads nothing.
TEST_F(ScpEffect, SoundGroupsQueuedInOrder) {
  scp_effect_load_se(2, "test_spark");
  scp_effect_load_se(2, "no_such_effect");
  std::vector<std::string> loads;
  for (const auto& l : trace())
    if (l.rfind("se load ", 0) == 0) loads.push_back(l);
  EXPECT_EQ(loads, (std::vector<std::string>{"se load 2 5", "se load 2 3", "se load 2 7"}));
}

// Without a model: -1, dst untouched. A node: its index and its world
// position from the last pose; a name the model lacks: -1.
TEST_F(ScpEffect, NullPositions) {
  _OBJECT* bare = obj_create(30);
  f32 dst[4] = {7, 8, 9, 10};
  EXPECT_EQ(scp_get_null_pos(dst, bare, "Frame_turn2"), -1);
  EXPECT_EQ(dst[0], 7.0f);
  EXPECT_EQ(dst[3], 10.0f);
  _OBJECT* o = modelled(31, 20.0f, 30.0f, 0);
  ASSERT_NE(o, nullptr);
  const s32 id = GetModelObjID(o->mdl, "Frame_turn2");
  ASSERT_GE(id, 0);
  EXPECT_EQ(scp_get_null_pos(dst, o, "Frame_turn2"), id);
  EXPECT_EQ(dst[0], 20.0f);
  EXPECT_EQ(dst[1], -10.0f);
  EXPECT_EQ(dst[2], 30.0f);
  f32 kept[4] = {1, 2, 3, 4};
  EXPECT_EQ(scp_get_null_pos(kept, o, "no_such_node"), -1);
  EXPECT_EQ(kept[0], 1.0f);
}

namespace {
// The world matrix of the model's last node, as posed.
std::vector<f32> last_node_matrix(const _OBJECT* o) {
  std::vector<f32> v(16);
  std::memcpy(v.data(), o->mdl->root_obj[o->mdl->nobj - 1].lw_mtx, sizeof(f32) * 16);
  return v;
}
}  // namespace

// At frame 12.5 the pose of frame 12, the frame left at 12.0; with link
// during a blend the blend's pose; a motion whose last frame is below 0
// poses frame 0; no motion: nothing, with a development line.
TEST_F(ScpEffect, PosesAtThePresentFrame) {
  _OBJECT* o = modelled(32, 5.0f, 6.0f, 4096);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->mot, nullptr);
  auto node_mtx = [&] { return last_node_matrix(o); };
  for (int i = 0; i < 3; ++i) o->mdl->pos[i] = o->pos[i], o->mdl->rot[i] = o->rot[i];
  CalcMotion(o->mdl, o->mot, 12.0f);
  const auto at12 = node_mtx();
  CalcMotion(o->mdl, o->mot, 0.0f);
  o->f = 12.5f;
  scp_calc_null_pos(o, 0, 0);
  EXPECT_EQ(node_mtx(), at12);
  EXPECT_EQ(o->f, 12.0f);
  EXPECT_EQ(o->mdl->pos[0], 5.0f);
  EXPECT_EQ(o->mdl->rot[1], 4096);

  obj_motion_link(o, OBJ_MOTNUM_WALK);
  ASSERT_NE(o->motlnk.p, nullptr);
  o->motlnk.t = 0.5f;
  o->motlnk.f = 3.0f;
  CalcMotionLink(o->mdl, o->mot, o->motlnk.p, o->f, o->motlnk.f, o->motlnk.t);
  const auto blend = node_mtx();
  CalcMotion(o->mdl, o->mot, 0.0f);
  scp_calc_null_pos(o, 0, 1);
  EXPECT_EQ(node_mtx(), blend);

  const f32 end = o->mot->end_frame;
  o->mot->end_frame = -1.0f;
  o->f = 7.0f;
  scp_calc_null_pos(o, 0, 0);
  CalcMotion(o->mdl, o->mot, 0.0f);
  const auto at0 = node_mtx();
  o->f = 7.0f;
  scp_calc_null_pos(o, 3, 0);
  EXPECT_EQ(node_mtx(), at0);
  o->mot->end_frame = end;

  _OBJECT* bare = obj_create(33);
  std::memset(err_print_buf, 0, sizeof err_print_buf);
  scp_calc_null_pos(bare, 0, 0);
  bool line = false;
  for (const auto& l : err_print_buf) line = line || l[0];
  EXPECT_TRUE(line);
}

namespace {
// The frame posed is (int)(f + add) modulo the motion's last frame + 1.
TEST_F(ScpEffect, TheFramePosedWrapsPastTheLastFrame) {
  _OBJECT* o = modelled(34, 0.0f, 0.0f, 0);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->mot, nullptr);
  auto node_mtx = [&] { return last_node_matrix(o); };
  auto pose_at = [&](f32 frame) {
    CalcMotion(o->mdl, o->mot, frame);
    return node_mtx();
  };
  const s32 n = s32(o->mot->end_frame);
  ASSERT_GE(n, 8);
  struct Case {
    f32 f;
    s32 add, want;
  } cases[] = {
      {f32(n), 0, n},           {f32(n + 1), 0, 0},     {f32(n + 1 + 5), 0, 5},
      {f32(n - 1), 2, 0},       {3.0f, 2, 5},           {f32(2 * (n + 1) + 4) + 0.75f, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f << " + " << c.add);
    const auto want = pose_at(f32(c.want));
    // A neighbour's pose differs, so a frame off by one shows.
    ASSERT_NE(pose_at(f32(c.want == n ? n - 1 : c.want + 1)), want);
    pose_at(f32(n / 2 + 1));
    o->f = c.f;
    scp_calc_null_pos(o, c.add, 0);
    EXPECT_EQ(node_mtx(), want);
  }
}
}  // namespace
