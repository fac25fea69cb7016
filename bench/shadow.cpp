// The frame's shadow pass for 24 figures standing on a floor band, seen from
// 45 degrees above. BM_ShadowRecording is the processor side alone: 24
// shadows queued and the pass recorded into the floor lists. The two
// headless frames on Mesa draw the same scene with and without the pass:
// the difference is what the shadows cost the renderer (two copies, four
// full-screen quads and the silhouettes). BM_FrameHeadlessPassOnly looks from
// below the floor plane for the facing test: the pass without silhouettes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_figures.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_prim.h"
#include "engine/vq_sdw.h"
#include "game/cam.h"
#include "host/egl_context.h"
#include "host/gl_render.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
constexpr int kCasters = 24;

struct Scene {
  u32 frame = 0;  // runs on across the benchmarks: the packet halves alternate
  std::vector<_PS2_MODEL*> models;
  _CAMERA cam{};
  u8* xfb = nullptr;
};

Scene& scene() {
  static Scene s;
  if (!s.models.empty()) return s;
  bench_packet_system();
  s.xfb = static_cast<u8*>(_vq_malloc(640 * 480 * 2));
  // The camera 200 above and 200 before the origin, looking at it.
  const f32 c = 0.70710678f;
  const Mtx44 view = {{1, 0, 0, 0}, {0, -c, c, 0}, {0, -c, -c, -282.842712f}, {0, 0, 0, 1}};
  bench_figure_scene(view);
  s.cam.view[1] = -200.0f;
  s.cam.view[2] = -200.0f;
  CurrentCamera = &s.cam;
  const std::vector<u8> pack = mdl_build(mdl_figure());
  for (int i = 0; i < kCasters; ++i) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
    std::memcpy(p, pack.data(), pack.size());
    _PS2_MODEL* m = InitModelData(p);
    m->pos[0] = f32(i % 6) * 50.0f - 125.0f;
    m->pos[1] = 0;
    m->pos[2] = f32(i / 6) * 50.0f - 60.0f;
    for (int k = 0; k < 3; ++k) m->scl[k] = 0.4f;
    s.models.push_back(m);
  }
  return s;
}

const f32 kSlant[4] = {0.6f, 1.0f, 0.3f, 0};

void queue_shadows(Scene& s) {
  for (_PS2_MODEL* m : s.models) DrawMdlShadow(m, SDW_MAP_LIGHT | SDW_NO_FOLLOW, 0.5f, kSlant);
}

// One frame: a floor band in the floor list, the figures, and the pass
// when asked.
void record(Scene& s, bool shadows) {
  bench_frame_start(++s.frame);
  prim_draw_square2(FloorPrim, 0, 120, 640, 120, 0, 480, 640, 480, 0x909090FFu);
  for (_PS2_MODEL* m : s.models) DrawModel(m);
  if (!shadows) return;
  queue_shadows(s);
  DrawShadowAll();
}

void BM_ShadowRecording(benchmark::State& st) {
  Scene& s = scene();
  record(s, false);  // the figures drawn in this frame: they qualify
  void* const mark = GetWorkPkt();
  for (auto _ : st) {
    // The same packet room and floor lists every time.
    SetWorkPkt(mark);
    FloorTransPrim->cur = FloorTransPrim->top;
    queue_shadows(s);
    DrawShadowAll();
  }
  st.counters["entries"] = double(FloorTransPrim->cur - FloorTransPrim->top);
  st.counters["heap_blocks"] = double(vq_heap_info(gCurHeap)->block_num);
}
BENCHMARK(BM_ShadowRecording)->Unit(benchmark::kMicrosecond);

void headless_frames(benchmark::State& st, bool shadows, f32 eye_y = -200.0f, bool limit = true) {
  if (!egl_headless_open(true) || !gl_render_init(640, 480)) {
    st.SkipWithError("no headless GL");
    return;
  }
  gl_render_limit_masks(limit);
  Scene& s = scene();
  s.cam.view[1] = eye_y;
  // Untimed first frames: the rasteriser compiles a variant for each new state.
  for (int i = 0; i < 3; ++i) {
    record(s, shadows);
    bench_send_and_show(s.xfb);
  }
  const GLRenderStats before = gl_render_stats();
  for (auto _ : st) {
    record(s, shadows);
    bench_send_and_show(s.xfb);
  }
  st.counters["draws"] = double(gl_render_stats().draws - before.draws) / double(st.iterations());
  st.counters["copy_write_backs"] = double(gl_render_stats().copy_write_backs - before.copy_write_backs);
  st.counters["limited"] = double(gl_render_stats().draws_limited - before.draws_limited) / double(st.iterations());
  gl_render_shutdown();
  s.cam.view[1] = -200.0f;
}
void BM_FrameHeadless(benchmark::State& st) { headless_frames(st, false); }
void BM_FrameHeadlessShadowed(benchmark::State& st) { headless_frames(st, true); }
void BM_FrameHeadlessPassOnly(benchmark::State& st) { headless_frames(st, true, 200.0f); }
// The pass with its mask quads drawn whole (no box), for comparison.
void BM_FrameHeadlessShadowedWhole(benchmark::State& st) { headless_frames(st, true, -200.0f, false); }
BENCHMARK(BM_FrameHeadlessShadowedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessShadowed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessPassOnly)->Unit(benchmark::kMillisecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
