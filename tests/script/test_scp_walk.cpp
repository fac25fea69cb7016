// Scripted moves along points: the speeds, the arrival rules, the stat bits
// of each flag restored at the end, the resumable route with its stops,
// talks and give-up, the slide without turning and the walk of several
// objects at once; the leader walked onto an exit.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "script/scp_if.h"
#include "tests/game/maplink_fixture.h"
#include "tests/script/walk_fixture.h"

namespace {
class ScpWalk : public ScpWalkTest {
 protected:
  static inline _OBJECT* mover;
  static inline f32 points[4][4];
  static inline s32 npoints, result, flag_, mot_;
  static inline f32 range_;
  static inline ScpMoveSpeed speed_;
  // Runs _scp_obj_move(mover, npoints, points, ...) to its end or max frames.
  int move(s32 mot, f32 range, ScpMoveSpeed speed, s32 flag, int max = 600,
           const std::function<void(int)>& each = {}) {
    mot_ = mot, range_ = range, speed_ = speed, flag_ = flag;
    result = -1;
    return run([] { result = scp_obj_move_atb(mover, npoints, points, mot_, range_, speed_, flag_); }, max, each);
  }
  void set_points(std::initializer_list<std::array<f32, 4>> p) {
    npoints = 0;
    for (const auto& q : p) std::copy_n(q.data(), 4, points[npoints++]);
  }
};
}  // namespace

// One point straight ahead at each speed: the step is the selected speed,
// the move ends within 0.1 + speed of the point (range 0) or within range of
// it, and stat, speed and the idle motion are back.
TEST_F(ScpWalk, OnePointEndsByItsRangeWithStatSpeedAndMotionRestored) {
  struct Case {
    ScpMoveSpeed speed;
    f32 step;
    f32 range;
    f32 end_within;  // the distance left at the end is at most this
    f32 end_beyond;  // and more than this
  } cases[] = {
      {ScpMoveSpeed::Slow, 1.5f, 0.0f, 1.6f, 0.0f - 1.0f},
      {ScpMoveSpeed::Walk, 3.0f, 0.0f, 3.1f, -1.0f},
      {ScpMoveSpeed::Run, 4.5f, 0.0f, 4.6f, -1.0f},
      {ScpMoveSpeed::Creep, 0.75f, 0.0f, 0.85f, -1.0f},
      {static_cast<ScpMoveSpeed>(9), 1.5f, 0.0f, 1.6f, -1.0f},
      {ScpMoveSpeed::Slow, 1.5f, 20.0f, 20.0f, 20.0f - 1.5f},  // stops 20 short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    mover = walker(0.0f, 0.0f, 0);
    mover->speed = 0.25f;
    const u32 stat0 = mover->stat;
    set_points({{{0.0f, 0.0f, -40.0f, -1.0f}}});
    f32 longest = 0.0f, last = 0.0f;
    u32 stat_during = 0;
    move(OBJ_MOTNUM_WALK, c.range, c.speed, 0, 600, [&](int) {
      longest = std::max(longest, std::fabs(mover->pos[2] - last));
      last = mover->pos[2];
      if (result < 0) stat_during = mover->stat;
    });
    EXPECT_EQ(result, 0);
    EXPECT_NEAR(longest, c.step, 1e-4f);
    const f32 left = std::fabs(mover->pos[2] + 40.0f);
    EXPECT_LE(left, c.end_within);
    EXPECT_GT(left, c.end_beyond);
    EXPECT_EQ(stat_during & (OBJ_STAT_WALL | OBJ_STAT_SOLID), 0u);  // flag 0 walks through
    EXPECT_EQ(mover->stat & ~OBJ_STAT_MOVED, stat0);
    EXPECT_EQ(mover->speed, 0.25f);
    EXPECT_EQ(mover->motnum, OBJ_MOTNUM_STAND);
    obj_all_release();
  }
}

