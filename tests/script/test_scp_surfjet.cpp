// The encounter timer and the surf-jet ride: the bite check's figures, the
// ride's speed, drag, turns, timer and glide, its motions, and the camera
// blend, on a jet object with the jet's motions and no walls about it.
#include <gtest/gtest.h>
#include <cmath>
#include "game/cam.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "script/scp_minigame.h"
#include "tests/script/walk_fixture.h"

namespace {
class SurfJet : public ScpWalkTest {
 protected:
  _OBJECT* jet_ = nullptr;
  f32 mv_[4] = {};
  s32 se_ = -1;
  void SetUp() override {
    ScpWalkTest::SetUp();
    Player1 = walker(0, 0);
    Player1->stat = (Player1->stat | OBJ_STAT_LEADER) & ~OBJ_STAT_SOLID;  // as the ride makes it
    Player1->mol = mot_list_of({{0, 20}, {101, 20}, {305, 20}, {308, 20}, {311, 20}, {320, 20}}, 321);
    jet_ = walker(0, 0);
    jet_->mol = mot_list_of({{0, 20}, {101, 20}, {103, 20}, {305, 20}, {308, 20}}, 321);
    obj_motion_set(jet_, 101);
    flag_bit_set(kFlagJetSteer);
    scp_encount_time = 0;
    trace_cam = {};
  }
  void TearDown() override {
    MPadData[0] = {};
    scp_encount_rate = 0.0f;
    scp_encount_max = scp_encount_time = 0;
    trace_cam = {};
    ScpWalkTest::TearDown();
  }
  void stick(s16 x, s16 y) {
    MPadData[0].stick[1][0] = x;
    MPadData[0].stick[1][1] = y;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) scp_surfjet_step(jet_, mv_, &se_);
  }
  f32 speed() const { return std::sqrt(mv_[0] * mv_[0] + mv_[2] * mv_[2]); }
};

// The timer's figures: (100, 100.0) is a rate of 0.5 and 450 frames whose
// chance is 0 at every time, so the first bite comes at 450 exactly; a rate
// of 4.0 has 0 % before half the time and 3 % after; a rate of 0 is off;
// the product 30 x max is not an int product.
TEST_F(SurfJet, TheBiteTimer) {
  scp_encount_param_set(100, 100.0f);
  EXPECT_EQ(scp_encount_rate, 0.5f);
  EXPECT_EQ(scp_encount_max, 450);
  scp_encount_clear();
  s32 first = -1;
  for (s32 t = 0; t <= 460 && first < 0; ++t) {
    if (scp_encount_check()) first = scp_encount_time;
    EXPECT_EQ(scp_encount_update(), t);
  }
  EXPECT_EQ(first, 450);

  scp_encount_param_set(100, 800.0f);
  EXPECT_EQ(scp_encount_rate, 4.0f);
  struct Half {
    s32 time;
    s32 lo, hi;  // bites in 10000 checks
  };
  for (const Half& h : {Half{0, 0, 0}, Half{224, 0, 0}, Half{225, 240, 360}, Half{449, 240, 360}}) {
    scp_encount_time = h.time;
    s32 bites = 0;
    for (int i = 0; i < 10000; ++i) bites += scp_encount_check();
    EXPECT_GE(bites, h.lo) << h.time;
    EXPECT_LE(bites, h.hi) << h.time;
  }
  EXPECT_EQ(trace_count("bite check 225 3 0") > 0, true);

  scp_encount_param_set(100, 0.0f);
  scp_encount_time = 1000;
  EXPECT_EQ(scp_encount_check(), 0) << "off: not even past the maximum";
  scp_encount_param_set(0x7FFFFFFF, 100.0f);
  EXPECT_EQ(scp_encount_max, 0x7FFFFFFF) << "saturated, not wrapped";
  scp_encount_param_set(-0x7FFFFFFF, 100.0f);
  EXPECT_LT(scp_encount_max, 0);
  scp_encount_time = 5;
  EXPECT_EQ(scp_encount_check(), 1);
}

// Forward from rest reaches 12.15 and holds it; released, each frame keeps
// 0.96 of the speed. The heading follows the stick past 50 only, 364 units
// a frame.
TEST_F(SurfJet, SpeedDragAndTurns) {
  stick(0, -127);
  step(400);
  EXPECT_NEAR(speed(), 12.15f, 1e-3f);
  EXPECT_EQ(jet_->rot[1], 0);
  stick(0, 0);
  const f32 top = speed();
  step();
  EXPECT_NEAR(speed(), top * 0.96f, 1e-3f);
  step();
  EXPECT_NEAR(speed(), top * 0.96f * 0.96f, 1e-3f);
  struct Turn {
    s16 x;
    s32 turn;
  };
  for (const Turn& t : {Turn{50, 0}, Turn{-50, 0}, Turn{51, 364}, Turn{-51, -364}, Turn{127, 364}}) {
    jet_->rot[1] = 1000;
    stick(t.x, 0);
    step();
    EXPECT_EQ(jet_->rot[1], 1000 + t.turn) << t.x;
  }
}

