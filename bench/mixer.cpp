// Mixer cost per game frame (1600 stereo output frames at 48 kHz) with 64
// active voices at mixed rates, gains and pans. One frame lasts 33.3 ms:
// the share of one core is the time per iteration / 33.3 ms.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "sdk/host_mixer.h"

static void BM_MixFrame64Voices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  std::vector<s16> data(48000 * 2);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<s16>(8000 * std::sin(i * 0.05));
  std::vector<AudioVoiceParams> v(voices);
  for (int i = 0; i < voices; ++i) {
    v[i].serial = static_cast<u32>(i + 1);
    v[i].data = data.data();
    v[i].channels = (i % 4 == 0) ? 2 : 1;
    v[i].frames = static_cast<u32>(data.size() / v[i].channels);
    v[i].rate = (i % 3 == 0) ? 32000 : (i % 3 == 1) ? 48000 : 22050;
    v[i].loop = true;
    v[i].gain_l = 0.2f + 0.01f * i;
    v[i].gain_r = 0.8f - 0.01f * i;
  }
  audio_mixer_reset();
  audio_mixer_publish(v.data(), voices);
  std::vector<s16> out(kAudioFrameSamples * 2);
  int n = 0;
  for (auto _ : state) {
    // Republish now and then, as the game does once per frame, so gains ramp.
    if ((++n & 7) == 0) audio_mixer_publish(v.data(), voices);
    audio_mixer_render(out.data(), kAudioFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixFrame64Voices)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
