// The transcript's comparison of GameEnv with its shadow, run at every frame
// end while the transcript is open: a frame that changed nothing,
// and one that changed a story flag (one line written, to /dev/null).
#include <benchmark/benchmark.h>
#include "base/trace.h"
#include "bench/bench_main.h"
#include "game/game_env.h"
#include "game/transcript.h"

namespace {

void BM_StateCheckNoChange(benchmark::State& state) {
  transcript_state_check();
  for (auto _ : state) transcript_state_check();
}
BENCHMARK(BM_StateCheckNoChange);

void BM_StateCheckOneFlag(benchmark::State& state) {
  gh_transcript_open("/dev/null");
  u32 n = 0;
  for (auto _ : state) {
    GameEnv.bit_flag[(n >> 3) % sizeof GameEnv.bit_flag] ^= s8(1 << (n & 7));
    ++n;
    transcript_state_check();
  }
  gh_trace_close();
}
BENCHMARK(BM_StateCheckOneFlag);

}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
