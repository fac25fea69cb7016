// The entry table of the scene-library test modules: one scene with its own
// npc1_func and scp_set_motion_init, one taking the library's.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _OBJECT;
struct ModNpcEntry {
  void (*npc1)(_TsSys* task);
  void (*npc2)(_TsSys* task);
  void (*move_npos)(_OBJECT* obj, s32 n, f32 (*pos)[4], s32 a, f32 speed, s32 b, s32* done);
  s32* func_flag;
  s32* sib_petmsg;
  s32* init_func_flag;
  void (*set_motion)(_OBJECT* obj, s32 mot, s32 eye, s32 shadow);
};
