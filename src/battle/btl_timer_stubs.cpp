// STAND-IN for the battle timer until the battle display is built: one
// countdown kept by a task, drawing nothing, with trace lines.
#include "battle/btl_if.h"
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "battle/btl_sys.h"

namespace {
constexpr s32 kTimerFramesPerSecond = 30;
struct BattleTimer {
  _TsSys* task;
  s32 value, max, paused, frames;
};
BattleTimer g_timer;

void timer_ctrl(_TsSys*) {
  if (g_timer.paused || g_timer.value <= 0) return;
  if (++g_timer.frames < kTimerFramesPerSecond) return;
  g_timer.frames = 0;
  --g_timer.value;
  gh_trace("battle timer %d", g_timer.value);
}
void timer_done(_TsSys*) {
  gh_trace("battle timer end");
  g_timer = {};
}
}  // namespace

void StartBattleTimer2(s32 time, s32 max, s32 flg) {
  if (g_timer.task) return;
  _TsSys* t = (flg & 1) ? _TsCreate(&TsCtrlGrp1, timer_ctrl, 0) : _TsChild(TsCtrlGrp1_Dest, timer_ctrl, 0);
  if (!t) {
    gh_trace("battle timer: no task");
    return;
  }
  t->done_func = timer_done;
  g_timer = {t, time, max, (flg & 2) ? 1 : 0, 0};
  gh_trace("battle timer start %d %d %d", time, max, flg);
}
s32 PauseBattleTimer() {
  if (!g_timer.task) return -1;
  g_timer.paused = 1;
  gh_trace("battle timer pause %d", g_timer.value);
  return g_timer.value;
}
s32 DePauseBattleTimer() {
  if (!g_timer.task) return -1;
  g_timer.paused = 0;
  gh_trace("battle timer resume %d", g_timer.value);
  return g_timer.value;
}
s32 GetBattleTimer() { return g_timer.task ? g_timer.value : -1; }
void EndBattleTimer2() {
  if (g_timer.task) TsDoneOne(g_timer.task);
}

// The battle's time display: its start value and limit, the seconds shown
// (a line when they change) and its end.
namespace {
s32 g_shown = -1;
}  // namespace
void StartBattleTimer(s32 time, s32 max) {
  g_shown = time;
  gh_trace("battle clock start %d %d", time, max);
}
void SetBattleTimer(s32 s, s32) {
  if (s == g_shown) return;
  g_shown = s;
  gh_trace("battle clock %d", s);
}
void EndBattleTimer() {
  if (g_shown < 0) return;
  g_shown = -1;
  gh_trace("battle clock end");
}
