// STAND-IN for the scripted moves, until they are built.
#include "base/trace.h"
#include "script/scp_walk.h"

s32 scp_obj_move_atb(_OBJECT*, s32 max, f32 (*)[4], s32 mot, f32, s32 opt, s32 flag) {
  gh_trace("stub scp_obj_move_atb %d points motion %d speed %d flag %d", max, mot, opt, flag);
  return 0;
}
