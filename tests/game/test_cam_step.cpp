// The frame's camera step over every camera type, the kept matrices while
// a menu holds the screen, the debug texts, and the developer free camera.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "cam_field.h"
#include "engine/frame_stubs.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/debug_menu.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "platform/jx_fsys.h"
#include "platform/jx_home.h"
#include "sdk/gx.h"

namespace {

struct Line {
  s32 x, y;
  std::string text;
};
std::vector<Line> g_lines;

class CamStep : public ::testing::Test, public CamField {
 public:
  void SetUp() override {
    InitMatrixSystem();
    reset();
    CurrentFld = &slot;
    MPadData[0] = _MPAD_DATA{};
    CnData[0] = _CN_DATA{};
    GameFlag = 0;
    GameDebugMenu = 0;
    MainFuncInitFlag = 1;
    tHOME_button_switch = 0;
    tFSYS_warning_msg = -1;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    g_lines.clear();
    dbg_text_services.debug_puts = [](s32 x, s32 y, u32, const char* s) { g_lines.push_back({x, y, s}); };
    trace_cam = _TRACE_CAMERA{};
    scp_cam = _SCP_CAMERA{};
    battle_cam = _BATTLE_CAMERA{};
    debug_cam = _DEBUG_CAMERA{};
    camera_system_init();
    CurrentCamera = nullptr;
  }
  void TearDown() override {
    dbg_text_services = dbg_text_services_default;
    CurrentFld = nullptr;
    CurrentCamera = nullptr;
    GameFlag = 0;
    GameDebugMenu = 0;
    CnData[0] = _CN_DATA{};
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  }
  // The follow camera on obj, its eye 90 behind it.
  void follow() {
    trace_camera_set(&obj);
    for (int i = 0; i < 3; ++i) trace_cam.look1[i] = trace_cam.look2[i] = trace_cam.at1[i] = trace_cam.at2[i] = obj.pos[i];
    trace_cam.look1[2] = trace_cam.look2[2] = -90.0f;
  }
};

// What moves when a step runs: the follow camera's step count and eye, the
// event camera's eye, the developer camera's eye.
struct Moved {
  s32 time;
  f32 look1, scp_view, debug_view, battle_projection;
  bool operator==(const Moved&) const = default;
};
Moved moved() {
  return {trace_cam.time, trace_cam.look1[0], scp_cam.cam.view[0], debug_cam.cam.view[2], battle_cam.cam.projection};
}

// Per type, with the home-button menu open or a disc warning shown: the
// matrices are built from the current record, and nothing moves.
TEST_F(CamStep, HeldScreenBuildsMatricesAndMovesNothing) {
  struct Case {
    std::string name;
    std::function<void(CamStep&)> hold;
  };
  const std::vector<Case> holds = {
      {"home-button menu", [](CamStep&) { tHOME_button_switch = 1; }},
      {"disc warning", [](CamStep&) { tFSYS_warning_msg = 0; }},
  };
  const std::vector<std::pair<std::string, std::function<void(CamStep&)>>> cameras = {
      {"follow", [](CamStep& t) { t.follow(); }},
      {"event",
       [](CamStep&) {
         scp_camera_set();
         scp_cam.look[0] = 50.0f;
         scp_cam.fov = 25.0f;
         scp_cam.cam.fov = 20.0f;
       }},
      {"battle",
       [](CamStep&) {
         battle_camera_set();
         battle_cam.cam.projection = 1.0f;
       }},
      {"developer",
       [](CamStep&) {
         CurrentCamera = &debug_cam.cam;
         CnData[0].cnt = 0x8;  // forward
       }},
  };
  for (const Case& h : holds) {
    for (const auto& [name, make] : cameras) {
      SCOPED_TRACE(h.name + " / " + name);
      SetUp();
      make(*this);
      obj.pos[0] = 30.0f;  // the followed object walked
      h.hold(*this);
      CameraMatrixInit = 0;
      const Moved before = moved();
      const f32 view[3] = {CurrentCamera->view[0], CurrentCamera->view[1], CurrentCamera->view[2]};
      camera_calc();
      EXPECT_EQ(CameraMatrixInit, 1);
      EXPECT_TRUE(moved() == before);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(CalcCam.view[i], view[i]) << i;
      // The same step live moves the camera.
      SetUp();
      make(*this);
      obj.pos[0] = 30.0f;
      camera_calc();
      const Moved after = moved();
      EXPECT_FALSE(after == before);
    }
  }
}

// A movie, a menu or the developer menu outside battle: the kept matrices
// are loaded again and no camera steps; in a battle scene the step runs.
TEST_F(CamStep, MenusReloadTheKeptMatrices) {
  struct Case {
    std::string name;
    u32 flags;
    s32 debug_menu;
    bool steps;
  };
  const Case cases[] = {
      {"movie", GAME_FLAG_MOVIE, 0, false},
      {"menu", GAME_FLAG_MENU, 0, false},
      {"developer menu", 0, 1, false},
      {"menu in a battle scene", GAME_FLAG_MENU | GAME_FLAG_BATTLE_SCENE, 0, true},
      {"nothing open", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    follow();
    camera_calc();
    Mtx44 kept;
    std::memcpy(kept, WorldScreenMatrix, sizeof kept);
    f32 kept_proj[7];
    GXGetProjectionv(kept_proj);
    const Mtx44 other = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SetWsMatrix(other);
    Mtx44 flat{};
    flat[0][0] = flat[1][1] = 1.0f;
    GXSetProjection(flat, GX_ORTHOGRAPHIC);
    GameFlag = c.flags;
    GameDebugMenu = c.debug_menu;
    const s32 time = trace_cam.time;
    camera_calc();
    EXPECT_EQ(trace_cam.time, c.steps ? time + 1 : time);
    f32 proj[7];
    GXGetProjectionv(proj);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(proj[i], kept_proj[i]) << i;
    if (!c.steps) {
      EXPECT_EQ(std::memcmp(kept, WorldScreenMatrix, sizeof kept), 0);
    }
  }
  // Before any matrices were built there is nothing to load.
  SetUp();
  CameraMatrixInit = 0;
  GameFlag = GAME_FLAG_MENU;
  const Mtx44 other = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  SetWsMatrix(other);
  camera_calc();
  EXPECT_EQ(WorldScreenMatrix[0][0], 2.0f);
}

TEST_F(CamStep, NoSceneObjectsOrNoCameraStepsNothing) {
  follow();
  MainFuncInitFlag = 0;
  camera_calc();
  EXPECT_EQ(trace_cam.time, 0);
  MainFuncInitFlag = 1;
  CurrentCamera = nullptr;
  camera_calc();
  EXPECT_EQ(trace_cam.time, 0);
}

// The follow camera drawn from its eye blended toward the second camera;
// the record keeps its own eye.
TEST_F(CamStep, FollowCameraBlendsTowardTheSecondCamera) {
  follow();
  camera_calc();
  const f32 own = trace_cam.cam.view[0];
  trace_cam.flag = 0x1;
  trace_cam.blend = 0.25f;
  trace_cam.b_look[0] = own + 40.0f;
  trace_cam.b_look[1] = trace_cam.cam.view[1];
  trace_cam.b_look[2] = trace_cam.cam.view[2];
  camera_calc();
  const f32 stepped = trace_cam.cam.view[0];
  EXPECT_NEAR(CalcCam.view[0], stepped + 0.25f * (own + 40.0f - stepped), 1e-3f);
  EXPECT_EQ(trace_cam.cam.view[0], stepped);
}

TEST_F(CamStep, EventCameraLooksFromItsEyeAtItsTarget) {
  scp_camera_set();
  scp_cam.look[2] = -100.0f;
  scp_cam.at[0] = 100.0f;
  scp_cam.at[1] = 10.0f;  // + look (0, -10, 0): level
  scp_cam.fov = 30.0f;
  camera_calc();
  EXPECT_EQ(scp_cam.cam.fov, 30.0f);
  EXPECT_EQ(scp_cam.cam.view[2], -100.0f);
  EXPECT_NEAR(scp_cam.cam.ry, 0.7853982f, 1e-6f);
  EXPECT_NEAR(scp_cam.cam.rx, 0.0f, 1e-6f);
}

TEST_F(CamStep, BattleCameraTakesItsProjectionFromItsFov) {
  battle_camera_set();
  battle_cam.cam.fov = 30.0f;
  camera_calc();
  EXPECT_NE(battle_cam.cam.projection, 700.0f);
  EXPECT_EQ(CalcCam.fov, 30.0f);
}

// A cut-in (follow bit 0x4, the track's eye and target in b_look and b_at)
// is drawn over the battle camera: from the track's eye, aimed at its target
// itself (not the record's look offset above it), the battle's roll and
// field of view; the record keeps what the battle wrote, so the next frame
// without the bit shows the battle view again.
TEST_F(CamStep, CutInIsDrawnOverTheBattleCamera) {
  battle_camera_set();
  _CAMERA& b = battle_cam.cam;
  const _CAMERA battle = b;
  const f32 eye[3] = {-21.5f, -35.0f, -14.0f}, at[3] = {38.5f, -12.0f, 56.0f};
  for (int i = 0; i < 3; ++i) trace_cam.b_look[i] = eye[i], trace_cam.b_at[i] = at[i];
  trace_cam.blend = 1.0f;
  trace_cam.flag = 0x4;
  camera_calc();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CalcCam.view[i], eye[i]) << i;
  const f32 d[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  EXPECT_NEAR(CalcCam.rx, -std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2])), 1e-6f);
  EXPECT_NEAR(CalcCam.ry, std::atan2(d[0], d[2]), 1e-6f);
  EXPECT_EQ(CalcCam.fov, battle.fov);
  EXPECT_EQ(CalcCam.rz, battle.rz);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.view[i], battle.view[i]) << i;
  EXPECT_EQ(b.rx, battle.rx);
  EXPECT_EQ(b.ry, battle.ry);
  trace_cam.flag = 0;
  trace_cam.blend = 0.0f;
  camera_calc();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CalcCam.view[i], battle.view[i]) << i;
  EXPECT_EQ(CalcCam.rx, battle.rx);
}

