// The outline pass of the screen-copy effects for 8 characters of about
// 120 x 200 pixels (two rows of four figures over a striped background).
// BM_OutlineRecording is the processor side of the 8 passes alone (copies
// and textured quads recorded into the packet lists). The two headless
// frames on Mesa draw the same scene with and without the outlines: the
// difference is what the outlines cost the renderer, copies included.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_figures.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "game/cam.h"
#include "game/u_effect.h"
#include "game/u_sb.h"
#include "host/egl_context.h"
#include "host/gl_render.h"
#include "sdk/os_arena.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
constexpr int kCharacters = 8;

struct Scene {
  u32 frame = 0;  // runs on across the benchmarks: the packet halves alternate
  std::vector<_PS2_MODEL*> models;
  u8* xfb = nullptr;
  s32 area = 0;  // pixels of the outlined rectangles, summed
};

Scene& scene() {
  static Scene s;
  if (!s.models.empty()) return s;
  bench_packet_system();
  s.xfb = static_cast<u8*>(_vq_malloc(640 * 480 * 2));
  // Head up along -y, the camera 320 units in front of (0, -50, 0).
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -50}, {0, 0, -1, -320}, {0, 0, 0, 1}};
  bench_figure_scene(view);
  const MdlDesc fig = mdl_figure();
  const std::vector<u8> pack = mdl_build(fig);
  for (int i = 0; i < kCharacters; ++i) {
    auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
    std::memcpy(p, pack.data(), pack.size());
    _PS2_MODEL* m = InitModelData(p);
    m->pos[0] = f32(i % 4) * 66.0f - 99.0f;
    m->pos[1] = i < 4 ? -58.0f : 62.0f;
    m->pos[2] = 0;
    s.models.push_back(m);
  }
  return s;
}

// One frame: stripes, then each figure drawn (entries reserved first) and
// outlined when asked. Returns the outlined pixels.
s32 record(Scene& s, bool outline) {
  bench_frame_start(++s.frame);
  for (s32 x = 0; x < 640; x += 32) SquareDraw2D(x, 0, x + 16, 480, 0xD0B040FFu, NormalPrim, 0);
  s32 area = 0;
  for (_PS2_MODEL* m : s.models) {
    ReservePrim(NormalPrim, 10);
    DrawModel(m);
    if (!outline) continue;
    s32 rect[4];
    outline_draw(m, rect, 0, 0x000000FFu, 255);
    area += (rect[2] - rect[0]) * (rect[3] - rect[1]);
  }
  return area;
}

void BM_OutlineRecording(benchmark::State& st) {
  Scene& s = scene();
  record(s, false);  // every figure drawn once: its real box is known
  s32 area = 0;
  for (auto _ : st) {
    PktSwap(s32(++s.frame & 1));
    FrameIndex = s.frame & 1;
    area = 0;
    for (_PS2_MODEL* m : s.models) {
      ReservePrim(NormalPrim, 10);
      s32 rect[4];
      outline_draw(m, rect, 0, 0x000000FFu, 255);
      area += (rect[2] - rect[0]) * (rect[3] - rect[1]);
    }
  }
  st.counters["pixels_per_character"] = double(area) / kCharacters;
  st.counters["entries"] = double(NormalPrim->cur - NormalPrim->top);
}
BENCHMARK(BM_OutlineRecording)->Unit(benchmark::kMicrosecond);

void headless_frames(benchmark::State& st, bool outline) {
  if (!egl_headless_open(true) || !gl_render_init(640, 480)) {
    st.SkipWithError("no headless GL");
    return;
  }
  Scene& s = scene();
  s32 area = 0;
  // Untimed first frames: the rasteriser compiles a variant for each new state.
  for (int i = 0; i < 3; ++i) {
    record(s, outline);
    bench_send_and_show(s.xfb);
  }
  const GLRenderStats before = gl_render_stats();
  for (auto _ : st) {
    area = record(s, outline);
    bench_send_and_show(s.xfb);
  }
  st.counters["pixels_per_character"] = double(area) / kCharacters;
  st.counters["draws"] = double(gl_render_stats().draws - before.draws) / double(st.iterations());
  st.counters["copy_write_backs"] = double(gl_render_stats().copy_write_backs - before.copy_write_backs);
  gl_render_shutdown();
}
void BM_FrameHeadless(benchmark::State& st) { headless_frames(st, false); }
void BM_FrameHeadlessOutlined(benchmark::State& st) { headless_frames(st, true); }
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessOutlined)->Unit(benchmark::kMillisecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
