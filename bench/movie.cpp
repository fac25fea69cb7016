// Movie playback costs: one 640 x 480 frame decoded into the tiled planes
// (aim: under 2 ms), and the mix step on one 96-frame block with a ramp
// running (aim: under 5 us).
#include <benchmark/benchmark.h>
#include <vector>
#include "platform/thp_simple.h"
#include "sdk/thp.h"
#include "tools/lib/movie_writer.h"

namespace {
void BM_DecodeFullScreenFrame(benchmark::State& st) {
  const MovieDesc d = movie_bars(640, 480, 1, 0);
  const std::vector<u8> jpeg = movie_encode_jpeg(d.frames[0], 640, 480, d.quality);
  std::vector<u8> y(640 * 480), u(640 * 480 / 4), v(640 * 480 / 4);
  for (auto _ : st) {
    if (!thp_decode_video(jpeg.data(), jpeg.size(), 640, 480, y.data(), u.data(), v.data(), true))
      st.SkipWithError("decode failed");
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_DecodeFullScreenFrame)->Unit(benchmark::kMillisecond);

void BM_MixBlock(benchmark::State& st) {
  THPSimpleInit(1);
  static s16 movie[kThpMixFrames * 2 * 1000];
  SimpleControl& c = SimpleControl_;
  c.open = c.audioState = c.audioExist = 1;
  c.curVolume = 0.0f;
  c.targetVolume = 127.0f;
  s16 block[kThpMixFrames * 2] = {};
  for (auto _ : st) {
    c.rampCount = 1 << 30;
    c.deltaVolume = 1e-6f;
    c.audioBuffer[c.audioOutputIndex] = THPAudioBuffer{movie, movie, kThpMixFrames * 1000};
    THPAudioMixCallback(block, kThpMixFrames);
    benchmark::DoNotOptimize(block);
  }
  c = SimpleControl{};
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
