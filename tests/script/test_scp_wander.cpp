// Wandering characters: the stand-and-walk machine in the character entry,
// the straight-way wall test and the targets cut back at a wall.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/vq_sys.h"
#include "tests/script/walk_fixture.h"

namespace {
class ScpWander : public ScpWalkTest {
 protected:
  // What a wanderer did, frame by frame.
  struct Span {
    s32 proc;    // 1 standing, 2 walking
    int frames;  // how long
    f32 from[2]; // where it stood at the start of the span
  };
  std::vector<Span> spans;
  std::vector<s32> walk_motions, stand_motions;
  f32 longest_step = 0.0f;

  void wander(_OBJECT* o, s32 mot, f32 radius, int frames) {
    static _OBJECT* o_;
    static s32 mot_;
    static f32 radius_;
    o_ = o, mot_ = mot, radius_ = radius;
    f32 last[2] = {o->pos[0], o->pos[2]};
    run([] {
      for (;;) {
        scp_wandering(o_, mot_, 0, radius_);
        TsWait(1);
      }
    }, frames, [&](int) {
      const s32 proc = tag_of(o)->wander_proc;
      if (spans.empty() || spans.back().proc != proc) spans.push_back({proc, 0, {last[0], last[1]}});
      ++spans.back().frames;
      (proc == 2 ? walk_motions : stand_motions).push_back(o->motnum);
      longest_step = std::max(longest_step, std::hypot(o->pos[0] - last[0], o->pos[2] - last[1]));
      last[0] = o->pos[0];
      last[1] = o->pos[2];
    });
  }
};
}  // namespace

// From the generator's power-on value: a wanderer of radius 15 stands 1 to
// 180 frames the first time and 121 to 300 (and a frame for each target
// found too near) afterwards, walks at half its speed to a point of its
// disc at least 7.5 from where it stood, and stands in 101 again.
TEST_F(ScpWander, StandsWalksAtHalfSpeedToAFarEnoughPointAndStandsAgain) {
  _OBJECT* o = walker(10.0f, -10.0f);
  const f32 home[2] = {10.0f, -10.0f};
  wander(o, OBJ_MOTNUM_WALK, 15.0f, 3000);
  ASSERT_GE(spans.size(), 6u);
  EXPECT_EQ(spans[0].proc, 1);
  EXPECT_GE(spans[0].frames, 1);
  EXPECT_LE(spans[0].frames, 180 + 11);
  for (size_t i = 1; i + 1 < spans.size(); ++i) {
    const Span& s = spans[i];
    SCOPED_TRACE(i);
    if (s.proc == 1) {
      EXPECT_GE(s.frames, 121);
      EXPECT_LE(s.frames, 300 + 11);
    } else {
      ASSERT_EQ(s.proc, 2);
      // The span's end: where the next stand began.
      const f32* to = spans[i + 1].from;
      EXPECT_GE(std::hypot(to[0] - s.from[0], to[1] - s.from[1]), 7.5f - (0.1f + 1.5f));
      EXPECT_LE(std::hypot(to[0] - home[0], to[1] - home[1]), 15.0f + 0.01f);
    }
  }
  EXPECT_LE(longest_step, 0.75f + 1e-4f);
  EXPECT_GT(longest_step, 0.7f);
  for (s32 m : walk_motions) EXPECT_EQ(m, OBJ_MOTNUM_WALK);
  // The frame a walk ends links 101 while the machine reads 1.
  for (s32 m : stand_motions) EXPECT_EQ(m, OBJ_MOTNUM_STAND);
}

// A wander target is accepted at least 7.5 from the walker (radius 15) and,
// with no wall in the way, on the disc about the home; the wander walks
// there: it ends within arrival distance of that target.
TEST_F(ScpWander, TheTargetIsFarEnoughAndTheWalkEndsThere) {
  _OBJECT* o = walker(0.0f, 0.0f);
  static _OBJECT* o_;
  o_ = o;
  f32 stood[2] = {0, 0}, target[2] = {0, 0};
  bool seen = false;
  run([] {
    for (;;) {
      scp_wandering(o_, OBJ_MOTNUM_WALK, 0, 15.0f);
      TsWait(1);
    }
  }, 800, [&](int) {
    chara_list_tag* t = tag_of(o);
    if (t->wander_proc == 2 && !seen) {
      seen = true;
      target[0] = t->wander_pos[0];
      target[1] = t->wander_pos[2];
      EXPECT_GE(std::hypot(target[0] - stood[0], target[1] - stood[1]), 7.5f);
      EXPECT_LE(std::hypot(target[0], target[1]), 15.0f);
      EXPECT_EQ(t->wander_pos[1], 0.0f);
      EXPECT_EQ(t->wander_pos[3], 0.0f);
    }
    if (seen && t->wander_proc == 1) {
      EXPECT_LE(std::hypot(o->pos[0] - target[0], o->pos[2] - target[1]), 0.1f + 1.5f);
      seen = false;
    }
    stood[0] = o->pos[0];
    stood[1] = o->pos[2];
  });
}

