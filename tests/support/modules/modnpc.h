// The entry table of the scene-library test modules: one scene with its own
// npc1_func, one taking the library's.
#pragma once
#include "base/types.h"

struct _TsSys;
struct ModNpcEntry {
  void (*npc1)(_TsSys* task);
  void (*npc2)(_TsSys* task);
  s32* func_flag;
  s32* sib_petmsg;
};
