// STAND-IN until merged: the menu pages' watcher start (menu page 36 saves,
// 37 loads); the page is not opened, the call is traced.
#include "base/trace.h"
#include "menu/ruv_if.h"

ruv_ret_work* StartBattleMenuTs(s32 mode, s32 opt) {
  gh_trace("stub StartBattleMenuTs %d %d", mode, opt);
  return nullptr;
}
