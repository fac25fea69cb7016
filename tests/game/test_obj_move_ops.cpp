// The move step's smaller rules and the scripts' movement operations: the
// carried displacement, inertia handed on by a push, the members' turn and
// step behind the leader, the slide along a wall on a sliding floor,
// turning, moving toward a point and the distance between characters.
#include <cmath>
#include "tests/game/obj_move_fixture.h"

namespace {
using atbtest::wall;
using objmovetest::ObjMove;

s32 ang16(s32 a) { return a & 0xFFFF; }

// The displacement in `move` is added unscaled to the scaled one and used up.
TEST_F(ObjMove, TheCarriedMoveIsAddedOnceAndUnscaled) {
  _OBJECT* o = add(50, 50, 0);
  o->pos[1] = 0.0f;
  o->move[0] = 2, o->move[1] = 1, o->move[2] = 3;
  BattleSpeedScale = 0.5f;
  EXPECT_EQ(obj_move_calc(o, 4, 2, 0, 0, 0), 1);
  EXPECT_EQ(o->pos[0], 54.0f);
  EXPECT_EQ(o->pos[1], 2.0f);
  EXPECT_EQ(o->pos[2], 53.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o->move[i], 0.0f);
  obj_move_calc(o, 0, 0, 0, 0, 0);
  EXPECT_EQ(o->pos[0], 54.0f);
  EXPECT_EQ(o->pos[2], 53.0f);
}

// A push hands 0.8 of the mover's inertia (x and z) to the other character
// when the mover's is the longer, and nothing otherwise.
TEST_F(ObjMove, APushHandsOnInertiaWhenTheMoversIsLonger) {
  struct Case {
    f32 mine[3], theirs[3], after[3];
  } cases[] = {
      {{3, 5, 4}, {1, 0, 0}, {3.4f, 0, 3.2f}},
      {{0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},  // equal lengths
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mine[0]);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* h = add(3, 6, OBJ_STAT_SOLID);
    _OBJECT* o = add(0, 0, OBJ_STAT_SOLID);
    for (int i = 0; i < 3; ++i) o->inertia[i] = c.mine[i], h->inertia[i] = c.theirs[i];
    EXPECT_EQ(obj_move_calc(o, 1, 0, 0, 0, 0), 0);  // sideways into it, not smoothed: pushed
    ASSERT_EQ(o->hit_obj, h);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(h->inertia[i], c.after[i], 1e-5) << i;
      EXPECT_EQ(o->inertia[i], c.mine[i]) << i;
    }
  }
}

