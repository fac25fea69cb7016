// STAND-INS for the head, eye and turn operations until their unit is built:
// each leaves a trace line; the turns set the facing at once, without the
// turn motion or the frames.
#include "script/scp_look_stubs.h"
#include "base/trace.h"
#include "game/obj.h"
#include "game/u_etc.h"

void scp_obj_eye(_OBJECT* obj, s32 anime) { gh_trace("stub scp_obj_eye %d %d", obj ? obj->id : -1, anime); }

void scp_obj_turn(_OBJECT* obj, f32* pos, s32 opt) {
  gh_trace("stub scp_obj_turn %d %d", obj ? obj->id : -1, opt);
  if (obj && pos) obj->rot[1] = static_cast<s32>(static_cast<u32>(obj->rot[1]) + static_cast<u32>(CalcP2PTurn(pos, obj->pos, obj->rot[1])));
}

void scp_obj_turn2(_OBJECT* obj, s32 rot, s32 opt) {
  gh_trace("stub scp_obj_turn2 %d %d %d", obj ? obj->id : -1, rot, opt);
  if (obj) obj->rot[1] = rot;
}
