// The ride units of the shared scene library as host code: the elevator
// event's table and its refusals, the exit ride's station tables, its eased
// journey with riders and the wagon's six places, and the fade out of the
// map.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class SceneLibRide : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();
    ride_member_c = ride_setup = ride_start = ride_type = 0;
    elevator_event = {};
  }
};

// Rows of the elevator-event table as they are written out.
TEST(SceneLibRides, ElevatorEventRowsHoldTheElevatorAndPlace) {
  struct Row {
    s32 row, elevator;
    f32 x, y, z, facing;
  } rows[] = {
      {1, 2, -170, 0, -50, 49152},
      {4, 58, -1130, -350, -186, 32768},
      {6, 30, 0, 0, 90, 0},
      {16, 2, -1186.4f, -285, -412.2f, -16384},
      {17, 53, 417.2f, 0, -317, 49152},
  };
  for (const Row& r : rows) {
    const ScpElevatorEventRow& e = elevator_event_data[r.row];
    EXPECT_EQ(e.elevator, r.elevator) << r.row;
    EXPECT_EQ(e.pos[0], r.x) << r.row;
    EXPECT_EQ(e.pos[1], r.y) << r.row;
    EXPECT_EQ(e.pos[2], r.z) << r.row;
    EXPECT_EQ(e.pos[3], r.facing) << r.row;
  }
  EXPECT_EQ(elevator_event_data[0].elevator, 0);
}

// A row the table lacks, or a request without the player, rides nothing:
// the routine returns at once with a line (no elevator is asked for).
TEST_F(SceneLibRide, ElevatorEventRefusesRowsOutsideTheTableAndNoPlayer) {
  Player1 = obj_create(1);
  struct Case {
    s32 row;
    const char* names[5];
    const char* line;
  } cases[] = {
      {18, {"Player1"}, "scp_elevator_event: row 18 is not in 0..17"},
      {-1, {"Player1"}, "scp_elevator_event: row -1 is not in 0..17"},
      {6, {"誰か", nullptr, "誰も"}, "scp_elevator_event: row 6 names no player"},
  };
  for (const Case& c : cases) {
    elevator_event.row = c.row;
    for (s32 i = 0; i < 5; ++i) elevator_event.names[i] = c.names[i];
    scp_elevator_event();
    EXPECT_TRUE(has_dev_line(c.line)) << c.line;
  }
}

// The labels: "Player1" leads and is no rider; names that find nobody are
// skipped.
TEST_F(SceneLibRide, ElevatorEventRidersAreTheNamedCharactersFound) {
  Player1 = obj_create(1);
  elevator_event = {6, {"Player1", "居ない人", nullptr, "Player1"}};
  _OBJECT* leader = nullptr;
  _OBJECT* riders[5] = {};
  EXPECT_EQ(scp_elevator_event_riders(&leader, riders), 0);
  EXPECT_EQ(leader, Player1);
  elevator_event = {6, {"居ない人"}};
  scp_elevator_event_riders(&leader, riders);
  EXPECT_EQ(leader, nullptr);
}

// The station's places: six per end, the +z end the -z end mirrored with
// x swapped; boarding faces 32768 at -z and 0 at +z, alighting faces 0.
TEST(SceneLibRides, StationPlacesOfBothEnds) {
  const f32 board[6][2] = {{-13.5f, -3476}, {13.5f, -3476}, {-13.5f, -3504}, {13.5f, -3504}, {-13.5f, -3532}, {13.5f, -3532}};
  const f32 off[6][2] = {{13.5f, -3726}, {-13.5f, -3726}, {13.5f, -3754}, {-13.5f, -3754}, {13.5f, -3782}, {-13.5f, -3782}};
  for (s32 i = 0; i < 6; ++i) {
    EXPECT_EQ(ride_point[0][i][0], board[i][0]) << i;
    EXPECT_EQ(ride_point[0][i][2], board[i][1]) << i;
    EXPECT_EQ(ride_point[0][i][3], 32768.0f) << i;
    EXPECT_EQ(ride_point[1][i][0], -board[i][0]) << i;
    EXPECT_EQ(ride_point[1][i][2], -board[i][1]) << i;
    EXPECT_EQ(ride_point[1][i][3], 0.0f) << i;
    EXPECT_EQ(ride_off_point[0][i][0], off[i][0]) << i;
    EXPECT_EQ(ride_off_point[0][i][2], off[i][1]) << i;
    EXPECT_EQ(ride_off_point[1][i][0], -off[i][0]) << i;
    EXPECT_EQ(ride_off_point[1][i][2], -off[i][1]) << i;
    for (s32 t = 0; t < 2; ++t) EXPECT_EQ(ride_off_point[t][i][3], 0.0f) << i;
  }
  EXPECT_EQ(exitride[0].exit_id, 48);
  EXPECT_STREQ(exitride[0].map, "map/city/c01/scene052_a_wagon_1.map");
  EXPECT_EQ(exitride[0].start_z, -3700.0f);
  EXPECT_EQ(exitride[0].end_z, -3504.0f);
  EXPECT_STREQ(exitride[0].wagon, "wagon");
  EXPECT_EQ(exitride[0].light, 2);
  EXPECT_EQ(exitride[1].exit_id, 101);
  EXPECT_STREQ(exitride[1].map, "map/city/c01/scene052_a_wagon2_1.map");
  EXPECT_EQ(exitride[1].start_z, 3700.0f);
  EXPECT_EQ(exitride[1].end_z, 3504.0f);
  EXPECT_STREQ(exitride[1].wagon, "wagon2");
  EXPECT_EQ(exitride[1].light, 3);
  EXPECT_EQ(ride_entry.uid, 400);
  EXPECT_EQ(ride_entry.pos[2], -3504.0f);
}

