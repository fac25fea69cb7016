// The force runtime's share of a frame with 33 targets (target: under
// 10 us): the hit timing of a random-order pattern, a due check for every
// target, the locks taken and given back, the hits-done test, and 33
// force-pack effects following their combatants (box points toward the
// camera). The damage application itself is the damage calculation's
// (bench/battle.cpp). Then a per-target force's frame in which all 33
// targets fall due (target: under 0.1 ms): 33 effects started at their
// targets' nodes, bound in turn and scaled to their boxes. Then a frame of
// the press over 33 targets (target: under 10 us). Last a pass of force
// 26's field over 33 standing enemies: listed afresh and their results
// computed (target: under 50 us).
#include <benchmark/benchmark.h>
#include <cstring>
#include "battle/btl_if.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "force/eff_func.h"
#include "force/force_press.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/game.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/pack_writer.h"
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

// Force 33's row (entry 165 at each target's Frame_a, scaled): every target
// due in the timed frame; the effects are let go between frames.
void BM_ForceDueFrame(benchmark::State& state) {
  field();
  InitVqTsCommonGrp();
  std::vector<PackEntry> e(165, PackEntry{"-", {}});
  e.push_back({"e165", eff_build({eff_silent_hold(30)})});
  force_pac = pac_file_entry("bench/force.bin", bench_setup::heap_file(pack_build(e)), 0, 0);
  const ForceShape& s = force_row_of(33)->shape;
  _BTL_TGT_WORK* t = g_w.t;
  for (auto _ : state) {
    state.PauseTiming();
    for (s32 i = 0; i < t->tgt_c; ++i) t->dmg_flag[i] = 0, t->dmg_wait[i] = 0;
    t->dmg_tempo = 0;
    state.ResumeTiming();
    force_shape_due(&g_w, s);
    benchmark::DoNotOptimize(g_w.end_back_eff);
    state.PauseTiming();
    if (g_w.end_back_eff) g_w.end_back_eff->eff_back = nullptr;
    g_w.end_back_eff = nullptr;
    effect_all_free();
    for (int k = 0; k < 3; ++k) vq_alloc_sync();  // the delayed frees done
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ForceDueFrame)->Unit(benchmark::kMicrosecond);

// A frame of the press over 33 targets (target: under 10 us): each target
// pressed one step and sprung back one step, its scale and height clamped.
void BM_ForcePressFrame(benchmark::State& state) {
  field();
  _BTL_TGT_WORK* t = g_w.t;
  f32 s[BTL_TGT_MAX][4];
  for (s32 i = 0; i < t->tgt_c; ++i) {
    _BATTLE_OBJECT* o = t->tgt[i]->obj;
    for (s32 a = 0; a < 4; ++a) o->scale_tmp[a] = o->scale[a] = s[i][a] = 1.0f + 0.01f * f32(i);
    o->pos[1] = o->pos_tmp[1] = -10.0f;
  }
  for (auto _ : state) {
    for (s32 i = 0; i < t->tgt_c; ++i) force_press_step(t->tgt[i], s[i]);
    for (s32 i = 0; i < t->tgt_c; ++i) force_spring_back(t->tgt[i], s[i]);
    benchmark::DoNotOptimize(t->tgt[5]->obj->scale[1]);
  }
}
BENCHMARK(BM_ForcePressFrame)->Unit(benchmark::kMicrosecond);

// A pass of force 26 cast by a member: the 33 enemies of the field standing
// (in the battle's object ring), listed and computed into the second work.
void BM_ForceFieldPass(benchmark::State& state) {
  field();
  static ENEMY_PARAM_SHEET_TAG row{};
  static _PC_PARAM_WORK pc{};
  static FORCE_PARAM_SHEET_TAG force{};
  force.id = 26;
  force.target_type = 2;
  force.normal_atk_2 = 10, force.normal_atk_3 = 20;
  pc.now.power = 80;
  _BTL_TGT_WORK& t = g_w._t;
  t.bw->param = &pc;
  t.force = &force;
  for (s32 i = 0; i < t.tgt_c; ++i) {
    _BATTLE_OBJECT* o = t.tgt[i]->obj;
    o->_bw.hp = o->_bw.hp_max = 500;
    o->ene_param_work.tag = &row;
    o->stat = 1;
    btl_obj_ring_init(o);
    btl_obj_ring_add(o);
  }
  static _BTL_TGT_WORK L;
  s32 n = 0;
  for (auto _ : state) {
    n = force_field_pass(&g_w, &L, 26, 0);
    benchmark::DoNotOptimize(L.dmg[BTL_TGT_MAX - 1]);
  }
  state.counters["targets"] = f64(n);
}
BENCHMARK(BM_ForceFieldPass)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