// The idle motion by walk motion; a character with one motion stands 11
// frames (10 + 1) and gives up a walk after more than 10 blocked frames,
// one with walk 102 after more than 30.
TEST_F(ScpWander, IdleMotionsAndBlockedLimitsByWalkMotion) {
  struct Case {
    s32 walk, idle, blocked_frames;
  } cases[] = {{102, 101, 31}, {157, 157, 11}, {124, 120, 31}, {101, 101, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    EXPECT_EQ(scp_walk_idle_motion(c.walk), c.idle);
    _OBJECT* o = walker(0.0f, 0.0f, 0);
    _OBJECT* blocker = walker(0.0f, -4.5f);  // right ahead: the walker faces -z
    chara_list_tag* t = tag_of(o);
    t->wander_proc = 2;
    t->wander_pos[2] = -20.0f;
    static _OBJECT* o_;
    static s32 walk_;
    o_ = o, walk_ = c.walk;
    int given_up = -1;
    run([] {
      for (;;) {
        scp_wandering(o_, walk_, 0, 15.0f);
        TsWait(1);
      }
    }, 40, [&](int n) {
      if (given_up < 0 && t->wander_proc == 1) given_up = n + 1;
    });
    EXPECT_EQ(given_up, c.blocked_frames);
    EXPECT_EQ(o->motnum, c.idle);
    EXPECT_EQ(o->pos[2], 0.0f);
    obj_release(blocker);
    obj_all_release();
  }
}

// A walk motion 157 wanderer stands exactly 11 frames between walks.
TEST_F(ScpWander, SingleMotionWandererStandsElevenFrames) {
  _OBJECT* o = walker(0.0f, 0.0f);
  wander(o, 157, 25.0f, 1500);
  ASSERT_GE(spans.size(), 5u);
  EXPECT_GE(spans[0].frames, 1);  // rtime 0: the first stand is one frame and
  EXPECT_LE(spans[0].frames, 1 + 11);  // one for each target found too near
  int stands = 0;
  for (size_t i = 1; i + 1 < spans.size(); ++i)
    if (spans[i].proc == 1) {
      EXPECT_GE(spans[i].frames, 11);
      EXPECT_LE(spans[i].frames, 11 + 11);
      stands += spans[i].frames == 11;
    }
  EXPECT_GT(stands, 0);
}

// Walled in by a square of half width 4 the walker finds no target of its
// radius-15 disc free: 11 are rejected, a frame each, and the 12th is cut
// back to the last free step before the wall.
TEST_F(ScpWander, TargetsBehindAWallAreRejectedElevenTimesThenCutBack) {
  _OBJECT* o = walker(0.0f, 0.0f);
  box(0.0f, 0.0f, 4.0f);
  chara_list_tag* t = tag_of(o);
  t->wander_proc = 1;
  t->wander_time = 0;
  static _OBJECT* o_;
  o_ = o;
  int walking_after = -1;
  run([] {
    for (;;) {
      scp_wandering(o_, OBJ_MOTNUM_WALK, 0, 15.0f);
      TsWait(1);
    }
  }, 20, [&](int n) {
    if (walking_after < 0 && t->wander_proc == 2) walking_after = n + 1;
  });
  // Frame 1 counts down to -1; frames 1..11 reject; the 12th is taken in
  // frame 12 (one wait per rejection).
  EXPECT_EQ(walking_after, 12);
  EXPECT_LT(std::fabs(t->wander_pos[0]), 4.0f);
  EXPECT_LT(std::fabs(t->wander_pos[2]), 4.0f);
  EXPECT_EQ(scp_obj_move_check_wall(t->wander_pos, o, 0), 1);
}

// The straight-way test: free, blocked (and cut back with opt 1), a speed
// that would never arrive; the object is put back every time.
TEST_F(ScpWander, CheckWallAnswersAndPutsTheObjectBack) {
  _OBJECT* o = walker(0.0f, 0.0f, 1234);
  wall(-10.0f, -8.0f, 10.0f, -8.0f, 0x8000);  // across the way north
  struct Case {
    f32 to_x, to_z;
    f32 speed;
    s32 opt;
    s32 free;
    bool cut;
  } cases[] = {
      {0, 20, 1.5f, 0, 1, false},    // south: nothing in the way
      {0, -20, 1.5f, 0, 0, false},   // north through the wall
      {5, -20, 1.5f, 1, 0, true},    // cut back before it
      {0, 20, 0.0f, 1, 0, false},    // speed 0: no step ever gets there
      {0, 20, -1.0f, 1, 0, false},
      {0.5f, 0.5f, 1.5f, 0, 1, false},  // already within a step
      {0, 20, 1e-30f, 0, 0, false},  // too many steps: the bound ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to_z);
    o->speed = c.speed;
    f32 p[4] = {c.to_x, 0.0f, c.to_z, 7.0f};
    EXPECT_EQ(scp_obj_move_check_wall(p, o, c.opt), c.free);
    if (c.cut) {
      EXPECT_GT(p[2], -8.0f);
      EXPECT_LT(p[2], -8.0f + 2.0f + 1.5f);  // within a step of the radius
      EXPECT_NEAR(p[0] / p[2], 5.0f / -20.0f, 0.01f);
    } else {
      EXPECT_EQ(p[0], c.to_x);
      EXPECT_EQ(p[2], c.to_z);
    }
    EXPECT_EQ(p[3], 7.0f);
    EXPECT_EQ(o->pos[0], 0.0f);
    EXPECT_EQ(o->pos[2], 0.0f);
    EXPECT_EQ(o->rot[1], 1234);
  }
}

// A way so far out that a step is lost in the position's precision (a
// damaged save put the object at 1e9), or not finite, ends at its first step
// that does not come nearer: a wanderer tries 11 targets a frame apart, and
// each try took the million steps of the bound. The steps a way takes are
// counted, not timed.
TEST_F(ScpWander, CheckWallTakesNoMoreStepsThanItsDistanceOnWhichAStepMoves) {
  _OBJECT* o = walker(0.0f, 0.0f, 1234);
  const f32 inf = INFINITY, nan = NAN;
  struct Case {
    const char* what;
    f32 from_x, from_z, to_x, to_z;
    u64 max_steps;
  } cases[] = {
      {"far out, home at the origin", 1e9f, 1e9f, 0.0f, 0.0f, 1},
      {"far out, a target 192 away", 1e9f, -1e9f, 1e9f + 192.0f, -1e9f, 1},
      {"one axis far out", 0.0f, 1e9f, 20.0f, 0.0f, 1},
      {"an infinite position", inf, 0.0f, 0.0f, 0.0f, 0},
      {"a target not a number", 0.0f, 0.0f, nan, 20.0f, 0},
      {"an ordinary way of 30 (20 steps of 1.5)", 0.0f, 0.0f, 0.0f, 30.0f, 20},
  };
  o->speed = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o->pos[0] = c.from_x;
    o->pos[2] = c.from_z;
    f32 p[4] = {c.to_x, 0.0f, c.to_z, 0.0f};
    const u64 before = scp_check_wall_steps;
    const s32 free = scp_obj_move_check_wall(p, o, 1);
    EXPECT_LE(scp_check_wall_steps - before, c.max_steps);
    EXPECT_EQ(free, c.max_steps > 1 ? 1 : 0);
    EXPECT_EQ(o->rot[1], 1234);
    if (std::isfinite(c.from_x)) {
      EXPECT_EQ(o->pos[0], c.from_x);
    }
  }
}

