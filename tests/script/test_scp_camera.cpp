// Script cameras over a small field without a map: the follow camera placed
// by angle and given back, keyed tracks step by step, the eased moves of the
// event camera and the services that need a current camera.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "script/scp_camera.h"
#include "script/scp_if.h"
#include "tests/game/cam_field.h"
#include "tests/game/test_loader_fixture.h"

namespace {
// The developer line expected when scp_event_cam_set refuses a track. It tells the user to give 1
// or 3 to 16 keys, which is the range the refusal test probes from both sides.
constexpr const char* kKeyLine = "keyの値は１か３～１６にしてください\n";

// Runs the camera calls against the field and player object held in f. The global pointers outlive
// a test, so SetUp gives them known values and a test may rely on starting without a current
// camera.
class EventCam : public LoaderTest {
 protected:
  CamField f;
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    CurrentFld = &f.slot;
    g_atb_hd_cam = nullptr;
    g_atb_hd_ckb = nullptr;
    GameFlag = 0;
    f.obj.pos[0] = 40.0f, f.obj.pos[1] = -2.0f, f.obj.pos[2] = -30.0f;
    Player1 = &f.obj;
    scp_stub_test_reset();
    camera_system_init();
    // Comes after camera_system_init so that the test starts with no current camera whatever that
    // call leaves. The services test depends on this.
    CurrentCamera = nullptr;
  }
  void TearDown() override {
    // Player1 and CurrentFld point into f, which dies with this test object, so both are dropped
    // before the base class cleans up.
    Player1 = nullptr;
    CurrentFld = nullptr;
    CurrentCamera = nullptr;
    LoaderTest::TearDown();
  }
  // A track of n keys: eye key k (10k, 1 + k, -5k), target (k, 0, 2k),
  // value k 10 + k.
  static _EVENT_CAM_DATA track(s32 n, f32 end, f32 fov) {
    _EVENT_CAM_DATA t{};
    // The frame of 99 is a mark: an accepted set turns it into 0, a refused one leaves it. The
    // loop below fills the whole key array, not just n keys. Key 2, for example, has eye (20, 3,
    // -10), target (2, 0, 4) and value 12.
    t.key_n = n, t.end_frame = end, t.fov = fov, t.frame = 99.0f;
    for (int k = 0; k < kEventCamKeyMax; ++k) {
      const f32 kf = f32(k);
      f32 look[4] = {10 * kf, 1 + kf, -5 * kf, 1}, at[4] = {kf, 0, 2 * kf, 1}, val[4] = {10 + kf, 0, 0, 0};
      std::memcpy(t.look[k], look, sizeof look);
      std::memcpy(t.at[k], at, sizeof at);
      std::memcpy(t.val[k], val, sizeof val);
    }
    return t;
  }
  static bool eye_is(const f32 want[4]) {
    // Exact comparison, as a key must be hit and not just approached. The fourth word is left out
    // because it changes on its own: 1 after a set, 0 after a calculated step.
    return scp_cam.look[0] == want[0] && scp_cam.look[1] == want[1] && scp_cam.look[2] == want[2];
  }
  static bool target_is(const f32 want[4]) {
    return scp_cam.at[0] == want[0] && scp_cam.at[1] == want[1] && scp_cam.at[2] == want[2];
  }
  // Starts body as task code; the test steps the frames itself.
  static void start(std::function<void()> body) { start_task(std::move(body)); }
  // Frames until the task has returned (at most 200).
  static s32 frames_to_end() {
    // The limit keeps a task that never returns from hanging the test; the result is then 200,
    // which no caller expects.
    s32 n = 0;
    while (!task_done_ && n < 200) frame(), ++n;
    return n;
  }
};