TEST_F(CamStep, CameraTextUnderItsSwitch) {
  follow();
  camera_calc();
  EXPECT_TRUE(g_lines.empty());
  flag_bit_set(3846);
  camera_calc();
  ASSERT_EQ(g_lines.size(), 10u);
  EXPECT_EQ(g_lines[0].text, "CAMERA");
  EXPECT_EQ(g_lines[0].x, 15);
  EXPECT_EQ(g_lines[0].y, 150);
  const char* heads[] = {"   x:", "   y:", "   z:", "  rx:", "  ry:", "  rz:", " fov:", "near:", " far:"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(g_lines[i + 1].y, 164 + 14 * i);
    EXPECT_EQ(g_lines[i + 1].text.rfind(heads[i], 0), 0u) << g_lines[i + 1].text;
  }
  EXPECT_EQ(g_lines[7].text, " fov:20.000");
  EXPECT_EQ(g_lines[9].text, " far:10000.000");
  // The developer menu open in a battle scene: the step runs, no text.
  g_lines.clear();
  GameFlag = GAME_FLAG_BATTLE_SCENE;
  GameDebugMenu = 1;
  camera_calc();
  EXPECT_TRUE(g_lines.empty());
}

// ---- the developer free camera ----

class DebugCam : public CamStep {
 public:
  _CAMERA& c = debug_cam.cam;
  void step(u32 cnt) {
    CnData[0].cnt = cnt;
    debug_camera_calc(&debug_cam);
  }
  void look_down_at_ground() {
    c.view[0] = 10.0f, c.view[1] = -50.0f, c.view[2] = -50.0f;
    c.rx = -0.7853982f;  // 45 degrees down (y grows downward)
    c.ry = 0.0f;
  }
};

