// The dolphin ride of the shared scene library, in-process: the swim along
// its keys (time- and speed-driven, with the frame counts a module's data
// may hold), the choice of the swim path, the bob, the riders' jumps and the
// rows that must do nothing without their dolphin.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include <cmath>
#include <cstring>
#include "engine/vq_mtx.h"
#include "game/u_pad.h"
#include "scp_src/common/scene.h"
#include "script/scp_map.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/script/scp_test_fixture.h"

namespace {
// Three keys along x, facings 0, 16384, 32768.
f32 g_pos[3][4] = {{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}};
f32 g_rot[3][4] = {{0, 0, 0, 0}, {16384, 0, 0, 0}, {32768, 0, 0, 0}};

class Iruka : public ScpObjTest {
 protected:
  static inline _OBJECT* dolphin;
  static inline s32 frames_arg, mode_arg;
  static inline f32 speed_arg;
  void SetUp() override {
    ScpObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    dolphin = obj_create(2);
    dolphin->mol = mot_list_of({{0, 10}, {101, 10}, {102, 10}}, 103);
    obj_motion_set(dolphin, 0);
    InitMatrixSystem();  // the sine table
    event_start_id = 199;
    ScpExitId = 0;
    scp_map_come_id_set(-1);
    iruka_up_down = ride_proc = partyCount = camera_stat = 0;
    for (_OBJECT*& o : pobj) o = nullptr;
    std::memset(MPadData, 0, sizeof MPadData);
  }
  // Starts the swim as task code; the test steps its frames.
  static void start_swim(s32 frames, s32 mode, f32 speed) {
    frames_arg = frames, mode_arg = mode, speed_arg = speed;
    start_task([] { scp_iruka_move(dolphin, 3, g_pos, g_rot, -1, frames_arg, mode_arg, speed_arg); });
  }
  // Frames until the running task returns (at most limit).
  static int frames_to_end(int limit) {
    int n = 0;
    while (!task_done_ && n < limit) frame(), ++n;
    return n;
  }
};

// Mode 1 over 74 frames: placed on the first key at once, motion 101 from
// frame 60, and after frame 74 done on the last key; the speed is kept.
TEST_F(Iruka, TimeDrivenSwimSwitchesMotionAtSixtyAndEndsOnTheLastKey) {
  dolphin->speed = 2.5f;
  start_swim(74, 1, 1.0f / 30);
  frame();  // frame 0 placed
  EXPECT_FLOAT_EQ(dolphin->pos[0], 0.0f);
  EXPECT_EQ(dolphin->motnum, 102);
  frames(59);  // frames 1..59
  EXPECT_EQ(dolphin->motnum, 102);
  frame();  // frame 60
  EXPECT_EQ(dolphin->motnum, 101);
  EXPECT_EQ(frames_to_end(100), 15);  // frames 61..74, then the end
  EXPECT_NEAR(dolphin->pos[0], 20.0f, 0.01f);
  EXPECT_NEAR(dolphin->rot[1], 32768, 8);
  EXPECT_FLOAT_EQ(dolphin->speed, 2.5f);
  EXPECT_EQ(dolphin->stat & (OBJ_STAT_WALL | OBJ_STAT_SOLID), 0u);
}

// Frame counts a module's table may hold: a time-driven swim of no frames
// goes to the last key and ends without waiting; a speed-driven one starts
// at full speed. Nothing divides by them.
TEST_F(Iruka, SwimWithNoFramesEndsAtOnceOrRunsAtFullSpeed) {
  for (s32 frames : {0, -3}) {
    SCOPED_TRACE(frames);
    start_swim(frames, 1, 1.0f / 30);
    EXPECT_EQ(frames_to_end(5), 1);
    EXPECT_FLOAT_EQ(dolphin->pos[0], 20.0f);

    start_swim(frames, 0, 0.5f);
    frame();  // u = 0.5 at once: half way to the second key
    EXPECT_NEAR(dolphin->pos[0], 5.0f, 0.5f);
    EXPECT_EQ(frames_to_end(10), 4);  // u 1.0, 1.5, 2.0 (the last key), then past it
    EXPECT_FALSE(has_dev_line("scp_iruka_move: no dolphin or no keys (3)"));
  }
}

// Leaving through the event exit: row 1 of the library's table (scene046's
// swim off) fades out at its frame 30, links motion 102 at frame 4 and
// ends once past its last key, without a frame limit of its own.
TEST_F(Iruka, LeavingSwimFadesAtFrameThirty) {
  ScpExitId = 199;
  ASSERT_EQ(get_jump_tbl_id(0), 1);
  const IRUKA_JUMP_TBL& t = jump_tbl[1];
  EXPECT_STREQ(t.scene, "scene092");
  static const IRUKA_JUMP_TBL* row;
  row = &t;
  start_task([] { scp_iruka_move(dolphin, row->n, row->pos, row->rot, row->fade_frame, row->frames, row->mode, row->speed); });
  frames(30);  // frames 0..29
  EXPECT_EQ(trace_count("fade 10 30 0"), 0);
  EXPECT_FLOAT_EQ(dolphin->motlnk.f, 4.0f);
  frame();  // frame 30
  EXPECT_EQ(trace_count("fade 10 30 0"), 1);
  frames_to_end(200);
  ASSERT_TRUE(task_done_);
  EXPECT_NEAR(dolphin->pos[0], 52.1f, 1.0f);  // near the last key
  EXPECT_NEAR(dolphin->pos[2], -439.9f, 2.0f);
}

// Mode 0 ramps its speed up over `frames`: the first step is 0.
TEST_F(Iruka, SpeedDrivenSwimRampsUp) {
  start_swim(4, 0, 0.4f);
  frame();
  EXPECT_FLOAT_EQ(dolphin->pos[0], 0.0f);
  frame();  // u = 0.1
  EXPECT_NEAR(dolphin->pos[0], 1.0f, 0.2f);
  frames_to_end(40);
}

// The swim path: the event exit takes a row with a negative link whose
// value matches; otherwise the arrival link picks its row; none fits: -1.
TEST_F(Iruka, JumpTableRowByExitOrArrival) {
  struct Case {
    s32 exit, come, value, want;
  } cases[] = {
      {199, -1, 0, 1},   // leaving through the event exit
      {199, 199, 0, 1},  // the exit wins over the arrival
      {199, -1, 5, -1},  // no event row with that value
      {0, 199, 0, 0},    // arrived through link 199
      {0, -1, 0, -1},    // no arrival link
      {0, 7, 0, -1},     // an arrival no row has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exit << " " << c.come << " " << c.value);
    ScpExitId = c.exit;
    scp_map_come_id_set(c.come);
    EXPECT_EQ(get_jump_tbl_id(c.value), c.want);
  }
  event_start_id = -1;  // no event exit: only arrivals count
  ScpExitId = 199;
  scp_map_come_id_set(-1);
  EXPECT_EQ(get_jump_tbl_id(0), -1);
}

// A strong bob: up to 3.0 over the whole-number height, back on it after 15
// frames; the request is taken.
TEST_F(Iruka, StrongBobRisesToThreeAndEndsOnTheWholeHeight) {
  static _TsSys task;
  task = {};
  _OBJECT* row = obj_create(3);
  task.work = row;
  chara_list_tag tag{};
  tag.name = kIrukaName;
  dolphin->scp_tbl = &tag;
  dolphin->pos[1] = 92.4f;
  iruka_up_down = 1;
  start_task([] { iruka_up_down_func(&task); });
  f32 top = -100;
  std::vector<f32> heights;
  for (int i = 0; i < 15; ++i) {
    frame();
    top = std::max(top, dolphin->pos[1]);
    heights.push_back(dolphin->pos[1]);
  }
  frames_to_end(5);
  ASSERT_TRUE(task_done_);
  EXPECT_NEAR(top, 95.0f, 0.01f);
  EXPECT_LE(top, 95.0f);
  // 2340 units a frame: the top a quarter turn in (the eighth height), the
  // fifteenth back at the start.
  EXPECT_EQ(std::max_element(heights.begin(), heights.end()) - heights.begin(), 7);
  EXPECT_NEAR(heights.back(), 92.0f, 0.01f);
  EXPECT_FLOAT_EQ(dolphin->pos[1], 92.0f);
  EXPECT_EQ(iruka_up_down, 0);
}

// Without the dolphin's row the rows do nothing (and the bob request stays
// taken); the skip row ignores the button while its own row is in event
// mode, ending that event instead.
TEST_F(Iruka, RowsWithoutTheirDolphinOrInEventMode) {
  static _TsSys task;
  task = {};
  _OBJECT* row = obj_create(3);
  task.work = row;
  iruka_up_down = 2;
  ride_proc = 1;
  partyCount = 4;
  pobj[0] = Player1;
  Player1->pos[0] = 7.0f;
  in_task([] {
    iruka_up_down_func(&task);
    link_coordinate_func(&task);
  });
  EXPECT_EQ(iruka_up_down, 0);
  EXPECT_FLOAT_EQ(Player1->pos[0], 7.0f);

  MPadData[0].trg = 0x8;
  scp_map_come_id_set(131);
  row->stat |= OBJ_STAT_EVENT;
  in_task([] { skip_event_scene070_func(&task); });
  EXPECT_EQ(row->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(trace_count("fade 10 30 0"), 0);
}

// A rider whose attachment node the dolphin's model lacks keeps its
// position; its facing still follows.
TEST_F(Iruka, ARiderWithoutItsNodeKeepsItsPosition) {
  static chara_list_tag tag;
  tag = {};
  tag.name = kIrukaName;
  dolphin->scp_tbl = &tag;
  dolphin->rot[1] = 1234;
  for (f32& v : iruka::ride_point[0]) v = 99.0f;  // left from an earlier frame
  ride_proc = 1;
  partyCount = 1;
  pobj[0] = Player1;
  Player1->pos[0] = 7.0f;
  Player1->scp_stat |= kIrukaFollowNode | kIrukaFollowFacing;
  static _TsSys task;
  task = {};
  link_coordinate_func(&task);
  EXPECT_FLOAT_EQ(Player1->pos[0], 7.0f);
  EXPECT_EQ(Player1->rot[1], 1234);
}

// Riders jump in order; the one whose party_id entry is 3 starts two
// frames later. Each lands on its target after its wait and 16 steps.
TEST_F(Iruka, RiderWithPartyIdThreeJumpsTwoFramesLater) {
  static f32 targets[2][4] = {{5, 0, 0, 0}, {5, 0, 5, 0}};
  _OBJECT* member = obj_create(4);
  for (_OBJECT* o : {Player1, member}) o->mol = mot_list_of({{0, 10}, {173, 10}, {174, 10}}, 175);
  pobj[0] = Player1;
  pobj[1] = member;
  partyCount = 2;
  GameEnv.party_id[0] = 1;
  GameEnv.party_id[1] = 3;
  start_task([] { scp_get_on_iruka(dolphin, targets); });
  auto landing = [&](_OBJECT* o, const f32* t) {
    int n = 0;
    while (!(o->pos[0] == t[0] && o->pos[2] == t[2]) && n < 200) frame(), ++n;
    return n;
  };
  const int first = landing(Player1, targets[0]);
  EXPECT_EQ(first, 5 + 16);
  const int second = landing(member, targets[1]);
  EXPECT_EQ(second, 15 + 2 + 5 + 16);  // the first's settling frames, then its own late jump
  EXPECT_EQ(iruka_up_down, 1);
  frames_to_end(40);
  GameEnv.party_id[1] = 0;
}
}  // namespace
