// The aura among 30 enemies, each with a box volume on its slot: one frame
// of its task drifting between the free slots (goal under 5 us), one path
// plan over the open field (typical), and one where every candidate's way
// is blocked (worst: 300 candidates for the first waypoint, then away_pos;
// docs/battle_aura.md notes the figures).
#include <benchmark/benchmark.h>
#include <cstring>
#include "battle/bhit.h"
#include "battle/btl_aura.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"

namespace {
constexpr int kEnemies = 30;

_BHIT_INFO* box_at(const f32* p, f32 size) {
  _BHIT_INFO* bh = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
  bhit_set_pos_world(bh, p);
  bhit_set_shape_box(bh, size, size, size);
  return bh;
}

// 30 enemies on rows F and C of the three tiers, the aura object beside
// them; `size` of each enemy's box.
_BATTLE_OBJECT* field(f32 size) {
  bench_setup::machine();
  InitMatrixSystem();
  btl_test_reset();
  bhit_all_delete();
  int n = 0;
  for (s32 y = 0; y < BTL_TIERS; ++y)
    for (s32 z = 0; z < 2; ++z)
      for (s32 x = 0; x < 5 && n < kEnemies; ++x, ++n) {
        _BATTLE_OBJECT* o = battle_obj_at(x, y, z);
        btl_obj_ring_init(o);
        btl_obj_ring_add(o);
        o->bw = &o->_bw;
        o->_bw.stat = btl_stat::ENEMY;
        o->_bw.hp = o->_bw.hp_max = 50;
        o->stat = 1;
        o->x = x, o->y = y, o->z = z;
        battle_pos_get(o->pos, x, y, z);
        o->bh = box_at(o->pos, size);
      }
  _BATTLE_OBJECT* w = &battle_obj_tbl.aura;
  btl_obj_ring_init(w);
  btl_obj_ring_add(w);
  w->bw = &w->_bw;
  w->_bw.stat = btl_stat::ENEMY | btl_stat::AURA;
  w->_bw.hp = 10;
  w->_bw.obj = w;
  w->stat = 1;
  bsys.init = 1;
  GameFlag |= GAME_FLAG_BATTLE;
  game_srand(kGameRandPowerOn);
  return w;
}

void BM_AuraFrame(benchmark::State& state) {
  _BATTLE_OBJECT* w = field(8.0f);
  battle_aura_entry(w);
  for (int i = 0; i < 70; ++i) TsGrpExec(&TsCtrlGrp2);  // past the descent
  for (auto _ : state) TsGrpExec(&TsCtrlGrp2);
  GameFlag = 0;
  for (int i = 0; i < AURA_END_FRAMES + 2; ++i) TsGrpExec(&TsCtrlGrp2);
}
BENCHMARK(BM_AuraFrame)->Unit(benchmark::kMicrosecond);

_BTL_AURA_WORK g_work;
void plan(benchmark::State& state, f32 size) {
  _BATTLE_OBJECT* w = field(size);
  g_work = {};
  g_work.obj = w;
  battle_aura_get_no_enemy_pos();
  for (auto _ : state) {
    battle_aura_action_wait(&g_work);
    benchmark::DoNotOptimize(g_work.pos_max);
  }
}
void BM_AuraPathPlanTypical(benchmark::State& state) { plan(state, 8.0f); }
BENCHMARK(BM_AuraPathPlanTypical)->Unit(benchmark::kMicrosecond);
// Boxes of 400 cover the arena: every candidate's way is blocked.
void BM_AuraPathPlanWorst(benchmark::State& state) { plan(state, 400.0f); }
BENCHMARK(BM_AuraPathPlanWorst)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