f32 dist(const f32 a[3], const f32 b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The point d ahead of the camera along its viewing direction.
void ahead(f32 dst[3], const _CAMERA& c, f32 d) {
  dst[0] = c.view[0] + d * std::cos(c.rx) * std::sin(c.ry);
  dst[1] = c.view[1] - d * std::sin(c.rx);
  dst[2] = c.view[2] + d * std::cos(c.rx) * std::cos(c.ry);
}

TEST_F(DebugCam, MovesTurnsAndOrbits) {
  struct Case {
    std::string name;
    std::function<void(DebugCam&)> run;
  };
  const std::vector<Case> cases = {
      {"up moves along the yaw, right sideways, L rises",
       [](DebugCam& t) {
         t.c.ry = 1.5707964f;  // facing +x
         t.step(0x8);
         EXPECT_NEAR(t.c.view[0], 1.0f, 1e-5f);
         EXPECT_NEAR(t.c.view[2], -40.0f, 1e-5f);
         t.step(0x2);
         EXPECT_NEAR(t.c.view[2], -41.0f, 1e-5f);
         t.step(0x40);
         EXPECT_NEAR(t.c.view[1], -3.0f, 1e-5f);
       }},
      {"R held moves a quarter",
       [](DebugCam& t) {
         t.step(0x8 | 0x20);
         EXPECT_NEAR(t.c.view[2], -39.75f, 1e-5f);
       }},
      {"Y turns without moving",
       [](DebugCam& t) {
         const f32 rx = t.c.rx;
         t.step(0x800 | 0x8);
         EXPECT_NEAR(t.c.rx, rx + 0.0349066f, 1e-6f);
         t.step(0x800 | 0x2 | 0x20);
         EXPECT_NEAR(t.c.ry, 0.0349066f * 0.25f, 1e-6f);
         EXPECT_EQ(t.c.view[2], -40.0f);
       }},
      {"X orbits the ground point in view at its distance",
       [](DebugCam& t) {
         t.look_down_at_ground();
         const f32 centre[3] = {10.0f, 0.0f, 0.0f};
         for (int i = 0; i < 5; ++i) t.step(0x400 | 0x1);
         EXPECT_NEAR(t.c.ry, 5 * 0.0349066f, 1e-5f);
         EXPECT_NEAR(dist(t.c.view, centre), std::sqrt(5000.0f), 1e-2f);
         f32 p[3];
         ahead(p, t.c, std::sqrt(5000.0f));
         for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], centre[i], 1e-2f) << i;
         EXPECT_NEAR(old_pos[2], 0.0f, 1e-2f);
       }},
      {"a level view keeps the last ground point",
       [](DebugCam& t) {
         old_pos[0] = 7.0f, old_pos[1] = 0.0f, old_pos[2] = 9.0f;
         t.c.rx = 0.0f;
         t.step(0x400 | 0x8);
         EXPECT_EQ(old_pos[0], 7.0f);
         EXPECT_TRUE(std::isfinite(t.c.view[0]) && std::isfinite(t.c.view[1]) && std::isfinite(t.c.view[2]));
       }},
      {"A orbits the followed model, its y and z by the model's flag",
       [](DebugCam& t) {
         static _PS2_MODEL m{};
         m.pos[0] = 20.0f, m.pos[1] = 5.0f, m.pos[2] = 30.0f;
         t.obj.mdl = &m;
         t.c.obj = &t.obj;
         for (s32 flag : {0x4, 0}) {
           m.flag = flag;
           const f32 centre[3] = {20.0f, flag ? -5.0f : -30.0f, flag ? 30.0f : 5.0f};
           t.c.view[0] = 20.0f, t.c.view[1] = centre[1], t.c.view[2] = centre[2] - 60.0f;
           t.c.rx = t.c.ry = 0.0f;
           t.step(0x100 | 0x2);
           EXPECT_NEAR(dist(t.c.view, centre), 60.0f, 1e-3f) << flag;
           f32 p[3];
           ahead(p, t.c, 60.0f);
           for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], centre[i], 1e-3f) << flag << " " << i;
         }
       }},
      {"angles wrap",
       [](DebugCam& t) {
         t.c.ry = 3.14f;
         t.step(0x800 | 0x2);
         EXPECT_LT(t.c.ry, 0.0f);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    debug_camera_init(&debug_cam, nullptr);
    k.run(*this);
    EXPECT_EQ(CalcCam.view[0], c.view[0]);  // the matrices follow the record
  }
}

