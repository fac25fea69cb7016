// Matrix stack and screen projection throughput.
#include <benchmark/benchmark.h>
#include "engine/vq_mtx.h"

namespace {
void BM_PushMultiplyPop(benchmark::State& state) {
  InitMatrixSystem();
  Mtx44 m;
  PSMTX44Identity(m);
  // An x offset of 1 and a y-by-z shear of 0.25 make the factor differ from identity.
  m[0][3] = 1.0f;
  m[1][2] = 0.25f;
  for (auto _ : state) {
    // Paired with the pop below, so stack depth stays level however many iterations run.
    PushMatrix();
    MulCurMatrix(m);
    RotateY(1234);
    benchmark::DoNotOptimize(GetCurMatrixPtr()[0][0]);
    PopMatrix();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushMultiplyPop);

void BM_CalcScreenPos3(benchmark::State& state) {
  InitMatrixSystem();
  Mtx44 proj;
  My_MTXPerspective(proj, 60.0f, 1.212f, 1.0f, 1000.0f);
  SetCurMatrix(ViewClipMatrix);
  float p[3] = {1.0f, 2.0f, -50.0f};
  s32 out[4];
  for (auto _ : state) {
    // x shifts each pass, 1.0 then 1.001, so the projection's input is never a loop constant.
    p[0] += 0.001f;
    benchmark::DoNotOptimize(CalcScreenPos3(out, p));
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcScreenPos3);
}  // namespace

BENCHMARK_MAIN();
