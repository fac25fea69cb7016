// The three runtime tasks of a scene and the editor's loop: the camera
// editor while the script camera is current, else the position editor.
#include "script/scp_debug.h"
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "sdk/pad.h"
#include "script/scp_debug_impl.h"

namespace {
const char* g_mode = "";  // the mode last named in the trace
}  // namespace

void scp_debug_ctrl(_TsSys*) {
  for (;;) {
    // Starts the editor on the player and stays inside that call, which does its own waiting,
    // until debug mode ends. The current camera is not tested here: without one the editor's loop
    // ends at once and the next frame tries again.
    if (!(GameFlag & GAME_FLAG_SCENE_CHANGE) && flag_bit(kScpDebugFlag) && Player1) scp_dbg_obj_move(Player1);
    TsWait(1);
  }
}

void scp_system_ctrl(_TsSys*) {
  for (;;) TsWait(1);
}

void scp_system_ctrl2(_TsSys*) {
  for (;;) TsWait(1);
}

bool scp_dbg_running() {
  return !(GameFlag & GAME_FLAG_SCENE_CHANGE) && flag_bit(kScpDebugFlag) && CurrentCamera;
}

f32 scp_dbg_speed(u32 held) {
  f32 speed = 1.0f;
  if (held & PAD_TRIGGER_L) speed *= 2.0f;
  if (held & PAD_TRIGGER_R) speed *= 4.0f;
  return speed;
}

f32 scp_dbg_stick_dir(s16 x, s16 y) {
  const f32 ry = CurrentCamera ? CurrentCamera->ry : 0.0f;
  // Pushing up gives a negative y, hence the minus: x 0, y -100 is atan2(0, 100) = 0, the camera's
  // own heading, and x 100, y 0 is a quarter turn more.
  return RoundRad(ry + std::atan2(f32(x), -f32(y)));
}

void scp_dbg_mode(const char* mode) {
  if (std::strcmp(mode, g_mode) == 0) return;
  // Keeps the pointer, not a copy, so a name must outlive the call; the editors pass literals.
  g_mode = mode;
  gh_trace("editor mode %s", mode);
}

_OBJECT* scp_dbg_live(_OBJECT* obj) {
  _OBJECT* leader = nullptr;
  // obj is only compared by address, never read, so a released object may be passed.
  for (_OBJECT* o = ObjectRoot.next; o && o != &ObjectRoot; o = o->next) {
    if (o == obj) return obj;
    if (o == Player1) leader = o;
  }
  return leader;
}

void scp_dbg_obj_move(_OBJECT* obj) {
  _OBJECT* edited = scp_dbg_live(obj);
  if (!edited) return;
  edited->stat |= OBJ_STAT_NO_CHECK;
  while (scp_dbg_running()) {
    if (CurrentCamera->type == kScpDbgScriptCamera) {
      scp_dbg_cam_edit();
    } else {
      edited = scp_dbg_pos_edit(edited);
      if (!edited) break;
      edited->stat &= ~u32(OBJ_STAT_NO_CHECK);
    }
    // Either editor can return without having waited, for example on an object in event mode; this
    // wait keeps the loop from spinning within one frame.
    TsWait(1);
  }
  scp_dbg_mode("off");
}

void scp_dbg_test_reset() {
  g_mode = "";
  scp_dbg_cam_reset();
}
