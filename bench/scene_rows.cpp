// The shared scene library's per-frame rows, as host code: a gate-1
// scene's frame (7 gate men checked against the player and 4 listed
// characters, none near; the gate sound row; the escalator row with the
// player away; the exit ride's idle row) with a goal under 5 us together,
// and one frame of an exit-ride journey carrying 6 riders (goal under
// 10 us).
#include <benchmark/benchmark.h>
#include "bench/bench_setup.h"
#include "engine/vq_fld.h"
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"

// The scene's own list, which the library's templates name.
struct chara_list chara_list = {};

namespace {
_OBJECT g_player, g_chars[kGateInObjs], g_row, g_riders[kRideMembers];
_FLD_OBJ g_parts[kGateMen];
_TsSys g_task;

void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::machine();
  InitMatrixSystem();
  Player1 = &g_player;
  g_player.pos[0] = 200.0f;
  g_player.pos[2] = -3900.0f;  // outside the boarding area, far from the gate
  for (s32 k = 0; k < kGateMen; ++k) {
    g_parts[k].pos[0] = 4.0f;
    g_parts[k].pos[2] = 40.0f + 30.0f * f32(k);
    gate_man[k].obj = &g_parts[k];
    gate_man_chk[k] = 0;
  }
  for (s32 i = 0; i < kGateInObjs; ++i) {
    g_chars[i].pos[0] = -100.0f - 10.0f * f32(i);
    gate_in_obj[i] = &g_chars[i];
  }
  g_task.work = &g_row;
  se_check = 0;
  se_gate = -1;
  ride_member_c = 0;
  for (_OBJECT& r : g_riders) ride_member_add(&r);
}

void BM_Gate1SceneRows(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    scp_main_ctrl_podgate1();
    podgate1_2_func(&g_task);
    escalator_func(&g_task);
    ride_func(&g_task);
    benchmark::DoNotOptimize(gate_man_chk);
  }
}
BENCHMARK(BM_Gate1SceneRows);

void BM_JourneyFrameSixRiders(benchmark::State& state) {
  set_up();
  s32 i = 0;
  for (auto _ : state) {
    ride_journey_step(&g_row, 0, -3504.0f + kRideLength * ride_ease(f32(i) / f32(kRideFrames)));
    i = i + 1 == kRideFrames ? 0 : i + 1;
    benchmark::DoNotOptimize(g_riders[5].pos[2]);
  }
}
BENCHMARK(BM_JourneyFrameSixRiders);
}  // namespace

BENCHMARK_MAIN();
