// Poses of one frame: 24 models of 40 objects (a chain of 8 under the root,
// siblings below) posed by a 40-track walk, plain and blended with an idle;
// the same models' head turns (tracking a point) and eye programs.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/s_system.h"
#include "engine/vq_face.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"
#include "sdk/os_arena.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr int kModels = 24;
constexpr int kObjects = 40;
_PS2_MODEL* g_models[kModels];
_PS2_MOTION* g_walk;
_PS2_MOTION* g_idle;

// Copies the built bytes to the engine heap, because the vector passed in is often a temporary.
// Nothing frees the block, so models and motions stay valid for the whole run.
void* load(const std::vector<u8>& b) {
  void* p = _vq_malloc(u32(b.size()));
  std::memcpy(p, b.data(), b.size());
  return p;
}

MotDesc motion(int frames, f32 amp) {
  MotDesc d;
  d.end_frame = f32(frames);
  d.tracks.resize(kObjects);
  for (int t = 0; t < kObjects; ++t)
    for (int f = 0; f <= frames; ++f) {
      // One full sine period spans the motion, so the keys at 0 and at the last frame match and
      // wrapping causes no jump. The track number shifts the phase by one radian per object. Both
      // ends are included: 24 frames give 25 keys.
      const f32 a = amp * std::sin(6.2832f * f32(f) / f32(frames) + f32(t));
      d.tracks[size_t(t)].pos.push_back({a, 1.0f + a, 0});
      // A unit quaternion turning by a radians about y, hence the half angles.
      d.tracks[size_t(t)].rot.push_back({0, std::sin(a / 2), 0, std::cos(a / 2)});
    }
  return d;
}

void setup() {
  static bool done = false;
  if (done) return;
  // Each benchmark calls this, and the library may enter a benchmark several times, so the work is
  // done once. The heap must exist before the first load.
  done = true;
  OSInitMemory();
  heap_init();
  InitListAll();
  InitMatrixSystem();
  MdlDesc d;
  d.name = "bench";
  d.materials = {MdlMaterial{}};
  for (int i = 0; i < kObjects; ++i) {
    MdlObject o;
    o.name = i == 1 ? "Frame_turn1" : i == 2 ? "Frame_turn2" : "o" + std::to_string(i);
    // Objects 1 to 7 each hang from the one before, and 8 to 39 all hang from 7, so a parent comes
    // before its children.
    o.parent = i == 0 ? -1 : i < 8 ? i - 1 : 7;
    d.objects.push_back(o);
  }
  TplPicture eye;
  eye.w = eye.h = 8;
  eye.rgba.assign(8 * 8 * 4, 200);
  const std::vector<u8> img = tpl_build({TplImage{eye, GX_TF_RGB5A3}});
  d.textures = {{"b_eye.tpl", tple_build("b_eye", {img, img, img})}};
  const std::vector<u8> pack = mdl_build(d);
  // Every model gets its own copy of the pack, so none shares pose data with another.
  for (auto& m : g_models) m = InitModelData(load(pack), u32(pack.size()));
  // Turns that track a point for good.
  for (int i = 0; i < kModels; ++i) head_rotate2_lock(g_models[i], 10, 100.0f * f32(i % 3 + 1), -50, -100, 1 << 30);
  g_walk = InitMotionData(static_cast<_PS2_MOTION*>(load(mot_build(motion(24, 0.5f)))));
  g_idle = InitMotionData(static_cast<_PS2_MOTION*>(load(mot_build(motion(48, 0.1f)))));
}

void BM_CalcMotion24(benchmark::State& st) {
  setup();
  f32 f = 0;
  for (auto _ : st) {
    for (auto* m : g_models) CalcMotion(m, g_walk, f);
    // The step lands between whole frames. The highest value reached is 63 * 0.37 = 23.31, inside
    // the walk's 24 frames.
    f = f > 23 ? 0 : f + 0.37f;
  }
}
BENCHMARK(BM_CalcMotion24)->Unit(benchmark::kMicrosecond);

void BM_CalcMotionLink24(benchmark::State& st) {
  setup();
  f32 f = 0;
  for (auto _ : st) {
    // The idle is twice as long as the walk, so f * 2 peaks at 46.62, under its 48 frames.
    for (auto* m : g_models) CalcMotionLink(m, g_walk, g_idle, f, f * 2, 0.3f);
    f = f > 23 ? 0 : f + 0.37f;
  }
}
BENCHMARK(BM_CalcMotionLink24)->Unit(benchmark::kMicrosecond);

void BM_HeadAndEyes24(benchmark::State& st) {
  setup();
  for (auto _ : st) {
    // No motion is calculated in this loop, so the time is that of the two lists alone.
    ExecPrgList(&gSystemGrp[PRG_HEAD]);
    ExecPrgList(&gSystemGrp[PRG_EYE]);
  }
}
BENCHMARK(BM_HeadAndEyes24)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
