// Task switching: one TsWait round trip (scheduler -> task -> scheduler),
// reported as ns per round trip; and the walk of a group of minimum-size tasks.
#include <benchmark/benchmark.h>
#include "bench/bench_setup.h"

namespace {
using bench_setup::machine;

void BM_TsWaitRoundTrip(benchmark::State& state) {
  machine();
  _TsGrp grp;
  init_qlist(&grp);
  _TsSys* t = _TsCreate(&grp, [](_TsSys*) {
    for (;;) TsWait(1);
  }, 0x2000);
  for (auto _ : state) TsGrpExec(&grp);
  state.SetItemsProcessed(state.iterations());
  TsDoneOne(t);
  vq_alloc_sync();
}
BENCHMARK(BM_TsWaitRoundTrip);

void BM_MinimumTaskRun(benchmark::State& state) {
  machine();
  _TsGrp grp;
  init_qlist(&grp);
  static int runs;
  for (int i = 0; i < 100; ++i) _TsCreate(&grp, [](_TsSys*) { ++runs; }, 0);
  for (auto _ : state) TsGrpExec(&grp);
  state.SetItemsProcessed(state.iterations() * 100);
  TsGrpDone(&grp);
  vq_alloc_sync();
}
BENCHMARK(BM_MinimumTaskRun);

}  // namespace

BENCHMARK_MAIN();