// The home moves with root_set; an object without an entry is left alone;
// a wander on a route's entry (3, 4) starts over as a stand.
TEST_F(ScpWander, RootSetAndStartsFromAnyOtherState) {
  _OBJECT* o = walker(0.0f, 0.0f);
  const f32 home[4] = {30.0f, -2.0f, 40.0f, 500.0f};
  scp_wandering_root_set(o, home);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tag_of(o)->pos[i], home[i]);
  for (s32 proc : {0, 3, 4, 99, -1}) {
    tag_of(o)->wander_proc = proc;
    scp_wandering(o, OBJ_MOTNUM_WALK, 0, 15.0f);
    EXPECT_EQ(tag_of(o)->wander_proc, 1);
    EXPECT_GE(tag_of(o)->wander_time, 0);
    EXPECT_LT(tag_of(o)->wander_time, 180);
  }
  _OBJECT* bare = obj_create(2000);
  scp_wandering_root_set(bare, home);
  scp_wandering(bare, OBJ_MOTNUM_WALK, 0, 15.0f);
  scp_wandering_rectangle(bare, OBJ_MOTNUM_WALK, 0, 15.0f, 5.0f);
  EXPECT_EQ(bare->pos[0], 0.0f);
}

// A rectangle wanderer's targets stay within its half widths about home.
TEST_F(ScpWander, RectangleTargetsStayInside) {
  _OBJECT* o = walker(20.0f, 5.0f);
  static _OBJECT* o_;
  o_ = o;
  int walks = 0;
  run([] {
    for (;;) {
      scp_wandering_rectangle(o_, OBJ_MOTNUM_WALK, 0, 20.0f, 3.0f);
      TsWait(1);
    }
  }, 1500, [&](int) {
    chara_list_tag* t = tag_of(o);
    if (t->wander_proc != 2) return;
    ++walks;
    EXPECT_LE(std::fabs(t->wander_pos[0] - 20.0f), 20.0f);
    EXPECT_LE(std::fabs(t->wander_pos[2] - 5.0f), 3.0f);
  });
  EXPECT_GT(walks, 0);
}
