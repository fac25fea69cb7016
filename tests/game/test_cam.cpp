// The cameras: the field follow camera's step on a small field without
// camera walls, the matrices and the camera stack.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "cam_field.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/debug_print.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"

namespace {

f32 xz(const f32 a[3], const f32 b[3]) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

using Field = CamField;

class Cam : public ::testing::Test {
 public:
  Field f;
  _TRACE_CAMERA& w = trace_cam;
  void SetUp() override {
    InitMatrixSystem();
    reset();
  }
  void reset() {
    f.reset();
    CurrentFld = &f.slot;
    g_atb_hd_cam = nullptr;
    g_atb_hd_ckb = nullptr;
    MPadData[0] = _MPAD_DATA{};
    GameFlag = 0;
    FrameCtrlCount = 0;
    const f32 shift[4] = {};
    trace_camera_init(&w, &f.obj, 0x7FFF, 90.0f, 30.0f, shift);
    place_eye(0, 90.0f);
  }
  // Puts the eye (this frame's and the smoothed one) at a 16-bit angle
  // about the object, the target on the object; the viewing direction
  // (eye to object) is that angle + 0x8000.
  void place_eye(s32 ang, f32 dist) {
    for (int i = 0; i < 3; ++i) w.look1[i] = w.look2[i] = w.at1[i] = w.at2[i] = f.obj.pos[i];
    w.look1[0] += dist * vq_sin(ang);
    w.look1[2] += dist * vq_cos(ang);
    for (int i = 0; i < 3; ++i) w.look2[i] = w.look1[i];
  }
  // The XZ direction from the eye to the object, as the turn limits see it.
  s32 eye_dir() const { return CalcP2PAng(f.obj.pos, w.look1); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) trace_camera2_calc(&w);
  }
};

bool finite_eye(const _TRACE_CAMERA& w) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(w.cam.view[i]) || !std::isfinite(w.look1[i]) || !std::isfinite(w.look2[i])) return false;
  return std::isfinite(w.cam.rx) && std::isfinite(w.cam.ry);
}

