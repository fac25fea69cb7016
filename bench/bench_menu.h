// One frame of the menu as the menu benchmarks run it: the first pad's new
// presses and repeats, the menu's task group, the easy objects' control
// pass and the shared draw pass recorded into the window list.
#pragma once
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"

namespace bench_menu {
inline void frame(u32 trg = 0) {
  MPadData[0].trg = MPadData[0].rpt = trg;
  WorkPkt = WorkPktTop;
  WindowPrim->cur = WindowPrim->top;
  TsGrpExec(&TsCtrlGrp0);
  ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
  ExecPrgList(&gSystemGrp[PRG_DRAW0]);
}
}  // namespace bench_menu
