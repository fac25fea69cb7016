// Wandering and scripted walks: 30 wanderers each stepping its machine from
// its own script task in one control frame (15 inside the second sample
// scene's walled field, 15 on open ground beyond it); the straight-way wall
// test over 25 units at speed 1.5; the chapter of a fresh game.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench/bench_setup.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "script/scp_chapter.h"
#include "script/scp_chara.h"
#include "script/scp_walk.h"
#include "sdk/os_arena.h"
#include "tools/lib/atb_writer.h"

namespace {
constexpr int kWanderers = 30;

chara_list_tag g_tags[kWanderers];
_OBJECT* g_objs[kWanderers];

void wander_func(_TsSys* t) {
  for (;;) {
    scp_wandering(static_cast<_OBJECT*>(t->work), OBJ_MOTNUM_WALK, 0, 15.0f);
    TsWait(1);
  }
}

void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::machine();
  InitMatrixSystem();
  game_srand(kGameRandPowerOn);
  const std::vector<u8> atb = atb_sample_tst02();
  void* img = _vq_malloc(u32(atb.size()));
  std::memcpy(img, atb.data(), atb.size());
  atb_init(img);
  for (int i = 0; i < kWanderers; ++i) {
    const bool inside = i < kWanderers / 2;
    const f32 x = inside ? 10.0f + 6.0f * f32(i) : 200.0f + 12.0f * f32(i % 5);
    const f32 z = inside ? 8.0f + 8.0f * f32(i % 4) : 30.0f * f32(i / 5);
    g_tags[i] = {.uid = i + 1, .name = "w", .type = 2, .model = -1, .pos = {x, 0.0f, z, 0.0f}};
    _OBJECT* o = obj_create(1000 + i);
    o->scp_tbl = &g_tags[i];
    o->pos[0] = x;
    o->pos[2] = z;
    o->speed = 1.5f;
    o->r = o->char_r = 2.0f;
    o->stat |= OBJ_STAT_WALL | OBJ_STAT_SOLID;
    _TsSys* t = _TsCreate(&TsCtrlGrp0, wander_func, 0x4000);
    t->work = o;
    g_objs[i] = o;
  }
}

void BM_WanderFrame30(benchmark::State& state) {
  set_up();
  for (auto _ : state) TsGrpExec(&TsCtrlGrp0);
  state.counters["wanderers"] = kWanderers;
}
BENCHMARK(BM_WanderFrame30)->Unit(benchmark::kMicrosecond);

void BM_CheckWall25(benchmark::State& state) {
  set_up();
  _OBJECT* o = g_objs[0];
  const f32 from[2] = {o->pos[0], o->pos[2]};
  for (auto _ : state) {
    o->pos[0] = 20.0f;
    o->pos[2] = 20.0f;
    f32 to[4] = {45.0f, 0.0f, 20.0f, 0.0f};  // 25 east, stopping short of the wall at x 50
    benchmark::DoNotOptimize(scp_obj_move_check_wall(to, o, 0));
  }
  o->pos[0] = from[0];
  o->pos[2] = from[1];
}
BENCHMARK(BM_CheckWall25)->Unit(benchmark::kMicrosecond);

void BM_GetChapterFresh(benchmark::State& state) {
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  for (auto _ : state) benchmark::DoNotOptimize(get_chapter());
}
BENCHMARK(BM_GetChapterFresh);
}  // namespace

BENCHMARK_MAIN();
