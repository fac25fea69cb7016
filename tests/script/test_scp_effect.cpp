// Script effects and null positions: the primitive list choice, plays by
// name in the three packs, stops and fades, the sounds an effect needs, and
// node positions and poses of the party's character.
#include <gtest/gtest.h>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_mot.h"
#include "engine/vq_pkt.h"
#include "game/game.h"
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_sys.h"
#include "script/scp_effect.h"
#include "tests/script/scp_pose_fixture.h"
#include "tools/lib/eff_writer.h"

namespace {
// A file that lasts `frames` (an idle move record holds it), with the sound
// records named.
std::vector<u8> lasting(s16 frames, const std::vector<std::string>& sounds = {}) {
  std::vector<EffRec> recs = {eff_silent_hold(frames)};
  for (const std::string& n : sounds) {
    EffRec r;
    r.kind = EFK_SE_DATA;
    r.sound = n;
    recs.push_back(r);
  }
  return eff_build(recs);
}

class ScpEffect : public ScpPoseTest {
 protected:
  _PRIM_LIST lists_[2] = {};
  _PRIM_LIST* saved_[2] = {};
  _RESOURCE_WORK* saved_packs_[3] = {};
  // A pack in memory, parsed at once.
  static _RESOURCE_WORK* pack(const char* name, const std::vector<PackEntry>& files) {
    const std::vector<u8> img = pack_build(files);
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    return pac_file_entry(name, data, RES_OWN_FILE, 0);
  }
  void SetUp() override {
    ScpPoseTest::SetUp();
    saved_[0] = TransPrim, saved_[1] = TransPrim4;
    TransPrim = &lists_[0], TransPrim4 = &lists_[1];
    saved_packs_[0] = effect_pac, saved_packs_[1] = force_pac, saved_packs_[2] = coating_pac;
    effect_pac = pack("t/effect.bin", {{"test_spark", lasting(10)}, {"test_loop", lasting(0)}});
    force_pac = pack("t/force.bin", {{"force_test", lasting(30)}});
    coating_pac = pack("t/coating.bin", {{"coating_test", lasting(30)}});
    ASSERT_NE(effect_pac, nullptr);
  }
  // Frames with the effect tasks (control group 3) run and drawn.
  static void eff_frames(int n) {
    for (int i = 0; i < n; ++i) {
      frame();
      TsGrpExec(&TsCtrlGrp3);
      TsGrpExecDraw(&TsCtrlGrp3);
    }
  }
  void TearDown() override {
    effect_all_free();
    TransPrim = saved_[0], TransPrim4 = saved_[1];
    effect_pac = saved_packs_[0], force_pac = saved_packs_[1], coating_pac = saved_packs_[2];
    ScpPoseTest::TearDown();
  }
};
}  // namespace

// (1) then particle effects are drawn through TransPrim4, (0) through
// TransPrim; n is taken modulo 3 unsigned, and the residue 2, which has no
// list, keeps the list with a development line.
TEST_F(ScpEffect, PrimitiveListByModuloThree) {
  struct Case {
    s32 n;
    int list;  // of lists_: 0 TransPrim, 1 TransPrim4
    bool refused;
  };
  const Case cases[] = {{1, 1, false}, {0, 0, false},  {4, 1, false}, {3, 0, false},
                        {2, 0, true},  {-1, 0, false}, {-2, 0, true}, {5, 1, true}};
  for (const Case& c : cases) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    if (c.n == 5) scp_effect_set_prim(1);
    scp_effect_set_prim(c.n);
    EXPECT_EQ(bref_prim, &lists_[c.list]) << c.n;
    _EFFECT_PLAY_WORK* e = scp_effect_play("test_spark", 1, 2, 3);
    ASSERT_NE(e, nullptr);
    scp_effect_stop(e);
    EXPECT_EQ(trace_count("effect play test_spark at 1.0 2.0 3.0"), 1) << c.n;
    seen.clear();
    bool line = false;
    for (const auto& l : err_print_buf) line = line || l[0];
    EXPECT_EQ(line, c.refused) << c.n;
  }
}

// Each pack answers only its own names; an unknown name gives null, and
// both stops accept null.
TEST_F(ScpEffect, ByNameInItsOwnPack) {
  EXPECT_EQ(scp_effect_play("no_such_effect", 0, 0, 0), nullptr);
  EXPECT_EQ(trace_count("effect play no_such_effect at 0.0 0.0 0.0"), 1);
  EXPECT_EQ(scp_effect_play("force_test", 0, 0, 0), nullptr);
  _EFFECT_PLAY_WORK* f = scp_force_play("force_test", 4, 5, 6);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pos[3], 1.0f);
  EXPECT_EQ(f->rot[0] | f->rot[1] | f->rot[2], 0);
  _EFFECT_PLAY_WORK* c = scp_coating_play("coating_test", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(scp_coating_play("force_test", 0, 0, 0), nullptr);
  scp_effect_stop(nullptr);
  scp_effect_stop_fade(nullptr, 30);
  scp_effect_stop(f);
  scp_effect_stop(c);
  eff_frames(2);
  EXPECT_EQ(trace_count("effect end force_test"), 1);
  EXPECT_EQ(trace_count("effect end coating_test"), 1);
}

// A waiter on a played effect sees *eff_back set when its file's frames
// have run; the fade sets it at once and ends the effect after its frames.
TEST_F(ScpEffect, LengthsFadesAndWaiters) {
  static s32 back;
  back = 0;
  static int waited;
  waited = 0;
  start_task([] {
    _EFFECT_PLAY_WORK* e = scp_effect_play("test_spark", 0, 0, 0);
    e->eff_back = &back;
    while (!back && waited < 100) {
      TsWait(1);
      ++waited;
    }
  });
  for (int i = 0; i < 200 && !task_done_; ++i) eff_frames(1);
  EXPECT_TRUE(task_done_);
  EXPECT_EQ(back, 1);
  EXPECT_GE(waited, 10) << "held by its record's 10 frames";
  EXPECT_LE(waited, 13);
  EXPECT_EQ(trace_count("effect end test_spark"), 1);

  _EFFECT_PLAY_WORK* e = scp_effect_play("test_loop", 0, 0, 0);
  ASSERT_NE(e, nullptr);
  e->flag |= EFF_LOOP;
  s32 fade_back = 0;
  e->eff_back = &fade_back;
  eff_frames(20);
  EXPECT_EQ(trace_count("effect end test_loop"), 0) << "a looping effect plays until stopped";
  scp_effect_stop_fade(e, 60);
  EXPECT_EQ(fade_back, 1) << "the waiter is told when the fade starts";
  eff_frames(60);
  EXPECT_EQ(trace_count("effect end test_loop"), 0);
  eff_frames(2);
  EXPECT_EQ(trace_count("effect end test_loop"), 1);
}

// A name the pack lacks, or a file whose sounds the archive does not hold,
// loads nothing.
TEST_F(ScpEffect, SoundGroupsOfTheFile) {
  _RESOURCE_WORK* p = pack("t/se.bin", {{"beeps", lasting(1, {"se_none"})}});
  _RESOURCE_WORK* keep = effect_pac;
  effect_pac = p;
  scp_effect_load_se(2, "beeps");
  scp_effect_load_se(2, "no_such_effect");
  effect_pac = keep;
  for (const auto& l : trace()) EXPECT_NE(l.rfind("se load ", 0), 0u) << l;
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