TEST_F(EventCam, TrackStepCases) {
  struct Case {
    const char* what;
    s32 key_n;
    f32 end, fov, speed;
    std::function<void(_EVENT_CAM_DATA&)> check;
  };
  const Case cases[] = {
      {"one key holds key 0 for end_frame frames", 1, 5.0f, 0.5f, 1.0f,
       [](_EVENT_CAM_DATA& t) {
         // The fifth call brings the frame to end_frame and answers 0; the four before it answer
         // 1.
         for (int i = 1; i <= 5; ++i) {
           EXPECT_EQ(scp_event_cam_calc(), i < 5 ? 1 : 0) << i;
           EXPECT_TRUE(eye_is(t.look[0]) && target_is(t.at[0])) << i;
           EXPECT_EQ(scp_cam.fov, 10.0f) << i;  // value key 0: the track's fov is below 1
           EXPECT_EQ(scp_cam.look[3], 0.0f);
         }
       }},
      {"three keys pass through each key; a fov of 1 or more is the track's", 3, 60.0f, 25.0f, 1.0f,
       [](_EVENT_CAM_DATA& t) {
         // Call i shows frame i and then advances. Three keys over 60 frames lie 30 apart, so
         // calls 0, 30 and 60 land on keys 0, 1 and 2. Call 59 already answers 0 because the frame
         // has reached 60; the extra call shows the last key and the frame stays at 60.
         for (int i = 0; i <= 60; ++i) {
           const s32 r = scp_event_cam_calc();
           if (i % 30 == 0) {
             EXPECT_TRUE(eye_is(t.look[i / 30]) && target_is(t.at[i / 30])) << i;
           }
           EXPECT_EQ(r, i < 59 ? 1 : 0) << i;
         }
         EXPECT_EQ(scp_cam.fov, 25.0f);
         EXPECT_EQ(t.frame, 60.0f);
       }},
      {"speed 2 ends a 61-frame track after 31 steps", 3, 61.0f, 20.0f, 2.0f,
       [](_EVENT_CAM_DATA&) {
         // Starts at 1 to count the call that answers 0. Thirty steps of 2 reach 60, still short
         // of 61, and the 31st passes it.
         s32 steps = 1;
         while (scp_event_cam_calc() != 0 && steps < 100) ++steps;
         EXPECT_EQ(steps, 31);
       }},
      {"a negative speed runs back to 0 and never ends", 4, 40.0f, 20.0f, 1.0f,
       [](_EVENT_CAM_DATA& t) {
         // Ten steps bring the frame to 10, so ten backward steps reach 0 and the other ninety
         // check that it is held there.
         for (int i = 0; i < 10; ++i) scp_event_cam_calc();
         scp_event_cam_speed(-1.0f);
         for (int i = 0; i < 100; ++i) EXPECT_EQ(scp_event_cam_calc(), 1) << i;
         EXPECT_EQ(t.frame, 0.0f);
         EXPECT_TRUE(eye_is(t.look[0]));
       }},
      {"a track without a length shows its last key and ends", 3, 0.0f, 20.0f, 1.0f,
       [](_EVENT_CAM_DATA& t) {
         // The length is changed after the set, which works because the camera reads the caller's
         // track through its pointer. NaN is included because it fails every ordered comparison,
         // so a plain test for zero or less would miss it.
         for (f32 end : {0.0f, -4.0f, std::nanf("")}) {
           t.end_frame = end;
           EXPECT_EQ(scp_event_cam_calc(), 0) << end;
           EXPECT_TRUE(eye_is(t.look[2]) && target_is(t.at[2])) << end;
         }
       }},
  };
  for (const Case& c : cases) {
    _EVENT_CAM_DATA t = track(c.key_n, c.end, c.fov);
    scp_event_cam_set(&t);
    ASSERT_EQ(scp_event_camera, &t) << c.what;
    EXPECT_EQ(t.frame, 0.0f) << c.what;
    EXPECT_EQ(scp_cam.look[3], 1.0f) << c.what;
    EXPECT_EQ(std::memcmp(&scp_event_camera_dbg, &t, sizeof t), 0) << c.what;
    // Given for every case, so the speed of -1 from the backward case does not carry over into the
    // next.
    scp_event_cam_speed(c.speed);
    SCOPED_TRACE(c.what);
    c.check(t);
  }
  // The camera keeps a pointer and each track was local to its pass of the loop, so the pointer is
  // dropped before the next call. Without a track the step answers 0.
  scp_event_camera = nullptr;
  EXPECT_EQ(scp_event_cam_calc(), 0);
}

TEST_F(EventCam, WrongKeyCountsAreRefusedAndThePreviousTrackRunsOn) {
  // Read before the first set, since an accepted set copies its whole track over these values.
  EXPECT_EQ(scp_event_camera_dbg.frame, -1.0f);  // the editor's start values
  EXPECT_EQ(scp_event_camera_dbg.end_frame, 30.0f);
  EXPECT_EQ(scp_event_camera_dbg.fov, 20.0f);
  _EVENT_CAM_DATA run = track(3, 30.0f, 20.0f);
  scp_event_cam_set(&run);
  for (int i = 0; i < 4; ++i) scp_event_cam_calc();
  for (s32 n : {2, 0, 17, -1}) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    _EVENT_CAM_DATA bad = track(n, 30.0f, 20.0f);
    // Cleared so that the check below proves a refused set still writes the 1.
    scp_cam.look[3] = 0.0f;
    scp_event_cam_set(&bad);
    EXPECT_TRUE(has_dev_line("scp_event_cam_set()")) << n;
    EXPECT_TRUE(has_dev_line(kKeyLine)) << n;
    EXPECT_EQ(scp_event_camera, &run) << n;
    EXPECT_EQ(bad.frame, 99.0f) << n;
    EXPECT_EQ(scp_cam.look[3], 1.0f) << n;
    EXPECT_EQ(scp_event_camera_dbg.key_n, 3) << n;
  }
  // Four steps were run before the refusals, and none of those moved or restarted the track.
  EXPECT_EQ(run.frame, 4.0f);
  // A key count changed in module data after the set is read within the keys.
  run.key_n = 1000;
  EXPECT_EQ(scp_event_cam_calc(), 1);
  EXPECT_TRUE(std::isfinite(scp_cam.look[0]));
}

