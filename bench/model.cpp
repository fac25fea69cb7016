// Model recording for one frame: 200 field-like rigid models (a crate and a
// post, as the disc's prop) and 24 skinned characters of 1,500 vertices with
// two weights each, their bones turning every frame. BM_ModelRecording is the
// processor side of the drawing (placement, clip test, matrices, skinning,
// material packets, list entries); BM_ModelFrameWithRendererCpu is the same
// frame plus the renderer's processor side for its lists (stream walk,
// vertex decode, matrices, lighting), without the GPU. The stand-in runs a
// packet half's lists when the next frame swaps halves, so the renderer's
// share is the difference of the two.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "engine/s_system.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "host/gl_render.h"
#include "host/gl_state.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "bench_pkt.h"
#include "renderer_cpu.h"
#include "sdk/os_arena.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
constexpr int kProps = 200, kCharacters = 24;

// Root, two bones with base matrices, a skinned cylinder of 10 x 25 quads
// (1,500 vertices) weighted between the bones.
MdlDesc character() {
  MdlDesc d;
  d.name = "bench";
  d.materials = {MdlMaterial{}};
  MdlObject root, b1, b2, body;
  root.name = "root";
  b1.name = "b1";
  b1.parent = 0;
  b1.base_matrix = true;
  b2.name = "b2";
  b2.parent = 1;
  b2.pos[1] = -50;
  b2.base_matrix = true;
  body.name = "body";
  body.parent = 0;
  body.skinned = true;
  MdlMesh trunk = mdl_cylinder(25, 0, -100, 10, 25, 0);
  mdl_skin_two(trunk, 1, 2, -30, -70);
  body.meshes = {trunk};
  d.objects = {root, b1, b2, body};
  return d;
}

_PS2_MODEL* load(const MdlDesc& d) {
  const std::vector<u8> pack = mdl_build(d);
  auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
  std::memcpy(p, pack.data(), pack.size());
  return InitModelData(p);
}

struct Scene {
  std::vector<_PS2_MODEL*> models;
  u32 skinned_vertices = 0;
};

Scene& scene() {
  static Scene s;
  if (!s.models.empty()) return s;
  bench_packet_system();
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -50}, {0, 0, -1, -1500}, {0, 0, 0, 1}};
  PSMTX44Copy(view, WorldViewMatrix);
  Mtx44 proj;
  My_MTXPerspective(proj, 60.0f, 640.0f / 480.0f, 10.0f, 5000.0f);
  SetWsMatrix(WorldViewMatrix);
  const MdlDesc prop = disc_prop_model(), chr = character();
  for (int i = 0; i < kProps; ++i) {
    _PS2_MODEL* m = load(prop);
    m->pos[0] = f32(i % 20) * 120.0f - 1140.0f;
    m->pos[2] = f32(i / 20) * 150.0f;
    for (int k = 0; k < 3; ++k) m->scl[k] = 0.5f;
    s.models.push_back(m);
  }
  for (int i = 0; i < kCharacters; ++i) {
    _PS2_MODEL* m = load(chr);
    m->pos[0] = f32(i % 8) * 200.0f - 700.0f;
    m->pos[2] = f32(i / 8) * 200.0f - 300.0f;
    s.models.push_back(m);
    s.skinned_vertices += 1500;
  }
  return s;
}

// One frame: packet half, default lights, every model drawn with its bones turned.
void record(Scene& s, u32 frame) {
  PktSwap(s32(frame & 1));
  FrameIndex = frame & 1;
  FrameCount2 = frame;
  ClearScene();
  for (size_t i = 0; i < s.models.size(); ++i) {
    _PS2_MODEL* m = s.models[i];
    if (m->nobj > 2) m->root_obj[2].rot[2] = s32((frame * 300 + i * 1000) & 0x3FFF);
    DrawModel(m);
  }
}

void BM_ModelRecording(benchmark::State& st) {
  Scene& s = scene();
  u32 frame = 0;
  for (auto _ : st) record(s, ++frame);
  s32 drawn = 0;
  for (_PS2_MODEL* m : s.models) drawn += (m->flag & MDL_NOT_DRAWN) ? 0 : 1;
  st.counters["drawn"] = drawn;
  st.counters["entries"] = double((NormalPrim->cur - NormalPrim->top) + (TransPrim->cur - TransPrim->top));
  st.counters["skinned_vertices"] = s.skinned_vertices;
}
BENCHMARK(BM_ModelRecording)->Unit(benchmark::kMillisecond);


void BM_ModelFrameWithRendererCpu(benchmark::State& st) {
  Scene& s = scene();
  RendererCpu cpu;
  GXHostSetRenderer(&cpu);
  u32 frame = 0;
  for (auto _ : st) {
    record(s, ++frame);
    PktSend();
    GXDrawDone();
  }
  GXHostSetRenderer(nullptr);
  st.counters["vertices"] = double(cpu.vertices) / double(st.iterations());
}
BENCHMARK(BM_ModelFrameWithRendererCpu)->Unit(benchmark::kMillisecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
