// The enemies' decisions: 30 enemies of three encounter groups each
// choosing once (one frame in which every gauge filled at once), by the
// random weights with cool-down classes, and by the ordered rule (target:
// under 20 us for the 30 choices).
#include <benchmark/benchmark.h>
#include <array>
#include <cstring>
#include "battle/btl_ene.h"
#include "battle/btl_sys.h"
#include "bench/bench_enemy.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"

namespace {
constexpr int kEnemies = 30;
std::array<std::array<_BTL_ENE_ACTION, 6>, kEnemies> g_recs;

void field(s32 rule) {
  bench_setup::machine();
  btl_test_reset();
  GameFlag = GAME_FLAG_BATTLE;
  GameEnv.energy_timer = 100;
  game_srand(1);
  for (int i = 0; i < kEnemies; ++i) {
    _BATTLE_OBJECT* o = bench_enemy(i % BTL_ROW_C, i / (BTL_ROW_C * 3), (i / BTL_ROW_C) % 3, 10);
    o->_bw.encount_group = i % 3;
    _ENE_PARAM& now = o->ene_param_work.now;
    now = {};
    now.action_type = rule;
    for (int k = 0; k < 6; ++k) {
      g_recs[size_t(i)][size_t(k)] = {};
      now.action[k] = &g_recs[size_t(i)][size_t(k)];
      now.group[k] = k % 4;
    }
  }
}

void choices(benchmark::State& state) {
  field(s32(state.range(0)));
  for (auto _ : state) {
    std::memset(bsys.ene_stop_action, 0, sizeof bsys.ene_stop_action);
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
      benchmark::DoNotOptimize(battle_get_ene_action(o->bw));
  }
  btl_test_reset();
}
}  // namespace

BENCHMARK(choices)->Name("BM_EnemyChoices")->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
GH_BENCHMARK_MAIN_WITH_MEMORY();
