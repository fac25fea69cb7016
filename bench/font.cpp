// Recording text: one frame's worth of glyphs into the packet buffer, a
// message window of three lines of 24 characters (26-pixel font, shadow)
// and 20 debug lines of 40 characters (slot 2), about 900 glyphs. Nothing
// is drawn in the first case: the time is the processor's recording cost;
// the second draws the frame headless on Mesa.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "host/egl_context.h"
#include "host/gl_render.h"
#include "platform/jx_font.h"
#include "sdk/os.h"
#include "tools/lib/disc_writer.h"
#include "bench/bench_font.h"

namespace {
using bench_text::set_up;

// The load: a three-line window and 20 debug lines.
void record_text() {
  static const char16_t* const window[3] = {u"セーブデータ画面で　データをＳＤカードに移動するか",
                                            u"データを消去して　空きブロックを用意してください。",
                                            u"よろしいですか？　ＡボタンではいＢボタンでいいえ。"};
  static const char* const debug = "FRAME 0123 CPU 45.6% DRAW 12.3% HEAP 1234";
  font_select(0);
  for (s32 i = 0; i < 3; ++i) font_puts(60, 340 + 32 * i, 0, 0xFFFFFFFF, window[i]);
  for (s32 i = 0; i < 20; ++i) dbg_font_puts(16, 16 + 16 * i, 0xFFFFFFFF, debug);
}

void BM_RecordTextFrame(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    DbgFontPrim->cur = DbgFontPrim->top;
    record_text();
    benchmark::DoNotOptimize(WorkPkt);
  }
  state.SetItemsProcessed(state.iterations() * (3 * 24 + 20 * 40));
}
BENCHMARK(BM_RecordTextFrame)->Unit(benchmark::kMicrosecond);

// The same load as a whole frame headless on Mesa: recorded, sent, drawn and
// copied out (the copy reads the picture back, so it waits for the drawing).
void BM_TextFrameHeadless(benchmark::State& state) {
  set_up();
  if (!egl_headless_open(true) || !gl_render_init(640, 480)) {
    state.SkipWithError("no headless GL");
    return;
  }
  void* xfb = _vq_malloc(640 * 528 * 2);
  for (auto _ : state) {
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));  // draws the frame before
    record_text();
    PktSend();
    GXCopyDisp(xfb, 1);
  }
  FrameIndex ^= 1;
  PktSwap(s32(FrameIndex));
  state.counters["draws"] = double(gl_render_stats().draws) / double(state.iterations());
  gl_render_shutdown();
  _vq_free(xfb);
}
BENCHMARK(BM_TextFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