TEST_F(Cam, TraceStepCases) {
  struct Case {
    std::string name;
    std::function<void(Cam&)> run;
  };
  const std::vector<Case> cases = {
      {"both limits -1 pull the direction to 0 and ignore the pad",
       [](Cam& t) {
         t.f.etc.limit_l = t.f.etc.limit_r = -1.0f;
         t.place_eye(0x1800, 90.0f);
         EXPECT_NE(t.eye_dir(), 0);
         MPadData[0].stick[1][2] = 127;
         MPadData[0].cnt = 0x10000;
         t.steps(1);
         EXPECT_NEAR(t.eye_dir(), 0, 2);
         EXPECT_EQ(t.w.proc, 0);
         t.steps(3);
         EXPECT_NEAR(t.eye_dir(), 0, 2);
       }},
      {"turn-back with |g| < 1600 starts nothing",
       [](Cam& t) {
         t.place_eye(0, 90.0f);
         t.f.obj.rot[1] = CalcP2PAng(t.w.look1, t.f.obj.pos) + 1500;
         MPadData[0].trg = 0x100000;
         const s32 before = t.eye_dir();
         t.steps(1);
         EXPECT_EQ(t.w.proc, 0);
         EXPECT_NEAR(t.eye_dir(), before, 2);
         t.f.obj.rot[1] = CalcP2PAng(t.w.look1, t.f.obj.pos) + 1700;
         t.steps(1);
         EXPECT_EQ(t.w.proc, 2);
       }},
      {"a step turn meeting a limit stops and locks for 9 frames",
       [](Cam& t) {
         t.f.etc.limit_l = 20.0f;  // L = 3640
         t.f.etc.limit_r = 20.0f;
         t.place_eye(0x8000, 90.0f);  // behind the object: direction 0
         EXPECT_EQ(t.eye_dir(), 0);
         MPadData[0].trg = 0x40000;
         int frames = 0;
         while (t.w.proc != 3 && frames < 10) t.steps(1), ++frames;
         ASSERT_EQ(t.w.proc, 3);
         const s32 at_limit = t.eye_dir();
         EXPECT_NEAR(std::abs(at_limit), 3640, 4);
         MPadData[0].trg = 0x40000;
         MPadData[0].stick[1][2] = 127;
         for (int i = 0; i < 8; ++i) {
           t.steps(1);
           EXPECT_EQ(t.w.proc, 3) << i;
           EXPECT_NEAR(t.eye_dir(), at_limit, 2) << i;
         }
         t.steps(1);  // the 9th frame ends the lock
         EXPECT_EQ(t.w.proc, 0);
       }},
      {"an eye 10 beyond the far distance comes 4.79 closer; one inside keeps its distance",
       [](Cam& t) {
         t.place_eye(0x2000, 90.4555f + 10.0f);
         t.steps(1);
         EXPECT_NEAR(xz(t.w.look1, t.f.obj.pos), 90.4555f + 10.0f - 4.79f, 1e-3f);
         t.place_eye(0x2000, 90.2f);
         t.steps(1);
         EXPECT_NEAR(xz(t.w.look1, t.f.obj.pos), 90.2f, 1e-3f);
       }},
      {"an eye on the object in XZ goes behind its facing, never NaN",
       [](Cam& t) {
         t.place_eye(0, 0.0f);
         t.f.obj.rot[1] = 0x4000;
         t.steps(1);
         ASSERT_TRUE(finite_eye(t.w));
         EXPECT_GT(t.w.look1[0] - t.f.obj.pos[0], 40.0f);  // behind: along (sin, cos) of the facing
         t.steps(30);
         EXPECT_TRUE(finite_eye(t.w));
       }},
      {"look on the target with the low eye stays finite",
       [](Cam& t) {
         t.place_eye(0, 0.0f);
         t.f.etc.height = -3.186f;  // eye height = target height
         t.f.etc.dist = 0.0f;       // and no distance kept
         t.w.valf = 1.0f;
         MPadData[0].stick[1][3] = 127;
         t.steps(5);
         EXPECT_TRUE(finite_eye(t.w));
       }},
      {"values never defaulted, or a distance of 0.4555: no division by zero",
       [](Cam& t) {
         t.f.etc = _FLD_ETC{};
         t.w.dist_smooth = 5.0f;
         t.steps(3);
         EXPECT_TRUE(finite_eye(t.w));
         t.f.etc.dist = 0.4555f;  // the near distance is 0
         t.place_eye(0x8000, 60.0f);
         t.w.dist_smooth = 30.0f;  // still pulled in after this frame's easing
         t.steps(1);
         EXPECT_TRUE(finite_eye(t.w));
       }},
      {"FETC zeros take the defaults; spare value 3 of 0 frees the turning",
       [](Cam& t) {
         t.f.etc = _FLD_ETC{};
         t.f.etc.limit_l = 30.0f;
         t.f.etc.limit_r = 30.0f;
         trace_camera_set(&t.f.obj);
         EXPECT_EQ(CurrentCamera, &trace_cam.cam);
         EXPECT_EQ(trace_cam.cam.obj, &t.f.obj);
         EXPECT_EQ(t.f.etc.fov, 20.0f);
         EXPECT_EQ(t.f.etc.height, 22.0f);
         EXPECT_EQ(t.f.etc.dist, 90.0f);
         EXPECT_EQ(t.f.etc.limit_u, 40.0f);
         EXPECT_EQ(t.f.etc.limit_l, 0.0f);
         EXPECT_EQ(t.f.etc.limit_r, 0.0f);
         EXPECT_EQ(CurrentCamera->fov, 20.0f);
         t.f.etc.fov = 30.0f;
         t.f.etc.limit_l = 30.0f;
         t.f.yobi[3] = 1.0f;
         trace_camera_set(&t.f.obj);
         EXPECT_EQ(CurrentCamera->fov, 30.0f);
         EXPECT_EQ(t.f.etc.limit_l, 30.0f);
       }},
      {"damaged camera values (not a number, beyond any field): the camera stays",
       [](Cam& t) {
         for (int k = 0; k < 6; ++k) {
           for (f32 bad : {NAN, INFINITY, 1e30f}) {
             t.f.reset();
             f32* v[] = {&t.f.etc.fov, &t.f.etc.height, &t.f.etc.dist, &t.f.etc.limit_l, &t.f.etc.limit_r, &t.f.etc.limit_u};
             *v[k] = bad;
             t.place_eye(0x2000, 90.0f);
             const f32 before = t.w.look1[0];
             t.steps(2);
             EXPECT_TRUE(finite_eye(t.w)) << k << " " << bad;
             EXPECT_EQ(t.w.look1[0], before) << k << " " << bad;
             EXPECT_EQ(t.w.time, 0) << k << " " << bad;
           }
         }
       }},
      {"camera walls of damaged numbers leave the eye a number",
       [](Cam& t) {
         static _ATB_KAB walls[1];
         static _ATB_KAB_HD hd;
         const _ATB_KAB bad[] = {{-1e30f, -45.0f, 1e30f, -45.0f, 100, -100, 32768, 0},
                                 {-INFINITY, -45.0f, INFINITY, -45.0f, 100, -100, 32768, 0},
                                 {-10.0f, -45.0f, 10.0f, -INFINITY, 100, -100, 32768, 0},
                                 {-10.0f, -1e30f, 10.0f, 1e30f, 100, -100, 32768, 0},
                                 {-10.0f, -45.0f, 10.0f, -45.000001f, 100, -100, 32768, 0}};
         for (const _ATB_KAB& k : bad) {
           t.reset();
           walls[0] = k;
           hd = _ATB_KAB_HD{};
           hd.n_kab = 1;
           hd.p_kab = walls;
           g_atb_hd_ckb = &hd;
           t.place_eye(0x8000, 90.0f);  // eye at z -90, the wall between
           t.f.obj.move_frame = 0;
           t.steps(5);
           EXPECT_TRUE(finite_eye(t.w)) << (&k - bad);
           g_atb_hd_ckb = nullptr;
         }
       }},
      {"no followed object: nothing moves",
       [](Cam& t) {
         t.w.cam.obj = nullptr;
         const f32 before = t.w.look1[2];
         t.steps(2);
         EXPECT_EQ(t.w.time, 0);
         EXPECT_EQ(t.w.look1[2], before);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.run(*this);
  }
}

// The lower half of a trace step from a still start: the object at the
// origin, the eye 90 behind it along +z at the object's height, the
// smoothed target and eye where they are. The expected values follow the
// step's formulas with its named values (target 3.186 above the feet,
// look-up 22, near distance 89.5445, look-up limits 31.377 and 40).
TEST_F(Cam, TraceLowerStepsFromAStillStart) {
  constexpr f32 kAt = -3.186f, kUpMin = 31.377f, kLow = 27.2889f, kLowUp = 5.97716f;
  constexpr f32 kDown = -5.364f, kUp = -0.607f;
  // The eye after the vertical stick and the low eye (steps 10, 11), from
  // at height at_y and the shift.
  auto eye = [&](f32 at_y, f32 shift, f32 valf, f32 out[3]) {
    const f32 d[3] = {0, at_y - 22.0f + shift - at_y, 90};
    const f32 len = std::sqrt(d[1] * d[1] + d[2] * d[2]);
    const f32 e[3] = {0, kLowUp, kLow * d[2] / len};
    for (int i = 0; i < 3; ++i) out[i] = (i == 1 ? at_y : 0.0f) + d[i] + valf * (e[i] - d[i]);
  };
  struct Case {
    const char* what;
    s8 ary;
    u32 flag;
    f32 valf0, valf2_0, shift0;
    f32 valf, valf2, shift, at_height;
  } cases[] = {
      {"stick up", 127, 0, 0, 0, 0, 0.04f, 0.08f, 0.08f * kUpMin, 0.08f * (kDown + kUp)},
      {"stick down", -127, 0, 0, 0, 0, 0.0f, -0.08f, -0.08f * 40, 0},
      {"released", 0, 0, 0.5f, 0.5f, 0, 0.5f * 0.8131f, 0.5f * 0.8131f, 0.5f * 0.8131f * kUpMin,
       0.5f * 0.8131f * (kDown + kUp)},
      {"vertical look mode, shift kept and limited", -127, 0x2, 0, 0, -50, 0, -0.1f, -40, 0},
      {"vertical look mode, limited above", 127, 0x2, 0, 0, 50, 0, 0.1f, kUpMin, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    MPadData[0].stick[1][3] = c.ary;
    w.flag = c.flag;
    w.valf = c.valf0;
    w.valf2 = c.valf2_0;
    w.shift[1] = c.shift0;
    steps(1);
    EXPECT_NEAR(w.valf, c.valf, 1e-5);
    EXPECT_NEAR(w.valf2, c.valf2, 1e-5);
    EXPECT_NEAR(w.shift[1], c.shift, 1e-4);
    EXPECT_NEAR(w.at_height, c.at_height, 1e-5);
    f32 look[3];
    eye(kAt, c.shift, c.valf, look);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w.look1[i], look[i], 1e-3) << i;
    // Step 12: the smoothed points a third of the way from where they were.
    EXPECT_NEAR(w.at2[1], 0.33f * kAt, 1e-5);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w.look2[i], (i == 2 ? 90.0f : 0.0f) + 0.33f * (look[i] - (i == 2 ? 90.0f : 0.0f)), 1e-3) << i;
    // Step 17: the view and the target.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.cam.view[i], w.look2[i]) << i;
      EXPECT_EQ(w.cam.base[i], w.at2[i]) << i;
    }
    if (c.flag & 0x2) {  // the second camera: the same eye, its target by the XZ distance (90) below or above it
      const f32 v = w.cam.view[1], b = w.at2[1];
      EXPECT_NEAR(w.b_at[1], c.valf2 < 0 ? std::max(v + 90.0f, b) : std::min(v - 0.272f * 90.0f, b), 1e-3);
      EXPECT_NEAR(w.blend, 0.1f, 1e-6);
    }
    // Step 18: from the view toward the target moved by the camera's look
    // offset: looking down (toward larger y) is a negative rx, the view
    // along -z an ry of a half turn.
    const f32 dy = w.at2[1] + w.cam.look[1] - w.cam.view[1], dz = w.at2[2] - w.cam.view[2];
    EXPECT_NEAR(w.cam.rx, -std::atan2(dy, std::fabs(dz)), 1e-5);
    EXPECT_NEAR(std::fabs(w.cam.ry), 3.1415927f, 1e-5);
  }
}

