// The entry table of the func_flag player-script test module.
#pragma once
#include "base/types.h"

struct _TsSys;
struct ModPcFlagEntry {
  void (*pc)(_TsSys* task);  // the scene's pc_func
  s32* func_flag;
};