// Six riders fit; a seventh, and nobody, are refused.
TEST_F(SceneLibRide, TheWagonHoldsSixRiders) {
  _OBJECT* objs[7];
  for (s32 i = 0; i < 7; ++i) objs[i] = obj_create(1 + i);
  for (s32 i = 0; i < 6; ++i) EXPECT_EQ(ride_member_add(objs[i]), 1) << i;
  EXPECT_EQ(ride_member_add(objs[6]), 0);
  EXPECT_TRUE(has_dev_line("ride_member_add: the wagon holds 6 riders"));
  EXPECT_EQ(ride_member_c, 6);
  EXPECT_EQ(ride_member[5], objs[5]);
  ride_member_c = 0;
  EXPECT_EQ(ride_member_add(nullptr), 0);
  EXPECT_EQ(ride_member_c, 0);
}

// The journey: 270 frames along z, eased from rest to rest; the row has
// covered exactly half at frame 135, and the riders move with it with
// their walls off; towards -z for type 1.
TEST_F(SceneLibRide, JourneyIsEasedOver270FramesAndCarriesTheRiders) {
  static _OBJECT* row;
  static s32 type;
  for (s32 t : {0, 1}) {
    type = t;
    const f32 dir = t == 0 ? 1.0f : -1.0f;
    row = obj_create(1);
    row->pos[2] = -3504.0f * dir;
    ride_member_c = 0;
    _OBJECT* riders[3];
    for (s32 i = 0; i < 3; ++i) {
      riders[i] = obj_create(2 + i);
      riders[i]->pos[2] = row->pos[2] + 28.0f * f32(i - 1);
      riders[i]->stat |= OBJ_STAT_WALL;
      ride_member_add(riders[i]);
    }
    start_task([] { ride_member_ride_move(row, type); });
    frame();
    EXPECT_NEAR(row->pos[2], -3504.0f * dir, 0.01f);  // the easing starts a hair above 0
    EXPECT_EQ(riders[0]->stat & OBJ_STAT_WALL, 0u);
    frames(135);  // steps 0..135
    EXPECT_EQ(row->pos[2], 0.0f) << t;
    EXPECT_FLOAT_EQ(riders[2]->pos[2], 28.0f) << t;
    f32 last = row->pos[2];
    frames(134);  // to step 269
    EXPECT_GT(row->pos[2] * dir, last * dir);
    EXPECT_NEAR(row->pos[2], 3504.0f * dir, 0.5f) << t;
    last = row->pos[2];
    frame();
    EXPECT_TRUE(task_done_);
    EXPECT_EQ(row->pos[2], last);  // no step after the last frame
    EXPECT_NE(riders[1]->stat & OBJ_STAT_WALL, 0u);
    EXPECT_FLOAT_EQ(riders[1]->pos[2] - row->pos[2], 0.0f);
  }
}

// The easing itself: (almost) 0 at the start, a half in the middle, rising all the
// way, and slow at both ends.
TEST(SceneLibRides, JourneyEasing) {
  InitMatrixSystem();
  EXPECT_NEAR(ride_ease(0.0f), 0.0f, 1e-6f);  // the table's last step below a quarter turn
  EXPECT_EQ(ride_ease(0.5f), 0.5f);
  f32 prev = 0.0f, first = 0.0f, middle = 0.0f;
  for (s32 i = 1; i < kRideFrames; ++i) {
    const f32 e = ride_ease(f32(i) / kRideFrames);
    EXPECT_GE(e, prev) << i;
    if (i == 1) first = e - prev;
    if (i == 135) middle = e - prev;
    prev = e;
  }
  EXPECT_LT(first, middle / 10);
  EXPECT_GT(prev, 0.999f);
}

