// Developer periphery: the display copy's YUV 4:2:2 encoding of a
// 640 x 480 frame, which runs every frame (the screen capture reads it).
#include <benchmark/benchmark.h>
#include <vector>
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
}  // namespace

BENCHMARK_MAIN();
