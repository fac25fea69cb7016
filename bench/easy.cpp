// One frame of easy 2D objects: 100 sprites, 150 texts of 10 characters
// and 50 lines, all eased and blinking, their control pass and the draw
// pass recording into the window list (goal: under 0.3 ms a frame).
#include <benchmark/benchmark.h>
#include "bench/bench_font.h"
#include "engine/s_system.h"
#include "ui/n_easy.h"

namespace {
_EASY_FNT* g_fonts[150];

void set_up_objects() {
  static bool done;
  if (done) return;
  done = true;
  bench_text::set_up();
  bench_setup::machine();
  for (s32 i = 0; i < 100; ++i) {
    const _EASY_SPR_TBL row = {s16(20 + i * 6), s16(40 + (i % 10) * 40), 48, 24, 0, 0, 0, 0, 0x80FF8040u, 255, 0, i % 7, 0};
    _EASY_SPR* s = easy_spr_init_one(&row, 0);
    s->inf.flg |= EASY_BLINK | EASY_MOVE;
    s->inf.destination[0] = 600;
  }
  for (s32 i = 0; i < 150; ++i) {
    const _EASY_FNT_TBL row = {s16(30 + (i % 5) * 120), s16(12 + (i / 5) * 15), 22, 22, 0xFFFFFFFFu, 255,
                               s16(EASY_SHADOW * (i & 1)), i % 5, "ABCDEFGHIJ", {}};
    g_fonts[i] = easy_fnt_init_one(&row, 0);
  }
  for (s32 i = 0; i < 50; ++i) {
    const _EASY_LINE_TBL row = {0, s16(i * 9), 640, s16(480 - i * 9), 0xFF40FF40u, 200, 0, 3, {}};
    easy_line_init_one(&row, 0);
  }
}

// range(0) 0: the texts are controlled but draw nothing (null string), to
// show what the font layer's drawing costs.
void BM_EasyObjectsFrame(benchmark::State& state) {
  set_up_objects();
  for (_EASY_FNT* f : g_fonts) f->str = state.range(0) ? "ABCDEFGHIJ" : nullptr;
  for (auto _ : state) {
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 1]);
    ExecPrgList(&gSystemGrp[PRG_DRAW0]);
    benchmark::DoNotOptimize(WorkPkt);
  }
}
BENCHMARK(BM_EasyObjectsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
