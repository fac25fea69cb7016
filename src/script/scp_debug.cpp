// The three runtime tasks of a scene. The editor they start is a stand-in
// until the developer tools are built.
#include "script/scp_debug.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "base/trace.h"

void scp_debug_ctrl(_TsSys*) {
  for (;;) {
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

// Holds the task as the editor does, until debug mode ends, and edits
// nothing.
void scp_dbg_obj_move(_OBJECT* obj) {
  gh_trace("stub scp_dbg_obj_move %d", obj ? obj->id : -1);
  while (!(GameFlag & GAME_FLAG_SCENE_CHANGE) && flag_bit(kScpDebugFlag) && CurrentCamera) TsWait(1);
}
