// The game's start-up hook, its control and draw hooks, the battle-speed
// clock, loading a saved game and placing its objects, and name_motnum.
// The staged global data loader is in game_data.cpp, the party records in
// game_party.cpp.
#include "game/game.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "engine/frame_stubs.h"
#include "game/debug_menu.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "game/u_sb.h"
#include "platform/snd_if.h"
#include "script/scp_if.h"

namespace {
constexpr s32 kSpeedMin = 10, kSpeedMax = 400;
constexpr u32 kStoryFlagEnding = 41;   // the saved game resumes in the fixed scene below
constexpr const char* kEndingScene = "scp_src/scene148";
constexpr const char* kScenePrefix = "scp_src/";
}  // namespace

void game_init() {
  camera_system_init();
  game_param_init();
  u_sb_focus_init();
  global_data_read(1);
  SetDefaultLight();
}

// ---------------------------------------------------------------------------
// The battle-speed clock

void GameUpdateCtrl() {
  BattleCtrl = 0;
  if (!PauseFlagB) {
    s32 t = BattleCtrlTime + BattleSpeed;
    if (t >= 100) {
      FrameCtrlCount += static_cast<u32>(t / 100);
      t %= 100;
    }
    BattleCtrlTime = t;
    BattleCtrl = 1;
  }
  if (!BattleCtrl) return;
  obj_ctrl_update();
  btl_obj_ctrl_update();
  if (MainFuncInitFlag) bhit_calc();
  // Frames played; wraps like the 32-bit counter it is.
  GameEnv.headline.playtime = static_cast<s32>(static_cast<u32>(GameEnv.headline.playtime) + 1u);
}

s32 BattleCtrlCheck() {
  if (!PauseFlagB) BattleCtrl = 1;
  return BattleCtrl;
}

void BattleCtrlSpeedSet(s32 speed) {
  BattleSpeed = speed < kSpeedMin ? kSpeedMin : speed > kSpeedMax ? kSpeedMax : speed;
  BattleSpeedScale = 0.01f * static_cast<f32>(BattleSpeed);
  BattleSpeedScale2 = 1.0f / BattleSpeedScale;  // never 0: the speed is at least 10
}

// ---------------------------------------------------------------------------
// The draw hook

namespace {
// The camera's viewing direction in the world: (0, 0, 1) turned by the
// camera's z, y and x + pi rotations, as its view matrix is built.
void camera_view_dir(const _CAMERA& cam, f32 out[3]) {
  PushMatrix();
  UnitCurMatrix();
  RotateZRad(cam.rz);
  RotateYRad(cam.ry);
  RotateXRad(static_cast<f32>(M_PI) + cam.rx);
  const f32 z[3] = {0.0f, 0.0f, 1.0f};
  ApplyCurMatrix33(out, z);
  PopMatrix();
}
}  // namespace

void GameUpdateDraw() {
  obj_draw_update();
  btl_obj_draw_update();
  // The 3D sound listener follows the camera: in a battle whenever there is
  // a camera; outside battle scenes only once the player exists.
  bool listen = CurrentCamera && ((GameFlag & GAME_FLAG_BATTLE) ||
                                  (!(GameFlag & GAME_FLAG_BATTLE_SCENE) && Player1));
  if (listen) {
    f32 dir[3];
    camera_view_dir(*CurrentCamera, dir);
    Set3DListenerParam(CurrentCamera->view, dir, 20.0f, 400.0f, 50.0f);
  }
  GameDebugDraw();
}

// ---------------------------------------------------------------------------
// Loading a saved game

void game_load_scene_name(char* out, size_t n, const _GAME_ENV& env) {
  if (n == 0) return;
  if (flag_bit(kStoryFlagEnding, env)) {
    std::snprintf(out, n, "%s", kEndingScene);
    return;
  }
  // The saved name is read inside its field only: a field without a
  // terminator gives a name too long for a scene, which the scene change
  // refuses.
  const char* f = env.headline.fld_fname;
  std::snprintf(out, n, "%s%.*s", kScenePrefix, static_cast<int>(strnlen(f, sizeof env.headline.fld_fname)), f);
}

