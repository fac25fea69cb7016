// The particle effect manager at its pools' bounds: 150 endless effects of
// 50 particles each (7500 in all) stepped (BM_Update) and their frame
// recorded into the particle list (BM_RecordFrame); and 64 live emitters,
// four effects of sixteen (BM_Update64Emitters). Goal: update and recording
// together under 1.5 ms.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_pkt.h"
#include "bench_setup.h"
#include "effect/effect_bref.h"
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_pkt.h"
#include "tools/lib/ptcl_writer.h"
#include "bench_main.h"

namespace {
void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  bench_packet_system();
  PtclEmitter steady;
  steady.frames = -1, steady.rate = 1, steady.life_min = steady.life_max = 50;
  steady.shape = 1, steady.extent[0] = 20, steady.cone = 1, steady.speed_min = 0.5f, steady.speed_max = 1;
  steady.gravity = 0.01f, steady.size_start = 6, steady.size_end = 2, steady.fade_out = 10, steady.texture = 0;
  PtclEmitter small = steady;
  small.life_min = small.life_max = 4;
  const PtclSet set{{"spot"},
                    {{"steady", 1, {steady}}, {"sixteen", 2, std::vector<PtclEmitter>(16, small)}}};
  const std::vector<u8> tex = ptcl_tex_build({{"spot", ptcl_soft_spot(16)}});
  CC_EFM_BrefEntry(bench_setup::heap_file(ptcl_set_build(set)), bench_setup::heap_file(tex), u32(tex.size()), 0);
  effect_sys_set_prim(TransPrim);
}

void fill(const char* name, int n) {
  for (int i = 0; i < kEfmHandles; ++i) CC_EFM_EffectRetire(i);
  for (int i = 0; i < n; ++i) CC_EFM_EffectCreate(name, 0);
  for (int i = 0; i < 60; ++i) CC_EFM_UpdateAll();  // to the steady state
}

void BM_Update(benchmark::State& st) {
  setup();
  fill("steady", 150);
  for (auto _ : st) CC_EFM_UpdateAll();
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_RecordFrame(benchmark::State& st) {
  setup();
  fill("steady", 150);
  static void* const mark = GetWorkPkt();  // every run of the benchmark from the same place
  st.counters["particles"] = 0;
  for (s32 i = 0; i < kEfmHandles; ++i) st.counters["particles"] += ptcl::particle_count(s_CC_EFM.m_handle[i]);
  for (auto _ : st) {
    // The same packet room and list every time.
    SetWorkPkt(mark);
    TransPrim->cur = TransPrim->top;
    effect_sys_draw();
  }
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond);

void BM_Update64Emitters(benchmark::State& st) {
  setup();
  fill("sixteen", 4);
  for (auto _ : st) CC_EFM_UpdateAll();
}
BENCHMARK(BM_Update64Emitters)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
