// Developer periphery: the display copy's YUV 4:2:2 encoding of a
// 640 x 480 frame, which runs every frame (the screen capture reads it);
// and one frame of the developer passes' recording with the message
// screen, Perform, the value editor and the field overlay on.
#include <benchmark/benchmark.h>
#include <vector>
#include "bench/bench_font.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/obj.h"
#include "host/gl_yuv.h"

namespace {
void BM_DisplayCopyYuv422Encode640x480(benchmark::State& state) {
  std::vector<u8> rgba(640 * 480 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = u8(i * 131 + (i >> 11));
  std::vector<u8> xfb(640 * 480 * 2);
  for (auto _ : state) {
    gl_yuv422_encode(rgba.data(), 640, 480, xfb.data(), 640 * 2);
    benchmark::DoNotOptimize(xfb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisplayCopyYuv422Encode640x480)->Unit(benchmark::kMillisecond);

void BM_DeveloperPassesRecording(benchmark::State& state) {
  bench_text::set_up();
  InitListAll();
  static _OBJECT player;
  Player1 = &player;
  MainFuncInitFlag = 1;
  for (u32 f : {DSW_PERFORM, DSW_VAL_EDIT, DSW_SCP_DISP}) flag_bit_set(f);
  for (s32 i = 0; i < 20; ++i) debug_print_addf("param: row %d of the item sheet refused", i);
  for (auto _ : state) {
    WorkPkt = WorkPktTop;
    DbgFontPrim->cur = DbgFontPrim->top;
    DbgFontPrimBk->cur = DbgFontPrimBk->top;
    GameDebugCtrl();
    GameDebugDraw();
    benchmark::DoNotOptimize(WorkPkt);
  }
}
BENCHMARK(BM_DeveloperPassesRecording)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
