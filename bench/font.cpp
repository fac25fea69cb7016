// Recording text: one frame's worth of glyphs into the packet buffer, a
// message window of three lines of 24 characters (26-pixel font, shadow)
// and 20 debug lines of 40 characters (slot 2), about 900 glyphs. Nothing
// is drawn; the time is the processor's recording cost.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "platform/jx_font.h"
#include "sdk/os.h"
#include "tools/lib/disc_writer.h"

namespace {
constexpr s32 kPkt = 2 << 20, kFifo = 256 * 1024;

void load(s32 slot, const char* name) {
  const char* env = std::getenv("GH_DISC_DIR");
  const std::filesystem::path disc =
      env ? env : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../disc";
  const std::vector<u8> f = read_whole_file(disc / name);
  void* p = _vq_malloc(u32(f.size()));
  std::memcpy(p, f.data(), f.size());
  tFONT_CreateWait(slot, p);
}

void set_up() {
  OSInitMemory();
  heap_init();
  GXInit(_vq_malloc(kFifo), kFifo);
  InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
  InitPacket();
  std::memset(&GameEnv, 0, sizeof GameEnv);
  font_init();
  load(0, "font/TTL4JTCS4_U16_26.brfnt");
  load(2, "font/MSGothic_u16_16_2.brfnt");
}

void BM_RecordTextFrame(benchmark::State& state) {
  static bool ready = (set_up(), true);
  (void)ready;
  const char16_t* window[3] = {u"セーブデータ画面で　データをＳＤカードに移動するか",
                               u"データを消去して　空きブロックを用意してください。",
                               u"よろしいですか？　ＡボタンではいＢボタンでいいえ。"};
  const char* debug = "FRAME 0123 CPU 45.6% DRAW 12.3% HEAP 1234";
  for (auto _ : state) {
    WorkPkt = WorkPktTop;
    WindowPrim->cur = WindowPrim->top;
    DbgFontPrim->cur = DbgFontPrim->top;
    font_select(0);
    for (s32 i = 0; i < 3; ++i) font_puts(60, 340 + 32 * i, 0, 0xFFFFFFFF, window[i]);
    for (s32 i = 0; i < 20; ++i) dbg_font_puts(16, 16 + 16 * i, 0xFFFFFFFF, debug);
    benchmark::DoNotOptimize(WorkPkt);
  }
  state.SetItemsProcessed(state.iterations() * (3 * 24 + 20 * 40));
}
BENCHMARK(BM_RecordTextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