// The stat bits each flag sets for the move and what it ends in; flag 4
// slides keeping the facing; every other flag turns to the way.
TEST_F(ScpWalk, FlagsSetTheirBitsForTheMoveTurnOrKeepTheFacingAndEnd) {
  struct Case {
    s32 flag;
    s32 mot;
    u32 set_during, clear_during;
    s32 end_motion;
    bool keeps_facing;
  } cases[] = {
      {0, 102, 0, OBJ_STAT_WALL | OBJ_STAT_SOLID, 101, false},
      {1, 102, OBJ_STAT_DOORS, 0, 101, false},
      {2, 102, OBJ_STAT_DOORS | OBJ_STAT_EXITS, 0, 101, false},
      {4, 102, 0, 0, 101, true},
      {5, 102, 0, OBJ_STAT_WALL | OBJ_STAT_SOLID, 102, false},  // ends in the walk motion
      {0, 124, 0, 0, 120, false},
      {0, 157, 0, 0, 157, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag * 1000 + c.mot);
    mover = walker(0.0f, 0.0f, 0x2000);
    const u32 stat0 = mover->stat;
    set_points({{{10.0f, 0.0f, 10.0f, -1.0f}}});
    u32 during_or = 0, during_and = ~0u;
    move(c.mot, 0.0f, ScpMoveSpeed::Slow, c.flag, 600, [&](int) {
      if (result >= 0) return;
      during_or |= mover->stat;
      during_and &= mover->stat;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(during_and & c.set_during, c.set_during);
    EXPECT_EQ(during_or & c.clear_during, 0u);
    EXPECT_EQ(mover->stat & ~OBJ_STAT_MOVED, stat0);
    EXPECT_EQ(mover->motnum, c.end_motion);
    EXPECT_LE(std::hypot(mover->pos[0] - 10.0f, mover->pos[2] - 10.0f), 1.6f);
    if (c.keeps_facing) EXPECT_EQ(mover->rot[1], 0x2000);
    else EXPECT_NE(mover->rot[1], 0x2000);
    obj_all_release();
  }
}

// Null object: 0 at once.
TEST_F(ScpWalk, NoObjectIsDone) {
  set_points({{{1.0f, 0.0f, 1.0f, -1.0f}}});
  EXPECT_EQ(scp_obj_move(nullptr, 1, points, 102, 0.0f, ScpMoveSpeed::Slow), 0);
  EXPECT_EQ(scp_obj_move_nodir(nullptr, 1, points, 102, 0.0f, ScpMoveSpeed::Slow), 0);
}

// A patrol of three points whose second has the facing 16384: it turns
// there and stands; a talk then stops it with 1, state 4 and the third point
// to resume at; the next call walks to the third point, ends in state 3 and
// starts over from the first. A talk while walking stops it at the point it
// walked to.
TEST_F(ScpWalk, RouteStopsAtAFacingIsInterruptedByATalkAndResumes) {
  mover = walker(0.0f, 0.0f, 0);
  chara_list_tag* t = tag_of(mover);
  set_points({{{0.0f, 0.0f, -15.0f, -1.0f}}, {{15.0f, 0.0f, -15.0f, 16384.0f}}, {{15.0f, 0.0f, 0.0f, -1.0f}}});
  int stood = 0;
  move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3, 600, [&](int) {
    if (mover->rot[1] == 16384 && std::hypot(mover->pos[0] - 15.0f, mover->pos[2] + 15.0f) <= 1.6f) {
      ++stood;
      if (stood == 20) mover->stat |= OBJ_STAT_EVENT;  // the player talks to it
    }
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(t->wander_proc, 4);
  EXPECT_EQ(t->wander_time, 0);
  EXPECT_EQ(t->wander_time2, 2);
  EXPECT_EQ(mover->motnum, OBJ_MOTNUM_STAND);
  EXPECT_EQ(mover->stat & OBJ_STAT_EVENT, OBJ_STAT_EVENT);  // flag 3 leaves stat alone

  // The talk over, the next call goes on with the third point.
  mover->stat &= ~OBJ_STAT_EVENT;
  f32 west_most = 100.0f;
  move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3, 600, [&](int) { west_most = std::min(west_most, mover->pos[0]); });
  EXPECT_EQ(result, 0);
  EXPECT_GT(west_most, 10.0f);  // south to the third point, not back to the first
  EXPECT_LE(std::hypot(mover->pos[0] - 15.0f, mover->pos[2]), 1.6f);
  EXPECT_EQ(t->wander_proc, 3);
  EXPECT_EQ(t->wander_time2, 0);

  // Again: from the first point; a talk on the way keeps that point.
  move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3, 600, [&](int n) {
    if (n == 3) mover->stat |= OBJ_STAT_EVENT;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(t->wander_proc, 4);
  EXPECT_EQ(t->wander_time2, 0);
  EXPECT_GT(std::hypot(mover->pos[0], mover->pos[2] + 15.0f), 1.6f);
}

// The stop at a facing without a talk lasts 30 frames; a resume point past
// the route's end starts it over at the first point.
TEST_F(ScpWalk, RouteStopLastsThirtyFramesAndAStaleResumeStartsOver) {
  mover = walker(0.0f, 0.0f, 0);
  chara_list_tag* t = tag_of(mover);
  set_points({{{0.0f, 0.0f, 0.0f, 16384.0f}}});
  // Turned in 15 frames as scp_obj_turn2 does, then 30 frames standing.
  EXPECT_EQ(move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3), 15 + 30 + 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(mover->rot[1], 16384);
  t->wander_proc = 4;
  t->wander_time2 = 5;
  set_points({{{0.0f, 0.0f, -6.0f, -1.0f}}, {{0.0f, 0.0f, -12.0f, -1.0f}}});
  move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(t->wander_proc, 3);
  EXPECT_LE(std::fabs(mover->pos[2] + 12.0f), 1.6f);
}

// Kept from its way by another object for more than 30 frames, a route
// gives up with 2 after standing up to 90 frames; the point it walked to is
// where it resumes.
TEST_F(ScpWalk, RouteBlockedOverThirtyFramesGivesUp) {
  mover = walker(0.0f, 0.0f, 0);
  walker(0.0f, -5.0f);  // right in the way
  chara_list_tag* t = tag_of(mover);
  set_points({{{0.0f, 0.0f, -20.0f, -1.0f}}});
  const int frames = move(OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3, 600);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(t->wander_proc, 4);
  EXPECT_EQ(t->wander_time2, 0);
  EXPECT_GT(frames, 30 + 90);
  EXPECT_LE(frames, 30 + 90 + 10);
  EXPECT_EQ(mover->motnum, OBJ_MOTNUM_STAND);
}

// Several objects at once: with selector 4 each later one 5% slower; with
// bit 0 each, on arrival, turns to its point's facing in 16 frames and lands
// on it exactly in 101; stat and speed come back.
TEST_F(ScpWalk, SeparatSpeedsAndFinalTurns) {
  static _OBJECT* objs[3];
  static f32 to[3][4];
  static f32 ranges[3];
  static s32 opt_;
  struct Case {
    s32 opt;
    f32 speeds[3];
    bool turns;
  } cases[] = {{4, {1.5f, 1.425f, 1.35f}, false}, {1, {1.5f, 1.5f, 1.5f}, true},
               {2, {4.5f, 4.5f, 4.5f}, false}, {0x103, {0.75f, 0.75f, 0.75f}, true},
               {6, {3.0f, 3.0f, 3.0f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opt);
    for (int i = 0; i < 3; ++i) {
      objs[i] = walker(10.0f * i, 0.0f, 0);
      objs[i]->speed = 0.5f;
      const f32 p[4] = {10.0f * i, 0.0f, -12.0f, 4096.0f * (i + 1)};
      std::copy_n(p, 4, to[i]);
      ranges[i] = 0.0f;
    }
    opt_ = c.opt;
    const u32 stat0 = objs[0]->stat;
    f32 first[3] = {0, 0, 0};
    std::vector<int> turning_frames(3, 0);
    run([] { scp_obj_move_separat(objs, to, ranges, 3, OBJ_MOTNUM_WALK, opt_); }, 600, [&](int n) {
      for (int i = 0; i < 3; ++i) {
        if (n == 0) first[i] = -objs[i]->pos[2];
        if (objs[i]->motnum == OBJ_MOTNUM_WALK && std::fabs(objs[i]->pos[2] + 12.0f) <= 0.1f + c.speeds[i])
          ++turning_frames[i];
      }
    });
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(first[i], c.speeds[i], 1e-4f);
      EXPECT_EQ(objs[i]->stat & ~OBJ_STAT_MOVED, stat0);
      EXPECT_EQ(objs[i]->speed, 0.5f);
      EXPECT_EQ(objs[i]->motnum, OBJ_MOTNUM_STAND);
      if (c.turns) {
        EXPECT_EQ(objs[i]->rot[1], 4096 * (i + 1));
        EXPECT_EQ(turning_frames[i], 16);
      } else {
        EXPECT_EQ(turning_frames[i], 0);
      }
    }
    obj_all_release();
  }
}

// More than ten objects: only the first ten move.
TEST_F(ScpWalk, SeparatMovesTenAtMost) {
  static _OBJECT* objs[11];
  static f32 to[11][4];
  static f32 ranges[11];
  for (int i = 0; i < 11; ++i) {
    objs[i] = walker(6.0f * i, 0.0f, 0);
    const f32 p[4] = {6.0f * i, 0.0f, -6.0f, 0.0f};
    std::copy_n(p, 4, to[i]);
  }
  run([] { scp_obj_move_separat(objs, to, ranges, 11, OBJ_MOTNUM_WALK, 0); }, 100);
  EXPECT_LE(std::fabs(objs[9]->pos[2] + 6.0f), 3.1f);
  EXPECT_EQ(objs[10]->pos[2], 0.0f);
}

// The party leader walked by a script onto an exit of the field takes it:
// the walk's move check asks the scene change for the exit's destination,
// and the move never returns (the change ends the task).
TEST_F(ScpWalk, TheLeaderMovedOverAnExitStartsTheMapChange) {
  MapLinkSheets sheets(kMapLinksT01T02, "map/test/t01/t01");
  MAPFLAG_PARAM_SHEET_TAG map_row{};
  sheets.slot.map_flag = &map_row;
  _MAIN_FUNC_INFO running{};
  std::snprintf(running.name, sizeof running.name, "scp_src/t01");
  CurrentMainFunc = &running;
  put("dll/scp_src/t02.dll", {1, 2, 3});
  mover = walker(0.0f, 0.0f, 0);
  mover->stat |= OBJ_STAT_LEADER;
  Player1 = mover;
  scp_map_move_id = -1;
  wall(-10.0f, -20.0f, 10.0f, -20.0f, 0x8000);
  wall_hd->p_kab[wall_hd->n_kab - 1].atb_id = u16(ATB_KAB_EXIT | 1);
  set_points({{{0.0f, 0.0f, -40.0f, -1.0f}}});
  // The walk's task alone, a pass at a time (its moves are made inside
  // it): the change it asks for is not run here.
  result = -1;
  mot_ = OBJ_MOTNUM_WALK, range_ = 0.0f, speed_ = ScpMoveSpeed::Slow, flag_ = 1;
  _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
    result = scp_obj_move_atb(mover, npoints, points, mot_, range_, speed_, flag_);
    TsDoneOne(t);
  }, 0x4000);
  int asked = -1;
  for (int n = 0; n < 30 && asked < 0; ++n) {
    TsGrpExec(&TsCtrlGrp0);
    if (trace_count("scene request scp_src/t02 mode 3") == 1) asked = n;
  }
  TsGrpExec(&TsCtrlGrp0);
  TsGrpDone(&TsCtrlGrp0);
  EXPECT_GE(asked, 0) << "the change was asked for";
  EXPECT_EQ(result, -1) << "the move waits for the scene change";
  EXPECT_GT(mover->pos[2], -20.0f) << "the leader stops at the exit";
  EXPECT_EQ(scp_map_next_id, 1);
  CurrentMainFunc = nullptr;
  Player1 = nullptr;
}