void game_load_request() {
  GameFlag |= GAME_FLAG_LOAD;
  // Long enough for the prefix and a whole unterminated field, so that the
  // scene change sees (and refuses) such a name rather than a cut one.
  char scene[64];
  game_load_scene_name(scene, sizeof scene, LoadGameEnv);
  if (flag_bit(kStoryFlagEnding, LoadGameEnv)) LoadGameEnv.bgm_no = 0;
  main_func_change2(scene, 3, 60, 30, 1);
}

void game_load() {
  game_load_request();
  // The scene change ends this task with the other per-map tasks.
  for (;;) TsWait(1);
}

void game_load_obj_set() {
  global_data_read(3);
  if (GameFlag & GAME_FLAG_LOAD) {
    // The party chain: the leader and the members behind it.
    s32 trail = GameEnv.move_pos_max;
    // A saved trail longer than the trail record (a damaged save) is cut.
    if (trail > OBJ_TRAIL_MAX) trail = OBJ_TRAIL_MAX;
    s32 k = 0;
    for (_OBJECT* o = Player1; o && o != &ObjectRoot && (o->stat & OBJ_STAT_PARTY) && k < 4; o = o->prev, ++k) {
      const _SAVE_OBJ_POS& s = GameEnv.player_obj[k];
      o->pos[0] = s.x;
      o->pos[1] = s.y;
      o->pos[2] = s.z;
      o->rot[1] = s.rot;
      o->stat = s.stat;
      if (k == 0 || trail > 0) o->color[3] = 1.0f;
      gh_trace("loaded party %d at %.1f %.1f %.1f rot %d", k, double(s.x), double(s.y), double(s.z), s32(s.rot));
    }
    if (trail > 0 && Player1 && Player1->scp_work) {
      auto* w = static_cast<_OBJ_TRAIL*>(Player1->scp_work);
      std::memcpy(w->tmp_pos, GameEnv.move_pos, sizeof(f32[4]) * static_cast<size_t>(trail));
      w->tmp_pos_max = trail;
    }
    // Every other object takes the next saved position.
    s32 j = 0;
    constexpr s32 kOther = static_cast<s32>(sizeof GameEnv.other_obj / sizeof GameEnv.other_obj[0]);
    for (_OBJECT* o = ObjectRoot.prev; o && o != &ObjectRoot && j < kOther; o = o->prev) {
      if (o->stat & OBJ_STAT_PARTY) continue;
      const _SAVE_OBJ_POS& s = GameEnv.other_obj[j++];
      o->pos[0] = s.x;
      o->pos[1] = s.y;
      o->pos[2] = s.z;
      o->stat = s.stat;
    }
    scp_cam_set(GameEnv.camera_y, 1);
  }
  GameFlag &= ~GAME_FLAG_LOAD;
}

// ---------------------------------------------------------------------------
// Motion names

namespace {
constexpr const char* kMotionNames[] = {
    "base", "idle", "hit", "deth", "deth2", "piece", "nige1", "nige2", "gard1", "gard2",
    "gard3", "gard4", "neru1", "neru2", "neru3", "at", "at2", "at3", "ju", "tu",
    "br", "beam", "yoke", "get1", "get2", "get3", "sp", "sp2", "sp3", "sp4",
    "sp5", "morph", "sp6", "sp7", "sp8", "sp9", "sp10", "sp11", "sp12", "sp13",
    "sp14", "sp15", "sp16", "sp17", "sp18", "sp19", "sp20",
};
static_assert(sizeof kMotionNames / sizeof kMotionNames[0] == 47);
}  // namespace

s32 name_motnum(const char* name) {
  if (!name) return 0;
  if (name[0] >= '0' && name[0] <= '9') {
    // The leading digits, as a decimal number; a number too large for the
    // result saturates instead of overflowing.
    long v = std::strtol(name, nullptr, 10);
    constexpr long kMax = 0x7fffffffL - 100;
    if (v > kMax) v = kMax;
    return static_cast<s32>(v) + 100;
  }
  for (s32 i = 0; i < 47; ++i)
    if (std::strcmp(name, kMotionNames[i]) == 0) return i;
  return 0;
}
