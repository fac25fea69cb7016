// The states' frame: battle_state_update for 3 members and 30 enemies, each
// with poison and atk_up running (visuals on) and a few counted states that
// never run out (target: under 10 us a frame).
#include <benchmark/benchmark.h>
#include "battle/btl_state.h"
#include "battle/btl_sys.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "game/game_env.h"
#include "tests/support/btl_fixture.h"

namespace {
constexpr int kEnemies = 30;

void arm(_BTL_CHARA_STATE* bw) {
  for (const BtlCountedKind& k : btl_counted_kinds) bw->*k.time = bw->*k.actc = -1;
  bw->stat |= 0x40 | btl_stat::ATK_UP | btl_stat::SHIELD | btl_stat::DEF_UP;
  bw->s_def_up_time = 1 << 30;  // counted every frame, never out
  bw->s_shield_time = 1 << 30;
}

void field() {
  bench_setup::machine();
  btl_test_reset();
  GameFlag = GAME_FLAG_BATTLE;
  for (int i = 0; i < kEnemies; ++i)
    arm(btl_fixture::enemy(i % BTL_ROW_C, i / (BTL_ROW_C * 3), (i / BTL_ROW_C) % 3)->bw);
  for (int i = 0; i < BTL_PC_MAX; ++i) {
    bsys.pc_stat[i] = {};
    bsys.pc_stat[i].obj = &battle_obj_tbl.pc[i];
    arm(&bsys.pc_stat[i]);
  }
}

void state_frame(benchmark::State& state) {
  field();
  for (auto _ : state) {
    for (int i = 0; i < BTL_PC_MAX; ++i) battle_state_update(&bsys.pc_stat[i], 0);
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) battle_state_update(o->bw, 0);
  }
  btl_test_reset();
  GameFlag = 0;
}
}  // namespace

BENCHMARK(state_frame)->Name("BM_StateFrame")->Unit(benchmark::kMicrosecond);
GH_BENCHMARK_MAIN_WITH_MEMORY();