// Step 16: an eye held in by the distance easing comes that much nearer
// the target in XZ, and its height above the target shrinks by the ratio
// of the new distance to the near distance, more so the higher the shift
// (the cosine of a quarter turn times shift / 31.377).
TEST_F(Cam, AnEyeHeldInSinksTowardTheTarget) {
  for (f32 valf2 : {0.0f, 0.5f}) {
    SCOPED_TRACE(valf2);
    reset();
    w.dist_smooth = 30.0f;  // eased by 15 toward 0 in this step
    w.valf2 = valf2;
    steps(1);
    EXPECT_EQ(w.dist_smooth, 15.0f);
    EXPECT_NEAR(w.cam.view[2], 90.0f - 15.0f, 1e-4);
    EXPECT_EQ(w.look2[2], w.cam.view[2]);
    const f32 shift = valf2 * 0.8131f * 31.377f;
    const f32 at2_y = 0.33f * -3.186f, eye_y = 0.33f * (-3.186f - 22.0f + shift);
    const f32 q = 75.0f / 89.5445f, cs = std::cos(shift / 31.377f * 3.1415927f / 2);
    EXPECT_NEAR(w.cam.view[1], at2_y + (eye_y - at2_y) * ((1 - cs) + cs * q), 2e-3);
  }
}