// Turned a quarter at top speed under throttle: the old way keeps 0.96 of
// it, the new heading gets the push 0.18 (kept 0.96) and 0.04 of the speed
// the push gave.
TEST_F(SurfJet, ATurnedJetLeansItsWayTowardsTheHeading) {
  stick(0, -127);
  step(400);
  const f32 u[2] = {mv_[0] / speed(), mv_[2] / speed()};
  const f32 v0 = speed();
  jet_->rot[1] += 0x4000;
  step();
  const f32 along = mv_[0] * u[0] + mv_[2] * u[1];
  const f32 across = std::fabs(mv_[0] * u[1] - mv_[2] * u[0]);
  EXPECT_NEAR(along, 0.96f * v0, 1e-3f);
  EXPECT_NEAR(across, 0.96f * 0.18f + 0.04f * std::sqrt(v0 * v0 + 0.18f * 0.18f), 1e-3f);
}

// The bite timer runs only while the stick is moved and flag 31 is set;
// with flag 32 alone the jet glides on at its speed, without drag or
// steering.
TEST_F(SurfJet, TimerAndGlide) {
  step(5);
  EXPECT_EQ(scp_encount_time, 0) << "at rest";
  stick(0, -127);
  step(10);
  EXPECT_EQ(scp_encount_time, 10);
  flag_bit_clr(kFlagJetSteer);
  flag_bit_set(kFlagJetGlide);
  const f32 v = speed();
  const s32 rot = jet_->rot[1];
  stick(127, -127);
  step(10);
  EXPECT_EQ(scp_encount_time, 10) << "without flag 31";
  EXPECT_NEAR(speed(), v, 1e-3f) << "no drag";
  EXPECT_EQ(jet_->rot[1], rot) << "no steering";
  flag_bit_clr(kFlagJetGlide);
}

// The jet's motions follow the turn and the throttle, the rider's with them.
TEST_F(SurfJet, MotionsFollowTurnAndThrottle) {
  struct M {
    s16 x, y;
    s32 jet, rider;
  };
  const M seq[] = {{0, -127, 103, 320}, {-127, -127, 308, 308}, {0, -127, 103, 320},
                   {127, 0, 305, 305},  {0, 0, 101, 311},       {127, 0, 305, 305},
                   {-127, 0, 103, 320}, {-127, 0, 308, 308},    {0, 0, 101, 311}};
  for (const M& m : seq) {
    stick(m.x, m.y);
    step();
    EXPECT_EQ(jet_->motnum, m.jet) << m.x << "," << m.y;
    EXPECT_EQ(Player1->motnum, m.rider) << m.x << "," << m.y;
    EXPECT_EQ(Player1->rot[1], jet_->rot[1]) << "the rider takes the heading";
    EXPECT_EQ(Player1->pad_move[0], f32(m.x));
  }
}

// The camera blend reaches 1.0 in 30 frames with GameFlag 0x400 and the
// points bit, and comes back to 0 in 30 with both cleared; the points are
// 44 behind the jet, 13.656 and 6.9 up.
TEST_F(SurfJet, CameraBlendInAndOut) {
  static _OBJECT* jet;
  jet = jet_;
  flag_bit_clr(kFlagJetSteer);
  start_task([] { scp_surfjet_cam_change(jet, 1); });
  s32 n = 0;
  while (!task_done_ && n < 40) frame(), ++n;
  EXPECT_EQ(n, 31);  // 30 waits, then the return
  EXPECT_EQ(trace_cam.blend, 1.0f);
  EXPECT_NE(GameFlag & 0x400, 0u);
  EXPECT_EQ(trace_cam.flag & 1, 1);
  start_task([] { scp_surfjet_cam_change(jet, 0); });
  n = 0;
  while (!task_done_ && n < 40) frame(), ++n;
  EXPECT_EQ(n, 31);
  EXPECT_EQ(trace_cam.blend, 0.0f);
  EXPECT_EQ(GameFlag & 0x400, 0u);
  EXPECT_EQ(trace_cam.flag & 1, 0);
  jet_->pos[0] = 10.0f;
  jet_->pos[1] = -2.0f;
  step();
  EXPECT_EQ(trace_cam.b_at[0], 10.0f);
  EXPECT_NEAR(trace_cam.b_at[1], -15.656f, 1e-4f);
  EXPECT_NEAR(trace_cam.b_look[1], -22.556f, 1e-4f);
  EXPECT_NEAR(trace_cam.b_look[0], 10.0f, 0.1f);
  EXPECT_NEAR(trace_cam.b_look[2], 44.0f, 0.01f) << "heading 0 faces -z: behind is +z";
}
}  // namespace
