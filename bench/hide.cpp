// Hide planes: a frame's selection of 32 hide triangles and the hide test of
// 300 object boxes against them.
#include <benchmark/benchmark.h>
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "sdk/os_arena.h"

namespace {
// A wall of 4 x 4 quads (32 triangles) in z = 0 facing +z, the camera 300
// in front, world / 2000 as clip space; 300 boxes spread behind, across and
// in front of the wall.
void BM_HideFrame300Boxes32Triangles(benchmark::State& state) {
  static const bool heaps = (OSInitMemory(), heap_init(), true);  // the benchmark runs this more than once
  (void)heaps;
  InitMatrixSystem();
  const Mtx44 clip = {{5e-4f, 0, 0, 0}, {0, 5e-4f, 0, 0}, {0, 0, 5e-4f, 0}, {0, 0, 0, 1}};
  PSMTX44Copy(clip, WorldClipMatrix);
  ClearHidePlane();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const f32 x = -1000.0f + 500.0f * f32(i), y = -1000.0f + 500.0f * f32(j);
      const f32 a[4] = {x, y, 0, 1}, b[4] = {x + 500, y, 0, 1}, c[4] = {x, y + 500, 0, 1}, d[4] = {x + 500, y + 500, 0, 1};
      AddHideTriangle(a, b, c);
      AddHideTriangle(b, d, c);
    }
  g_hide_cam_pos[2] = 300.0f;
  _PS2_BBOX boxes[300];
  for (int k = 0; k < 300; ++k) {
    const f32 x = -1400.0f + 9.3f * f32(k), y = -900.0f + f32((k * 37) % 1800), z = -600.0f + f32((k * 53) % 800);
    boxes[k] = _PS2_BBOX{{x, y, z, 0}, {x + 60, y + 80, z + 40, 0}};
  }
  UnitCurMatrix();
  s64 hidden = 0;
  for (auto _ : state) {
    BuildHidePlane();
    for (const _PS2_BBOX& b : boxes) hidden += BBoxClipAndHideTest(&b, nullptr) == 0;
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["triangles_kept"] = f64(g_nhide_cur);
  state.counters["hidden_per_frame"] = f64(hidden) / f64(state.iterations());
  ClearHidePlane();
}
BENCHMARK(BM_HideFrame300Boxes32Triangles)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
