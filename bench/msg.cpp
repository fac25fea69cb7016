// One frame of the message window: the window and print tasks with a whole
// three-line page on show and the four-word box open, the easy objects'
// control pass, the print task's text drawing and the shared draw pass
// recording into the window list (goal: under 0.15 ms a frame).
#include <benchmark/benchmark.h>
#include "bench/bench_font.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "ui/n_message.h"

namespace {
void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  bench_setup::machine();
  std::memset(MPadData, 0, sizeof MPadData);
  MessagePrintStartPro(999300, 0);  // three lines of the built-in table
  for (s32 k = 0; k < 4; ++k) message_word_set(k, "ことば");
  MessageSelectStart(0);
  TsGrpExec(&TsCtrlGrp1);  // the page loads
  msg_work->line = 3;      // and shows whole
}

void BM_MessageWindowFrame(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    TsGrpExec(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
    TsGrpExecDraw(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[PRG_DRAW0]);
    benchmark::DoNotOptimize(WorkPkt);
  }
  state.counters["words"] = msg_wnd_work ? msg_wnd_work->sel_max : 0;
}
BENCHMARK(BM_MessageWindowFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