// Leaving the map: after the 10-frame wait and the motion's frame, full
// alpha for loop steps 0..30, then a 30th less each frame; after the 60
// steps (29 fading, never quite 0) the character is hidden, untalkable and
// not solid.
TEST_F(SceneLibRide, MapOutHoldsThenFadesAndRemovesTheCharacter) {
  static _OBJECT* obj;
  obj = obj_create(1);
  obj->color[3] = 1.0f;
  obj->stat |= OBJ_STAT_VISIBLE | OBJ_STAT_TALK | OBJ_STAT_SOLID;
  obj->talk_r = 20.0f;
  start_task([] { scp_obj_map_out_ex(obj, OBJ_MOTNUM_STAND, nullptr); });
  s32 full = 0, fading = 0, n = 0;
  f32 last = 1.0f;
  while (!task_done_ && n++ < 200) {
    frame();
    if (task_done_) break;
    if (obj->color[3] == 1.0f) {
      ++full;
    } else {
      EXPECT_NEAR(last - obj->color[3], 1.0f / 30, 1e-5f) << n;
      ++fading;
    }
    last = obj->color[3];
  }
  EXPECT_TRUE(task_done_);
  EXPECT_EQ(full, 10 + 1 + 31);
  EXPECT_EQ(fading, 29);
  EXPECT_NEAR(last, 1.0f / 30, 1e-5f);
  EXPECT_NEAR(obj->color[3], 1.0f / 30, 1e-5f);
  EXPECT_EQ(obj->stat & (OBJ_STAT_VISIBLE | OBJ_STAT_TALK | OBJ_STAT_SOLID), 0u);
  EXPECT_EQ(obj->talk_r, 0.0f);
}
// The escalator with a ticket counted: the breakfast event (the library's
// default: its development line) runs once per approach; standing on
// within 16 runs nothing more; 16 or more away clears the latch and the
// next approach runs it again. A request of the row itself only ends it.
TEST_F(SceneLibRide, EscalatorRunsOncePerApproach) {
  static _OBJECT* row;
  static _TsSys task;
  Player1 = obj_create(1);
  row = obj_create(2);
  row->pos[2] = 100.0f;
  task.work = row;
  item_tyousyokuken_cnt = 1;
  range_flag = 0;
  const char* line = "event_tyousyokuken: this scene has no breakfast event";
  struct Step {
    f32 z;       // the player's place
    s32 events;  // breakfast events so far
    s32 latch;
  } steps[] = {{70, 0, 0}, {90, 1, 1}, {95, 1, 1}, {116, 1, 0}, {85, 2, 1}, {84.1f, 2, 1}};
  s32 seen = 0;
  for (const Step& s : steps) {
    Player1->pos[2] = s.z;
    in_task([] { escalator_func(&task); });
    for (const auto& l : err_print_buf) seen += std::strcmp(l, line) == 0;
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    EXPECT_EQ(seen, s.events) << s.z;
    EXPECT_EQ(range_flag, s.latch) << s.z;
    EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u) << s.z;  // the player's event was ended
  }
  row->stat |= OBJ_STAT_EVENT;
  Player1->pos[2] = 116.0f;
  in_task([] { escalator_func(&task); });
  EXPECT_EQ(row->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(range_flag, 1);  // the request's frame does not look at the distance
  item_tyousyokuken_cnt = 0;
}
// Which end the wagon waits at when the scene starts: a loaded save takes
// it from flag 14 (the +z end after a ride there), a normal entry from the
// player's end; the row's z sign follows, and flag 14 says the end.
TEST_F(SceneLibRide, TheWagonWaitsAtTheSavedEndOrThePlayers) {
  Player1 = obj_create(1);
  struct Case {
    bool loaded, flag14;
    f32 player_z;
    s32 type;
    f32 row_z;
  } cases[] = {
      {true, true, -3700, 1, 3504},    // saved after a ride to +z, wherever the player stands
      {true, false, 3700, 0, -3504},
      {false, true, -3700, 0, -3504},  // a normal entry goes by the player's end
      {false, false, 3700, 1, 3504},
  };
  for (const Case& c : cases) {
    ride_type = 0;
    ride_entry.pos[2] = -3504.0f;
    GameFlag = c.loaded ? u32(GAME_FLAG_LOAD) : 0u;
    if (c.flag14) flag_bit_set(14);
    else flag_bit_clr(14);
    Player1->pos[2] = c.player_z;
    exitride_pos_init();
    EXPECT_EQ(ride_type, c.type) << c.loaded << c.flag14 << c.player_z;
    EXPECT_EQ(ride_entry.pos[2], c.row_z) << c.loaded << c.flag14 << c.player_z;
    EXPECT_EQ(flag_bit(14), c.type == 1);
  }
  GameFlag = 0;
  ride_entry.pos[2] = -3504.0f;
}
}  // namespace
