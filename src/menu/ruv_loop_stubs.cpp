// STAND-INS for the menus the field loop opens, until they are built: a
// menu is a task that closes the frame after it was opened.
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "base/trace.h"
#include "menu/ruv_if.h"

RuvLoopStub ruv_loop_stub;

namespace {
ruv_ret_work g_ret;

void menu_task(_TsSys* t) {
  TsWait(1);
  g_ret.ret = ruv_loop_stub.ret ? ruv_loop_stub.ret : 1;
  GameFlag |= ruv_loop_stub.game_flag_on_close;
  gh_trace("stub menu closed %d", g_ret.ret);
  TsDoneOne(t);
}

ruv_ret_work* start(const char* what, s32 mode, s32 opt) {
  gh_trace("stub %s %d %d", what, mode, opt);
  g_ret = {};
  _TsCreate(&TsCtrlGrp1, menu_task, 0x1000);
  return &g_ret;
}
}  // namespace

ruv_ret_work* StartRUV(s32 opt) { return start("StartRUV", 0, opt); }
ruv_ret_work* StartBattleMenu(s32 mode, s32 opt) { return start("StartBattleMenu", mode, opt); }
s32 get_ruv_ts_run() { return ruv_loop_stub.ts_run; }
