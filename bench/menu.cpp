// One frame of the field menu with page 09 open: the menu task and the page
// task run, the easy objects' control pass and the shared draw pass record
// into the window list (goal: under 0.5 ms a frame). No parameter sheets
// are loaded, so the party's columns are hidden; the labels, the money
// and bank figures, the bottom bar and the top menu's objects are all there.
#include <benchmark/benchmark.h>
#include "bench/bench_font.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "ui/ruv_main.h"

namespace {
void frame(u32 trg = 0) {
  MPadData[0].trg = trg;
  WorkPkt = WorkPktTop;
  WindowPrim->cur = WindowPrim->top;
  TsGrpExec(&TsCtrlGrp0);
  ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
  ExecPrgList(&gSystemGrp[PRG_DRAW0]);
}

void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  InitListAll();
  InitVqTsCommonGrp();
  std::memset(MPadData, 0, sizeof MPadData);
  GameEnv.money = 999999999;
  GameEnv.bank = 999999999;
  StartRUV(0);
  for (int i = 0; i < 5; ++i) frame();
  frame(0x8);  // "ステータス"
  for (int i = 0; i < 60; ++i) frame();
}

void BM_MenuPage09Frame(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(WorkPkt);
  }
  const _RUV_WORK* w = ruv_ts ? static_cast<const _RUV_WORK*>(ruv_ts->work) : nullptr;
  state.counters["page"] = w && w->sub_ctrl_ts ? 1 : 0;
}
BENCHMARK(BM_MenuPage09Frame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