// Step 14: a camera wall that the line from the target to the eye crosses
// at a grazing angle (67.5 degrees off its normal) while the object walks
// starts a wall turn away from it: nine steps of 355 toward 3200 units, the
// side given by the wall's lean; the distance is not eased in that frame.
// Met head-on, the wall turns nothing and the eye is eased in to it.
TEST_F(Cam, AGrazedCameraWallTurnsTheEye) {
  static _ATB_KAB walls[1];
  static _ATB_KAB_HD hd;
  struct Case {
    s32 lean;  // the wall's direction from +z, 16-bit units
    u16 blocks;
    s32 proc, rot_end, rot_add;
    f32 eased;
  } cases[] = {{0x1000, 0x5000, 4, -3200, -355, 0}, {-0x1000, 0xB000, 4, 3200, 355, 0}, {0x4000, 0x8000, 0, 0, 0, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lean);
    reset();
    const f32 dx = 30.0f * vq_sin(c.lean), dz = 30.0f * vq_cos(c.lean);
    walls[0] = {dx, -45.0f + dz, -dx, -45.0f - dz, 100, -100, c.blocks, 0};
    hd = _ATB_KAB_HD{};
    hd.n_kab = 1;
    hd.p_kab = walls;
    g_atb_hd_ckb = &hd;
    place_eye(0x8000, 90.0f);  // the eye at z -90, the wall crossing z -45
    f.obj.move_frame = 0;     // walking
    steps(1);
    EXPECT_EQ(w.proc, c.proc);
    if (c.proc == 4) {
      EXPECT_EQ(w.rot, 0);
      EXPECT_EQ(w.rot_end, c.rot_end);
      EXPECT_EQ(w.rot_add, c.rot_add);
    }
    EXPECT_NEAR(w.dist_smooth, c.eased, 0.01f);
    g_atb_hd_ckb = nullptr;
  }
}