TEST_F(EventCam, TwoPointMoveBlocksEndFramePlusOneFramesAndEndsOnTheSecondPoint) {
  static const f32 l1[4] = {0, -10, 50, 0}, l2[4] = {33.3f, -7.7f, -41.9f, 0};
  static const f32 a1[4] = {1, 2, 3, 0}, a2[4] = {-5.5f, 0.25f, 17.1f, 0};
  struct Case {
    s32 end_frame, frames;
    const f32 *look, *at;  // where the camera stands afterwards
  } cases[] = {{30, 31, l2, a2}, {7, 8, l2, a2}, {0, 1, l1, a1}, {-3, 0, nullptr, nullptr}};
  // Steps 0 to end_frame take one frame each, so 30 gives 31 frames. With 0 only step 0 runs,
  // which leaves the camera on the first point. A negative count runs no step, and the nines
  // written beforehand must survive.
  for (const Case& c : cases) {
    scp_event_cam_param(9, 9, 9, 9, 9, 9, 1);
    s32 waits = -1;
    start([&] {
      // Measured inside the task, so frames spent starting or finishing it do not count.
      const s32 from = FrameCount;
      scp_event_cam_move_two_point(l1, l2, a1, a2, 30.0f, c.end_frame);
      waits = FrameCount - from;
    });
    frames_to_end();
    EXPECT_EQ(waits, c.frames) << c.end_frame;
    if (c.look) {
      EXPECT_TRUE(eye_is(c.look) && target_is(c.at)) << c.end_frame;
      EXPECT_EQ(scp_cam.fov, 30.0f);
    } else {
      EXPECT_EQ(scp_cam.look[0], 9.0f) << "nothing written";
    }
  }
}

TEST_F(EventCam, TurnMoveTakesTheShorterWayAndMovesTheTarget) {
  static const f32 look[4] = {0, -6, 100, 0}, at[4] = {0, -3, 0, 0}, at2[4] = {20, 50, -10, 0};
  struct Case {
    const char* what;
    s32 rot, opt;
    const f32* to;
    // A full circle is 65536 units and the eye starts 100 from the target on the +z side. Turning
    // by 30000, about 165 degrees, ends at x = 100 sin = 26.2 and z = 100 cos = -96.5; 35536 is
    // the same as -30000 and mirrors x. In the last row the turn is about the moved target: z =
    // -10 - 100 = -110. A half turn is equally long both ways, so its sign of 0 skips the midpoint
    // check.
    f32 mid_x_sign, end_x, end_z;
  } cases[] = {
      {"a quarter turn", 16384, 0, nullptr, 1, 100, 0},
      {"30000 one way", 30000, 0, nullptr, 1, 26.2f, -96.5f},
      {"35536 the other (the shorter)", 35536, 0, nullptr, -1, -26.2f, -96.5f},
      {"to the angle -16384", -16384, 1, nullptr, -1, -100, 0},
      {"a half turn with the target moving", 32768, 0, at2, 0, 20, -110},
  };
  for (const Case& c : cases) {
    start([&] { scp_event_cam_turn_move(look, at, 22.0f, c.rot, 16, c.opt, c.to); });
    frames(9);  // step 8: half-way
    if (c.mid_x_sign != 0) {
      EXPECT_GT(scp_cam.look[0] * c.mid_x_sign, 50.0f) << c.what;
    }
    EXPECT_EQ(frames_to_end(), 9) << c.what;  // steps 9..16 and the return
    EXPECT_NEAR(scp_cam.look[0], c.end_x, 0.6f) << c.what;
    EXPECT_NEAR(scp_cam.look[2], c.end_z, 0.6f) << c.what;
    EXPECT_EQ(scp_cam.look[1], look[1]) << c.what;
    EXPECT_EQ(scp_cam.at[1], at[1]) << c.what;  // the target's height stays
    if (c.to) {
      EXPECT_TRUE(scp_cam.at[0] == c.to[0] && scp_cam.at[2] == c.to[2]) << c.what;
    }
  }
  // No frames: the start view for one frame.
  start([&] { scp_event_cam_turn_move(look, at, 22.0f, 16384, 0, 0, nullptr); });
  // One frame shows step 0 and the second lets the task return.
  EXPECT_EQ(frames_to_end(), 2);
  EXPECT_NEAR(scp_cam.look[0], 0.0f, 0.1f);
  EXPECT_NEAR(scp_cam.look[2], 100.0f, 0.1f);
}

