// Parsing the disc's force pack "system/force.bin" (force 165: tracks, a
// link and a sound; goal under 2 ms): a fresh copy of the image is entered
// as the global data enters it (option 0x10000) and released.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_setup.h"
#include "effect/effect_res.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/pack_writer.h"
#include "bench_main.h"

namespace {
void BM_ParseForcePack(benchmark::State& state) {
  bench_setup::machine();
  const std::vector<u8> img = pack_build(force_pack_entries());
  void* data = bench_setup::heap_copy(img);
  for (auto _ : state) {
    std::memcpy(data, img.data(), img.size());  // unconverted again
    _RESOURCE_WORK* p = pac_file_entry("system/force.bin", data, 0, 0x10000);
    benchmark::DoNotOptimize(p);
    resource_free_res(p);
  }
}
BENCHMARK(BM_ParseForcePack)->Unit(benchmark::kMicrosecond);
}  // namespace
GH_BENCHMARK_MAIN_WITH_MEMORY();