TEST(CamMatrix, RefusedProjectionKeepsThePreviousOne) {
  InitMatrixSystem();
  _CAMERA c{};
  camera_init(&c);
  c.fov = 20.0f;
  camera_calc_matrix(&c);
  EXPECT_EQ(CameraMatrixInit, 1);
  f32 good[4][4];
  std::memcpy(good, ViewScreenMatrix, sizeof good);
  for (auto bad : {std::pair{0.0f, 1.0f}, std::pair{90.0f, 1.0f}, std::pair{20.0f, 10000.0f}}) {
    c.fov = bad.first;
    c.near_z = bad.second;
    camera_calc_matrix(&c);
    EXPECT_EQ(std::memcmp(good, ViewScreenMatrix, sizeof good), 0) << bad.first << " " << bad.second;
  }
  // The viewing direction: (0, 0, 1) turned about z by rz, y by ry and
  // x by pi + rx, in that order; the copy is kept.
  struct Case {
    f32 rx, ry, rz, want[3];
  } cases[] = {
      {0, 0, 0, {0, 0, -1}},
      {0, 1.5707964f, 0, {-1, 0, 0}},
      {0.3f, 0, 0, {0, 0.29552f, -0.95534f}},
      {0.3f, 0, 1.5707964f, {-0.29552f, 0, -0.95534f}},
  };
  for (const Case& k : cases) {
    c = _CAMERA{};
    camera_init(&c);
    c.fov = 20.0f;
    c.rx = k.rx, c.ry = k.ry, c.rz = k.rz;
    camera_calc_matrix(&c);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ViewVector2[i], k.want[i], 1e-4f) << k.rx << " " << k.ry << " " << k.rz << " " << i;
    EXPECT_EQ(CalcCam.ry, c.ry);
  }
}

// A projection refused frame after frame is reported once for each set of
// values; an accepted projection or a new set-up of the cameras lets the
// same refusal be reported again.
TEST(CamMatrix, ARepeatedRefusalIsReportedOncePerCauseAndSetUp) {
  InitMatrixSystem();
  camera_system_init();
  err_print_buf_max = err_print_buf_cur = 0;
  _CAMERA c{};
  camera_init(&c);
  const auto frames = [&](f32 fov, int n) {
    c.fov = fov;
    for (int i = 0; i < n; ++i) camera_calc_matrix(&c);
  };
  frames(0.0f, 600);
  EXPECT_EQ(err_print_buf_max, 1);
  frames(std::nanf(""), 600);  // another cause, one that compares unequal to itself
  EXPECT_EQ(err_print_buf_max, 2);
  frames(0.0f, 10);
  EXPECT_EQ(err_print_buf_max, 3);
  frames(20.0f, 1);
  frames(0.0f, 10);
  EXPECT_EQ(err_print_buf_max, 4);
  camera_system_init();
  frames(0.0f, 10);
  EXPECT_EQ(err_print_buf_max, 5);
}

TEST(CamRecords, BattleAndDeveloperCamerasStartWhereTheyShould) {
  camera_system_init();
  battle_camera_set();
  EXPECT_EQ(CurrentCamera, &battle_cam.cam);
  EXPECT_EQ(battle_cam.cam.type, 5);
  EXPECT_EQ(battle_cam.cam.view[2], -138.0f);
  EXPECT_EQ(battle_cam.cam.rx, -0.235f);
  EXPECT_EQ(battle_cam.cam.fov, 19.5f);
  EXPECT_EQ(debug_cam.cam.type, 1);
  EXPECT_EQ(debug_cam.cam.view[2], -40.0f);
  EXPECT_EQ(trace_cam.cam.type, 2);
  EXPECT_EQ(trace_cam.cam.other_work, &trace_cam);
  scp_camera_set();
  EXPECT_EQ(CurrentCamera, &scp_cam.cam);
  EXPECT_EQ(scp_cam.cam.type, 3);
}

TEST(CamStack, PopWithoutACurrentCameraEmptiesTheStack) {
  _CAMERA a{};
  CurrentCamera = &a;
  camera_push();
  CurrentCamera = nullptr;
  camera_pop();
  EXPECT_EQ(CurrentCamera, nullptr);
  _CAMERA b{};
  CurrentCamera = &b;
  camera_pop();  // the stack was emptied: nothing to restore
  EXPECT_EQ(CurrentCamera, nullptr);
}

}  // namespace