TEST_F(EventCam, PlacedAngleIsKeptAndTheEndGlidesBackFromTheLastView) {
  trace_camera_set(Player1);
  for (s32 a : {0, 16384, -16384, 30000, -30000}) {
    scp_cam_set(a, 1);
    // The tolerance of 200 units is about 1.1 degrees.
    EXPECT_NEAR(scp_cam_keep_rot(), a, 200) << a;
    EXPECT_EQ(CameraRotKeep, scp_cam_keep_rot());
    EXPECT_NEAR(trace_cam.at1[0], f.obj.pos[0], 0.01f);
    EXPECT_NEAR(trace_cam.at1[2], f.obj.pos[2], 0.01f);
  }
  scp_cam_set(12000, 0);
  scp_event_cam_start();
  const s32 kept = CameraRotKeep;
  EXPECT_NEAR(kept, 12000, 200);
  EXPECT_EQ(CurrentCamera, &scp_cam.cam);
  scp_event_cam_param(1, 2, 3, 4, 5, 6, 40);
  _EVENT_CAM_DATA t = track(3, 30, 20);
  scp_event_cam_set(&t);
  // Differs from the view set before the track, so the checks show that the end takes over the
  // latest view.
  scp_event_cam_param(7, -8, 9, -10, 11, -12, 40);
  scp_event_cam_end(0);
  EXPECT_EQ(scp_event_camera, nullptr);
  EXPECT_EQ(CurrentCamera, &trace_cam.cam);
  const f32 L[3] = {7, -8, 9}, A[3] = {-10, 11, -12};
  // The previous positions must match as well as the current ones, or the follow camera would
  // start its glide from an older view.
  for (const f32* p : {trace_cam.look1, trace_cam.look2, trace_cam.prev_look, trace_cam.prev_look2})
    EXPECT_TRUE(p[0] == L[0] && p[1] == L[1] && p[2] == L[2]);
  for (const f32* p : {trace_cam.at1, trace_cam.at2, trace_cam.prev_at, trace_cam.prev_at2})
    EXPECT_TRUE(p[0] == A[0] && p[1] == A[1] && p[2] == A[2]);
  // Without a player the angle stays and the end only drops the track.
  Player1 = nullptr;
  scp_cam_set(-20000, 0);
  EXPECT_EQ(scp_cam_keep_rot(), kept);
  scp_event_cam_set(&t);
  scp_event_cam_end();
  EXPECT_EQ(scp_event_camera, nullptr);
}

TEST_F(EventCam, ServicesThatNeedACurrentCamera) {
  _EVENT_CAM_DATA t = track(3, 30, 20);
  const _EVENT_CAM_DATA before = t;
  scp_cam_farz(50.0f);  // no current camera: nothing
  scp_event_cam_copykey(&t, 1);
  EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
  scp_camera_set();
  scp_cam_farz(321.0f);
  EXPECT_EQ(scp_cam.cam.far_z, 321.0f);
  const f32 view[4] = {1.5f, 2.5f, 3.5f, 4.5f}, base[4] = {-1, -2, -3, -4};
  std::memcpy(scp_cam.cam.view, view, sizeof view);
  std::memcpy(scp_cam.cam.base, base, sizeof base);
  // The values -1 and 16 lie just outside the key array. Key 15 is accepted below although the
  // track uses only three keys: the limit is the array, not key_n.
  for (s32 n : {-1, 16, 1000}) scp_event_cam_copykey(&t, n);
  EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
  scp_event_cam_copykey(&t, 15);
  EXPECT_EQ(std::memcmp(t.look[15], view, sizeof view), 0);
  EXPECT_EQ(std::memcmp(t.at[15], base, sizeof base), 0);
  scp_cam_pad_off();
  EXPECT_NE(GameFlag & 0x400, 0u);
  scp_cam_pad_on();
  EXPECT_EQ(GameFlag & 0x400, 0u);
  scp_cam_scene097();
  EXPECT_EQ(trace_cam.blend, 1.0f);
  EXPECT_EQ(trace_cam.flag & 0x3, 0x3);
  // A held copy: the camera follows where the object was.
  trace_camera_set(Player1);
  scp_cam_hold(Player1);
  // The player moves 500 after the hold, so a target still at the old x shows that the camera no
  // longer reads the live object.
  const f32 x = f.obj.pos[0];
  f.obj.pos[0] += 500.0f;
  scp_cam_set(0);
  EXPECT_NEAR(trace_cam.at1[0], x, 0.01f);
}
}  // namespace
