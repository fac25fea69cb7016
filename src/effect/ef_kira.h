// The sparkle: the animated effect model "effects/e000/e000" played once as
// a 2D-layer object at a screen position, removed when its motion is over.
#pragma once
#include "base/types.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"

struct _N_OBJ;

struct _KIRA_WORK {
  _PRG_ENTRY cell;
  _TsGrp EfTsGrp;
  f32 pos[4];
  _N_OBJ* obj;
  s32 prc;   // 0 waiting, 1 playing, 2 finishing, 3 remove
  s32 time;  // the start delay, then the frame counter
};

inline constexpr const char* kKiraModel = "effects/e000/e000";

// Starts a sparkle at pos (four floats) after `wait` frames; its task.
_TsSys* ef_init_kira(const f32* pos, s32 wait);
void ef_ctrl_kira(void* w, _PRG_CELL* node);
void ef_draw_kira(void* w, _PRG_CELL* node);
void ef_dest_kira(void* w);
void ef_main_kira(_TsSys* tp);
