// Decode throughput of both compressed forms on the same sample (text, tables
// and texture-like data from the tools' sample maker), beside liblzo2's own
// decompressor on the very same LZO1X stream.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <vector>
#include "engine/vq_cmp.h"
#include "tools/lib/sl_writer.h"

namespace {
const std::vector<u8>& sample() {
  static const std::vector<u8> s = sl_make_sample(2u << 20, 7);
  return s;
}

void run(benchmark::State& st, const std::vector<u8>& file) {
  std::vector<u8> out(sample().size());
  for (auto _ : st) {
    if (sld_decode_mem(file.data(), file.size(), out.data(), out.size()) != SldStatus::Ok)
      st.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(out.size()));
  st.counters["ratio"] = static_cast<double>(file.size()) / static_cast<double>(out.size());
}

void BM_Sl00(benchmark::State& st) {
  static const auto f = sl00_encode(sample());
  run(st, f);
}
void BM_Sl01(benchmark::State& st) {
  static const auto f = sl01_encode(sample());
  run(st, f);
}
void BM_Lzo2Safe(benchmark::State& st) {
  static const auto f = sl01_encode(sample());
  std::vector<u8> out(sample().size());
  for (auto _ : st) {
    lzo_uint n = out.size();
    lzo1x_decompress_safe(f.data() + kSldHeaderSize, f.size() - kSldHeaderSize, out.data(), &n, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(out.size()));
}
}  // namespace

BENCHMARK(BM_Sl00);
BENCHMARK(BM_Sl01);
BENCHMARK(BM_Lzo2Safe);
BENCHMARK_MAIN();