// Behind a leader that moved, a member turns a quarter of the way (toward
// zero) to the facing stored at its trail point; behind a leader that was
// stopped it turns toward the leader by at most 3640 x the speed scale.
// Either way it steps 78 % of the way to its target on the trail.
TEST_F(ObjMove, AMemberTurnsAndStepsTowardItsTrailPoint) {
  static _OBJ_TRAIL trail;
  struct Case {
    const char* what;
    bool blocked;
    f32 scale;
    s32 rot0, stored, rot1;
    f32 target_x;  // the trail point 15 units behind the leader
  } cases[] = {
      {"moved, a quarter", false, 1, 0, 8001, 2000, -13},
      {"moved, a quarter the other way", false, 1, 0, -8001, -2000, -13},
      {"moved, the short way round", false, 1, 30000, -30000, 31384, -13},
      {"stopped, toward the leader", true, 1, 0, 8001, -3640, -14},
      {"stopped, at half speed", true, 0.5f, 0, 8001, -1820, -14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    BattleSpeedScale = c.scale;
    std::memset(&trail, 0, sizeof trail);
    for (int i = 0; i < 40; ++i) {
      trail.tmp_pos[i][0] = -f32(i);
      trail.tmp_pos[i][3] = f32(c.stored);
    }
    trail.tmp_pos_max = 40;
    if (c.blocked) add(5, 0, OBJ_STAT_SOLID);
    _OBJECT* lead = add(0, 0, OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_SOLID);
    _OBJECT* member = add(-20, 10, OBJ_STAT_PARTY);
    lead->scp_work = &trail;
    member->rot[1] = c.rot0;
    ASSERT_EQ(lead->prev, member);
    EXPECT_EQ(obj_move_calc(lead, 1, 0, 0, 0, 0), c.blocked ? 0 : 1);
    EXPECT_EQ(ang16(member->rot[1]), ang16(c.rot1));
    EXPECT_NEAR(member->pos[0], 0.22f * -20 + 0.78f * c.target_x, 1e-4);
    EXPECT_NEAR(member->pos[2], 0.22f * 10, 1e-4);
    EXPECT_EQ(member->pos[1], 0.0f);
  }
}

// On a sliding floor pushing along +x into a leaning wall, the rounds after
// a round that hit the wall run along it, the way the push leans: the
// leader ends far along the wall, on its own side, instead of pressing on
// the wall where it hit.
TEST_F(ObjMove, ASlidingFloorRunsAlongTheWallItPushesInto) {
  for (s32 lean : {1, -1}) {
    SCOPED_TRACE(lean);
    // From (110 - 10 lean, 0) to (110 + 10 lean, 200): at z 100 it stands at x 110.
    const f32 x0 = 110.0f - 10.0f * f32(lean), x1 = 110.0f + 10.0f * f32(lean);
    const f32 blocks = std::atan2(200.0f, -(x1 - x0)) * 32768.0f / 3.1415927f;  // its normal toward +x
    floor200(ATB_SRF_AUTO, 1.0f, 0.0f, {wall(x0, 0, x1, 200, 10, -100, u16(s32(blocks)))});
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(104, 100, OBJ_STAT_LEADER | OBJ_STAT_FLOOR | OBJ_STAT_WALL);
    obj_update_height(o);
    EXPECT_EQ(obj_pad_move(o, 1), 2);
    const f32 along = (o->pos[2] - 100.0f) * f32(lean);
    EXPECT_GT(along, 6.0f);
    EXPECT_LT(along, 9.5f);
    const f32 wall_x = x0 + (x1 - x0) * o->pos[2] / 200.0f;
    EXPECT_LT(o->pos[0], wall_x - o->r + 0.5f);
    EXPECT_GT(o->pos[0], wall_x - o->r - 1.5f);
    atb_term(0);
  }
}

// obj_turn: nothing within the lower limit (its bound included); else the
// facing turns by at most turn_speed x the speed scale. The facing -16384
// looks along +x.
TEST_F(ObjMove, TurningTowardAPoint) {
  const f32 east[4] = {10, 0, 0, 1};
  struct Case {
    s32 rot0, speed, limit;
    f32 scale;
    s32 turned, rot1;
  } cases[] = {
      {-16384 + 100, 1000, 100, 1, 0, -16384 + 100},
      {-16384 - 100, 1000, 100, 1, 0, -16384 - 100},
      {-16384 + 101, 1000, 100, 1, 1, -16384},
      {0, 1000, 0, 0.5f, 1, -500},
      {-32000, 1000, 0, 1, 1, -31000},
      {-16384, 1000, 0, 1, 0, -16384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rot0);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    BattleSpeedScale = c.scale;
    _OBJECT* o = add(0, 0, 0);
    o->rot[1] = c.rot0;
    EXPECT_EQ(obj_turn(o, east, c.speed, c.limit), c.turned);
    EXPECT_EQ(ang16(o->rot[1]), ang16(c.rot1));
    EXPECT_EQ(o->pos[0], 0.0f);
  }
}

// obj_pos_move walks toward the point in XZ by speed, whatever the point's
// height, and faces the way it went only with rot_set.
TEST_F(ObjMove, MovingTowardAPointInXZ) {
  const f32 target[4] = {53, -100, 54, 1};
  for (s32 rot_set : {0, 1}) {
    SCOPED_TRACE(rot_set);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(50, 50, 0);
    o->pos[1] = 7.0f;
    o->rot[1] = 1234;
    EXPECT_EQ(obj_pos_move(o, target, 2.0f, 0, rot_set), 1);
    EXPECT_NEAR(o->pos[0], 51.2f, 1e-5);
    EXPECT_EQ(o->pos[1], 7.0f);
    EXPECT_NEAR(o->pos[2], 51.6f, 1e-5);
    if (rot_set) {
      f32 ahead[4];
      obj_get_move_pos(ahead, o, 0, 1.0f);
      EXPECT_NEAR(ahead[0], 0.6f, 0.01f);
      EXPECT_NEAR(ahead[2], 0.8f, 0.01f);
    } else {
      EXPECT_EQ(o->rot[1], 1234);
    }
  }
}

// The gap between two characters: their distance less both radii, never
// below 0 (our choice: the distance in XZ, as the name says).
TEST_F(ObjMove, TheGapBetweenTwoCharacters) {
  struct Case {
    f32 x, z, gap;
  } cases[] = {{6, 8, 3}, {-6, 8, 3}, {3, 4, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* a = add(0, 0, 0, 3.0f);
    _OBJECT* b = add(c.x, c.z, 0, 4.0f);
    EXPECT_NEAR(obj_distanceD2(a, b), c.gap, 1e-5);
    EXPECT_NEAR(obj_distanceD2(b, a), c.gap, 1e-5);
  }
}
}  // namespace
