// The placement and event-camera editor driven frame by frame through pad
// 0's raw record: the camera editor on the script camera, the position
// editor on the objects of the ring, and the track's source print.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "game/cam.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "script/scp_camera.h"
#include "script/scp_debug.h"
#include "tests/script/scp_test_fixture.h"

namespace {
constexpr u32 L = PAD_TRIGGER_L, R = PAD_TRIGGER_R, A = PAD_BUTTON_A, B = PAD_BUTTON_B, X = PAD_BUTTON_X,
              Y = PAD_BUTTON_Y, LEFT = PAD_BUTTON_LEFT, RIGHT = PAD_BUTTON_RIGHT, UP = PAD_BUTTON_UP;

// One frame of pad 0: held bits, the newly pressed ones (also repeated) and
// the sticks.
struct Pad {
  u32 held = 0, pressed = 0;
  s16 alx = 0, aly = 0, arx = 0, ary = 0;
};

class DbgEditor : public ScpObjTest {
 protected:
  _CAMERA plain{};  // a camera that is not the script camera
  void SetUp() override {
    ScpObjTest::SetUp();
    camera_system_init();
    std::memset(CnData, 0, sizeof CnData);
    Player1 = obj_create(1);
    flag_bit_set(kScpDebugFlag);
  }
  void TearDown() override {
    CurrentCamera = nullptr;
    scp_event_camera = nullptr;
    ScpObjTest::TearDown();
  }
  static void edit(_OBJECT* obj) {
    start_task([obj] { scp_dbg_obj_move(obj); });
  }
  // The camera editor on a script camera looking from (0, -20, 50) at the
  // origin with fov 30.
  static void edit_camera() {
    scp_camera_set();
    const f32 eye[4] = {0, -20, 50, 1}, tgt[4] = {0, 0, 0, 0};
    std::memcpy(scp_cam.look, eye, sizeof eye);
    std::memcpy(scp_cam.at, tgt, sizeof tgt);
    scp_cam.fov = 30.0f;
    scp_cam.cam.ry = 0.0f;
    edit(Player1);
  }
  // One frame with pad 0 in state p; the script camera steps a running
  // track after the tasks, as the camera system does.
  static void step(const Pad& p = {}) {
    _CN_DATA& c = CnData[0];
    c.cnt = p.held | p.pressed;
    c.trg = c.rpt = p.pressed;
    c.alx = p.alx, c.aly = p.aly, c.arx = p.arx, c.ary = p.ary;
    frame();
    if (CurrentCamera && CurrentCamera->type == 3) scp_event_cam_calc();
    std::memset(&c, 0, sizeof c);
  }
  static void steps(int n, const Pad& p = {}) {
    for (int i = 0; i < n; ++i) step(p);
  }
  static _EVENT_CAM_DATA& track() { return scp_event_camera_dbg; }
  // A track of n keys: eye key k at (k, -k, 10k), target (2k, 0, 0), fov 25 + k.
  static void keys(s32 n, f32 end = 30.0f) {
    _EVENT_CAM_DATA& t = track();
    t = {0.0f, end, 20.0f, n, {}, {}, {}};
    for (s32 k = 0; k < kEventCamKeyMax; ++k) {
      const f32 kf = f32(k);
      const f32 look[4] = {kf, -kf, 10 * kf, 1}, at[4] = {2 * kf, 0, 0, 1}, val[4] = {25 + kf, 0, 0, 0};
      std::memcpy(t.look[k], look, sizeof look);
      std::memcpy(t.at[k], at, sizeof at);
      std::memcpy(t.val[k], val, sizeof val);
    }
  }
  std::vector<std::string> lines_from(const std::string& first) {
    const auto& t = trace();
    std::vector<std::string> out;
    bool on = false;
    for (const auto& l : t) {
      on = on || l == first;
      if (on) out.push_back(l);
    }
    return out;
  }
};

// The key list edited from the pad: what insert, delete, select and the
// test play do at the ends of the list.
TEST_F(DbgEditor, CameraKeyCases) {
  struct Case {
    const char* what;
    s32 keys_before;
    std::vector<Pad> pads;
    s32 keys_after;
    f32 eye_x;  // the eye the camera shows afterwards
  } const cases[] = {
      {"insert on an empty track takes the camera's values as key 0", 0, {{0, A}}, 1, 0.0f},
      {"insert with 16 keys does nothing", 16, {{0, A}}, 16, 0.0f},
      {"delete with no keys does nothing", 0, {{0, B}}, 0, 0.0f},
      {"deleting the only key keeps the values under edit", 1, {{0, RIGHT}, {0, 0, 100, 0}, {0, B}}, 0, 1.0f},
      {"select wraps from key 0 back to the last key", 4, {{0, LEFT}}, 4, 3.0f},
      {"select past the last key wraps to key 0", 3, {{0, RIGHT}, {0, RIGHT}, {0, RIGHT}, {0, RIGHT}}, 3, 1.0f},
      {"insert after key 1 makes key 2, the later ones move up", 3, {{0, RIGHT}, {0, A}}, 4, 1.0f},
      {"delete of key 1 shows the key that moved into its place", 3, {{0, RIGHT}, {0, B}}, 2, 2.0f},
      {"a key count above 16 written by a script is read as 16", 40, {{0, B}}, 15, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys(c.keys_before);
    edit_camera();
    step();
    for (const Pad& p : c.pads) step(p);
    EXPECT_EQ(track().key_n, c.keys_after);
    EXPECT_EQ(scp_cam.look[0], c.eye_x);
    flag_bit_clr(kScpDebugFlag);
    steps(2);
    ASSERT_TRUE(task_done_);
    flag_bit_set(kScpDebugFlag);
  }
  // Insert into a full list's middle drops the sixteenth key.
  keys(15);
  edit_camera();
  step({0, RIGHT});
  step({0, A});
  EXPECT_EQ(track().key_n, 16);
  EXPECT_EQ(track().look[2][0], 1.0f);  // key 1's values, shown when inserted
  EXPECT_EQ(track().look[15][0], 14.0f);
}

TEST_F(DbgEditor, TestPlayOfTwoKeysIsRefusedAndOfOneHoldsKeyZeroToTheEnd) {
  keys(2);
  edit_camera();
  step();
  step({L, A});
  EXPECT_TRUE(has_dev_line("scp_event_cam_set()"));
  EXPECT_TRUE(has_dev_line("keyの値は１か３～１６にしてください\n"));
  EXPECT_EQ(scp_event_camera, nullptr);
  EXPECT_EQ(trace_count("editor test play refused 2"), 1);

  flag_bit_clr(kScpDebugFlag);
  steps(2);
  flag_bit_set(kScpDebugFlag);
  keys(1, 12.0f);
  edit_camera();
  step();
  step({L, A});
  int played = 0;
  while (scp_event_camera == &track() && played < 100) {
    EXPECT_EQ(scp_cam.look[1], 0.0f);  // key 0, not the editor's eye
    EXPECT_EQ(scp_cam.look[2], 0.0f);
    step();
    ++played;
  }
  EXPECT_EQ(played, 12);
  EXPECT_EQ(track().frame, 12.0f);
  EXPECT_EQ(trace_count("editor test play ended 12.0"), 1);
  // The next frame starts from the view the track left.
  step();
  EXPECT_EQ(scp_cam.look[3], 1.0f);
  EXPECT_EQ(scp_cam.look[2], 0.0f);
  EXPECT_EQ(scp_cam.fov, 20.0f);
}

TEST_F(DbgEditor, SticksMoveTheValuesWithinTheirLimits) {
  keys(0, 3.0f);
  edit_camera();
  step();
  // R and L with the right stick down: end_frame by 8 a frame, never below 0.
  step({L | R, 0, 0, 0, 0, -100});
  EXPECT_EQ(track().end_frame, 0.0f);
  track().end_frame = 99995.5f;
  step({L | R, 0, 0, 0, 0, 100});
  EXPECT_EQ(track().end_frame, 99999.0f);
  track().end_frame = 10.7f;
  step({R, 0, 0, 0, 0, 1});
  EXPECT_EQ(track().end_frame, 14.0f);  // trunc(10.7 + 4)
  // R with the left stick down lowers the fov 0.4 below 20 ...
  step({R, 0, 0, -30000});
  EXPECT_FLOAT_EQ(scp_cam.fov, 29.6f);
  for (int i = 0; i < 30; ++i) step({R, 0, 0, -1});
  EXPECT_LT(scp_cam.fov, 20.0f);
  // ... and the next frame raises it back to 20.
  step();
  EXPECT_EQ(scp_cam.fov, 20.0f);
  // L with the left stick up raises the eye's y by 2; a flat push moves it
  // by 1 along the stick's direction, however far it is pushed.
  const f32 y = scp_cam.look[1];
  step({L, 0, 0, 5});
  EXPECT_EQ(scp_cam.look[1], y + 2.0f);
  const f32 x = scp_cam.look[0];
  step({0, 0, 3, 0});
  EXPECT_NEAR(scp_cam.look[0], x + std::sin(CurrentCamera->ry + std::atan2(3.0f, 0.0f)), 1e-5);
}

TEST_F(DbgEditor, ARunningTrackStopsWhileEditingAndResumesAfterwards) {
  keys(3, 60.0f);
  _EVENT_CAM_DATA mine = track();
  mine.look[0][0] = 7.0f;
  scp_camera_set();
  scp_event_cam_set(&mine);
  edit(Player1);
  step();
  EXPECT_EQ(scp_event_camera, nullptr);
  EXPECT_EQ(scp_cam.look[0], 7.0f);  // key 0 of the copy
  EXPECT_EQ(scp_cam.fov, 20.0f);     // the track's own fov
  const f32 at = mine.frame;
  steps(5);
  EXPECT_EQ(mine.frame, at);
  CurrentCamera = &plain;
  step();
  EXPECT_EQ(scp_event_camera, &mine);
}

// The position editor on a small ring: oldest first, Player1, a, b (the
// ring runs newest first: b, a, Player1).
TEST_F(DbgEditor, PositionEditorCases) {
  _OBJECT* a = obj_create(2);
  _OBJECT* b = obj_create(3);
  CurrentCamera = &plain;
  plain.ry = 0.0f;
  a->rot[1] = 65000;
  edit(a);
  step();
  EXPECT_NE(a->stat & OBJ_STAT_NO_CHECK, 0u);
  // The stick moves a along +x and turns it to face there (heading wrapped).
  step({0, 0, 100, 0});
  EXPECT_FLOAT_EQ(a->pos[0], 1.0f);
  EXPECT_EQ(a->rot[1], (16384 + 0x8000) & 0xFFFF);
  // A and LEFT turn by 800 unwrapped; A and UP lift by 0.1 (y down).
  a->rot[1] = 65000;
  step({A, LEFT});
  EXPECT_EQ(a->rot[1], 65800);
  step({A | L, UP});
  EXPECT_FLOAT_EQ(a->pos[1], -0.2f);
  // Y and RIGHT widen the talk radius, with R four times as fast.
  const f32 talk = a->talk_r;
  step({Y | R, RIGHT});
  EXPECT_FLOAT_EQ(a->talk_r, talk + 0.4f);
  // Chara select: a's next is Player1, whose next is the ring's head: the
  // step after Player1 skips it to b.
  step({B, LEFT});
  EXPECT_EQ(a->stat & OBJ_STAT_NO_CHECK, 0u);
  EXPECT_NE(Player1->stat & OBJ_STAT_NO_CHECK, 0u);
  step({B, LEFT});
  EXPECT_NE(b->stat & OBJ_STAT_NO_CHECK, 0u);
  step({B, RIGHT});
  step({B, RIGHT});
  EXPECT_NE(a->stat & OBJ_STAT_NO_CHECK, 0u);
  step({B, LEFT});
  // The stick never moves Player1; its height still changes.
  const f32 px = Player1->pos[0];
  step({0, 0, 100, 100});
  step({A, PAD_BUTTON_DOWN});
  EXPECT_EQ(Player1->pos[0], px);
  EXPECT_FLOAT_EQ(Player1->pos[1], 0.1f);
  EXPECT_EQ(trace_count("editor mode position CHARA SELECT"), 1);
  EXPECT_EQ(trace_count("editor mode position POS ROT"), 2);
}

TEST_F(DbgEditor, AReleasedObjectGivesTheEditorBackToThePlayer) {
  _OBJECT* a = obj_create(2);
  CurrentCamera = &plain;
  edit(a);
  step();
  obj_release(a);
  step({0, 0, 100, 0});
  EXPECT_EQ(trace_count("editor object gone, edits 1"), 1);
  EXPECT_NE(Player1->stat & OBJ_STAT_NO_CHECK, 0u);
  EXPECT_EQ(Player1->pos[0], 0.0f);
  // Without a player either the editor ends.
  obj_release(Player1);
  Player1 = nullptr;
  step();
  EXPECT_TRUE(task_done_);
}

TEST_F(DbgEditor, TheScriptCameraEndsThePositionEditorAndDebugMode) {
  CurrentCamera = &plain;
  edit(Player1);
  step();
  scp_camera_set();
  step();
  EXPECT_FALSE(flag_bit(kScpDebugFlag));
  step();
  EXPECT_TRUE(task_done_);
  EXPECT_EQ(Player1->stat & OBJ_STAT_NO_CHECK, 0u);
  EXPECT_EQ(trace_count("editor mode camera"), 0);
}

TEST_F(DbgEditor, TheTrackPrintsAsSourceText) {
  keys(3, 45.9f);
  edit_camera();
  step();
  step({L, Y});
  const std::vector<std::string> want = {
      "-----------------------",
      "scp_event_cam_param( 0.000f, -20.000f, 50.000f, 0.000f, 0.000f, 0.000f, 30.000f );",
      "-----------------------",
      "SCP_EVENT_CAMERA_WORK event_cam_data_00 = {",
      "\t0,\t// float\tframe;",
      "\t45,\t// float\tend_frame;",
      "\t30.000f,\t// float\tfov;",
      "\t3, // int\t\tkey_n;",
      "\t// VECTOR\tlook[SCP_CAMERA_POINT_MAX];",
      "\t{",
      "\t\t{ 0.000,-0.000,0.000},",
      "\t\t{ 1.000,-1.000,10.000},",
      "\t\t{ 2.000,-2.000,20.000},",
      "\t},",
      "\t// VECTOR\tat[SCP_CAMERA_POINT_MAX];",
      "\t{",
      "\t\t{ 0.000,0.000,0.000},",
      "\t\t{ 2.000,0.000,0.000},",
      "\t\t{ 4.000,0.000,0.000},",
      "\t},",
      "\t// VECTOR\tval[SCP_CAMERA_POINT_MAX];",
      "\t{",
      "\t\t{ 25.000,0.000,0.000},",
      "\t\t{ 26.000,0.000,0.000},",
      "\t\t{ 27.000,0.000,0.000},",
      "\t}",
      "};",
      "-----------------------",
  };
  EXPECT_EQ(lines_from(want[0]), want);
}

TEST_F(DbgEditor, ThePlacementPrintsAsARow) {
  CurrentCamera = &plain;
  Player1->pos[0] = 12.5f, Player1->pos[1] = -3.0f, Player1->pos[2] = 40.25f;
  Player1->rot[1] = 65536 + 16384;
  Player1->talk_r = 15.0f;
  const f32 at[4] = {0, 0, 0, 0}, eye[4] = {0, 0, 100, 0};
  std::memcpy(trace_cam.at1, at, sizeof at);
  std::memcpy(trace_cam.look1, eye, sizeof eye);
  edit(Player1);
  step();
  step({X, UP});
  const std::vector<std::string> want = {" { 12.500f, -3.000f, 40.250f, 16384 }, 15.000",
                                         " DEG_ANG(" + std::to_string(s32(f32(CalcP2PAng(eye, at)) * 0.00549316f)) +
                                             ")"};
  EXPECT_EQ(lines_from(want[0]), want);
}
}  // namespace
