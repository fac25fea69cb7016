// The force runtime's share of a frame with 33 targets (target: under
// 10 us): the hit timing of a random-order pattern, a due check for every
// target, the locks taken and given back, the hits-done test, and 33
// force-pack effects following their combatants (box points toward the
// camera). The damage application itself is the damage calculation's
// (bench/battle.cpp).
#include <benchmark/benchmark.h>
#include <cstring>
#include "battle/btl_if.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "effect/eff_if.h"
#include "engine/vq_mtx.h"
#include "force/force.h"
#include "game/cam.h"
#include "game/game_env.h"

namespace {
_FORCE_WORK g_w;
_EFFECT_PLAY_WORK g_fx[BTL_TGT_MAX];
_FORCE_EFF_CB g_cb[BTL_TGT_MAX];
_CAMERA g_cam;

void field() {
  bench_setup::machine();
  InitMatrixSystem();
  btl_test_reset();
  std::memset(&g_w, 0, sizeof g_w);
  g_w.t = &g_w._t;
  _BTL_TGT_WORK& t = g_w._t;
  t.bw = &bsys.pc_stat[0];
  s32 n = 0;
  for (_BATTLE_OBJECT_ROW& r : battle_obj_tbl.tbl)
    for (_BATTLE_OBJECT& o : r.B) {
      if (n == BTL_TGT_MAX) break;
      o.bw = &o._bw;
      o._bw.obj = &o;
      o._bw.stat = btl_stat::ENEMY;
      o._bw.param = &o.ene_param_work;
      o.ene_param_work.now.box_x = 8 + n, o.ene_param_work.now.box_z = 6;
      o.pos[0] = f32(n * 3 - 50), o.pos[2] = 60.0f, o.rot[1] = n * 1000;
      t.tgt[n] = &o._bw;
      g_cb[n] = {&o, &g_fx[n], n & 3, n & 1, {}};
      g_fx[n].user = reinterpret_cast<_OBJECT*>(&g_cb[n]);
      ++n;
    }
  t.tgt_c = n;
  t.main_tgt = t.tgt[3];
  t.flag = 0x2;
  g_cam.view[2] = -90.0f;
  CurrentCamera = &g_cam;
  GameFlag = FORCE_GF_RUNNING | FORCE_GF_EFFECTS;
}

void BM_ForceFrame(benchmark::State& state) {
  field();
  _BTL_TGT_WORK* t = g_w.t;
  for (auto _ : state) {
    _act_force_timing_set2(t, 1, 30, 4, 1, 0, 1, 28, 26);
    s32 due = 0;
    for (s32 i = 0; i < t->tgt_c; ++i) due += force_target_due(&g_w, i, 26);
    act_force_lock_start(t);
    due += force_hits_done(&g_w);
    act_force_lock_end(t);
    for (_EFFECT_PLAY_WORK& p : g_fx) force_eff_call_ctrl(&p);
    for (s32 i = 0; i < t->tgt_c; ++i) t->dmg_flag[i] = 0;
    benchmark::DoNotOptimize(due);
    benchmark::DoNotOptimize(g_fx[5].pos[0]);
  }
}
BENCHMARK(BM_ForceFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
