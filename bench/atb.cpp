// Attribute-map queries of one control pass: 64 objects each updating their
// height, testing the walls and sliding on 2,000 floor triangles (8 to a
// cell) with 300 walls and 10 common wall chunks of 4 walls.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"
#include "game/obj.h"
#include "sdk/os_arena.h"
#include "tools/lib/atb_writer.h"

namespace {
// Times height, wall and slide queries on a synthetic attribute map, first chained as one pass,
// then each alone. The map is built once and shared through the engine's globals, while the object
// array is reset at the start of each benchmark run. In each iteration every object takes a step,
// and its position from before that step goes to the slide query.
constexpr int kObjects = 64;

f32 height(f32 x, f32 z) { return 4.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f); }

void install_field() {
  static bool done = false;
  if (done) return;
  done = true;
  // The heap must be up before the map image is allocated from it below.
  OSInitMemory();
  heap_init();
  InitMatrixSystem();
  AtbSource s;
  s.cell = 8.0f;
  for (int qz = 0; qz < 25; ++qz)
    for (int qx = 0; qx < 40; ++qx) {
      const f32 x0 = qx * 4.0f + 0.5f, z0 = qz * 4.0f + 0.5f, x1 = x0 + 4.0f, z1 = z0 + 4.0f;
      s.floor.push_back({{{x0, height(x0, z0), z0}, {x1, height(x1, z0), z0}, {x1, height(x1, z1), z1}}});
      s.floor.push_back({{{x0, height(x0, z0), z0}, {x1, height(x1, z1), z1}, {x0, height(x0, z1), z1}}});
    }
  u32 seed = 1;
  auto rnd = [&seed](f32 lo, f32 hi) {
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 30 give 0 to 32767, so both ends of the range can occur. The fixed seed repeats
    // the same layout in each process: the first draw is 16838, which puts the first wall at x of
    // about 82.2.
    return lo + (hi - lo) * f32((seed >> 16) & 32767) / 32767.0f;
  };
  for (int i = 0; i < 300; ++i) {
    const f32 x = rnd(0, 160), z = rnd(0, 100), a = rnd(0, 6.28f);
    s.walls.push_back({x, z, x + 6.0f * std::cos(a), z - 6.0f * std::sin(a), 20, -40, u16(rnd(0, 65535)), 0});
  }
  const std::vector<u8> file = atb_build(s);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  // A closed square of side 5: each wall starts where the previous one ends, and its angle grows
  // by 16384, a quarter of 65536.
  const std::vector<u8> part = atb_wall_chunk({{0, 0, 5, 0, 20, -40, 0, 0},
                                               {5, 0, 5, 5, 20, -40, 16384, 0},
                                               {5, 5, 0, 5, 20, -40, 32768, 0},
                                               {0, 5, 0, 0, 20, -40, 49152, 0}});
  for (int i = 0; i < 10; ++i) {
    const Mtx44 m = {{1, 0, 0, rnd(0, 150)}, {0, 1, 0, 0}, {0, 0, 1, rnd(0, 90)}, {0, 0, 0, 1}};
    atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(part.data()), i + 1, m, 0);
  }
}

_OBJECT* objects() {
  static _OBJECT objs[kObjects];
  for (int i = 0; i < kObjects; ++i) {
    objs[i] = _OBJECT{};
    // An 8 by 8 grid inside the 160 by 100 field: object 9 stands at x 24, z 16.
    objs[i].pos[0] = 5.0f + f32(i % 8) * 19.0f;
    objs[i].pos[2] = 5.0f + f32(i / 8) * 11.0f;
    objs[i].r = 2.0f;
    objs[i].speed = 1.0f;
    objs[i].rot[1] = i * 1021;
  }
  return objs;
}

f32 step(_OBJECT& o, u32 frame) {
  // Half a turn is added and the heading drifts by 97 units a frame; the mask wraps it to one turn
  // of 65536. Object 0 in frame 1 gets 32865, about 3.151 radians. The object's own rotation stays
  // unchanged.
  const f32 heading = f32((o.rot[1] + 32768 + frame * 97) & 0xFFFF) * 6.2831855f / 65536.0f;
  // fmod keeps the sign of its operand, so the field's width is added first: -0.5 becomes 159.5.
  o.pos[0] = std::fmod(o.pos[0] + std::sin(heading) + 160.0f, 160.0f);
  o.pos[2] = std::fmod(o.pos[2] + std::cos(heading) + 100.0f, 100.0f);
  return heading;
}

// One control pass: every object moves, finds its floor, tests the walls and slides.
void BM_ControlPass(benchmark::State& state) {
  install_field();
  _OBJECT* objs = objects();
  u32 frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kObjects; ++i) {
      _OBJECT& o = objs[i];
      // Copied before step, which overwrites the position in place.
      f32 prev[3] = {o.pos[0], o.pos[1], o.pos[2]};
      const f32 heading = step(o, frame);
      obj_update_height(&o);
      _ATB_KAB* hit = obj_check_atb_wall(&o, heading);
      benchmark::DoNotOptimize(obj_check_wall_smooth(&o, hit, prev, heading));
    }
  }
  state.counters["tris_per_cell"] = f64(g_atb_hd->n_pol) / (g_atb_hd->x_max * g_atb_hd->z_max);
}
BENCHMARK(BM_ControlPass)->Unit(benchmark::kMicrosecond);

// Each query alone, per call, over the same moving objects.
template <int Which>
void BM_Query(benchmark::State& state) {
  install_field();
  _OBJECT* objs = objects();
  u32 frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kObjects; ++i) {
      _OBJECT& o = objs[i];
      f32 prev[3] = {o.pos[0], o.pos[1], o.pos[2]};
      const f32 heading = step(o, frame);
      if (Which == 0) benchmark::DoNotOptimize(obj_update_height(&o));
      if (Which == 1) benchmark::DoNotOptimize(obj_check_atb_wall(&o, heading));
      if (Which == 2) {
        // No wall test runs in this variant, so the status and the hit are set by hand: every
        // object slides on the map's first wall, wherever it stands.
        g_kab_status = 1;
        benchmark::DoNotOptimize(obj_check_wall_smooth(&o, &g_atb_hd_kab->p_kab[0], prev, heading));
      }
    }
  }
  // One iteration makes 64 calls, so the item rate counts single calls, with the cost of step
  // included.
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Query<0>)->Name("obj_update_height");
BENCHMARK(BM_Query<1>)->Name("obj_check_atb_wall");
BENCHMARK(BM_Query<2>)->Name("obj_check_wall_smooth");
}  // namespace

BENCHMARK_MAIN();