TEST_F(DebugCam, TextShowsPlaceAnglesAndClipping) {
  debug_camera_init(&debug_cam, nullptr);
  step(0);
  ASSERT_EQ(g_lines.size(), 10u);
  EXPECT_EQ(g_lines[0].text, "Camera");
  EXPECT_EQ(g_lines[0].y, 16);
  EXPECT_EQ(g_lines[3].text, " Z -40.0");
  EXPECT_EQ(g_lines[4].text, "RX -2.0");
  EXPECT_EQ(g_lines[4].y, 126);
  EXPECT_EQ(g_lines[7].text, "PJ 700.0");
  EXPECT_EQ(g_lines[9].text, "FZ 10000.0");
  for (const Line& l : g_lines) EXPECT_EQ(l.x, 14);
  g_lines.clear();
  flag_bit_set(3849);
  step(0);
  ASSERT_EQ(g_lines.size(), 11u);
  EXPECT_EQ(g_lines[1].text, "SPD:100");
  EXPECT_EQ(g_lines[1].x, 544);
  EXPECT_EQ(g_lines[1].y, 72);
}

// The developer camera made current runs its step through the frame's
// camera step.
TEST_F(DebugCam, FrameStepRunsTheDeveloperCamera) {
  CurrentCamera = &debug_cam.cam;
  CnData[0].cnt = 0x8;
  camera_calc();
  EXPECT_NEAR(debug_cam.cam.view[2], -39.0f, 1e-5f);
}

}  // namespace
