// The boss battle's frames (goal under 10 us each): BM_BossPhase0Frame, one
// shield step of the first phase with its effect running (the box moved to
// the mean of the effect model's four corner nodes) and the effect group's
// control and drawing steps; BM_BossPhase3Frame, one frame of the last phase with the
// four bits riding their carrier (each placed on its riding node, acting on
// the carrier's schedule) and the effect group's control and drawing steps. The effects
// are the disc's (tools/disc/boss_battle.cpp), played from memory.
#include <benchmark/benchmark.h>
#include <vector>
#include "battle/bhit.h"
#include "battle/btl_boss.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "bench/bench_effect_loader.h"
#include "bench/bench_enemy.h"
#include "bench/bench_main.h"
#include "bench/bench_pkt.h"
#include "bench/bench_setup.h"
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/u_resource.h"
#include "tools/disc/boss_battle.h"
#include "tools/lib/mdl_writer.h"

namespace {

_OBJECT_DATA_PACK g_data;
_BTL_BOSS_WORK g_work;

// The body on slot (1, 0, 1) with a model and the boss's effect pack; the
// work bound to it as the boss's.
_BATTLE_OBJECT* body() {
  static _RESOURCE_WORK* pack = nullptr;
  static _PS2_MODEL* mdl = nullptr;
  if (!pack) {
    bench_packet_system();
    InitVqTsCommonGrp();
    effect_sys_set_prim(TransPrim);
    resource_entry(&mdl_res_root, "effects/e230/e230.mdl", 0, "effects/e230/e230", sizeof(EFF_MODEL_USER),
                   RES_RESIDENT, model_file_init, model_file_done, 0,
                   bench_setup::heap_file(mdl_build(boss_effect_model())), 1);
    effect_loader_set(&kBenchListedOnly);
    pack = pac_file_entry("effects/chara/m230.bin", bench_setup::heap_file(boss_effect_pack()), 0, 0);
    const f32 half[3] = {10, 10, 10};
    mdl = InitModelData(bench_setup::heap_file(mdl_build(mdl_plain("body", {mdl_box(half, 0)}, 0.5f, 0.3f, 0.7f))));
  }
  effect_all_free();
  bhit_all_delete();
  btl_test_reset();
  GameFlag = GAME_FLAG_BATTLE | GAME_FLAG_BOSS;
  _BATTLE_OBJECT* w = bench_enemy(1, 0, 1, 50);
  w->stat = 1;
  battle_pos_get(w->pos, 1, 0, 1);
  w->mdl = mdl;
  g_data = {};
  g_data.eff_res = pack;
  w->data = &g_data;
  g_work = {};
  g_work.obj = w;
  for (s32& b : g_work.e4_back) b = 1;  // no carrier yet (the shield begins on a fresh work)
  w->tp_data = &g_work;
  bsys.boss = &g_work;
  bsys.init = 1;
  return w;
}

u32 g_frame;
// The effect group's frame: control, then drawing (which moves the frame).
void effects() {
  bench_frame_start(++g_frame);
  TsGrpExec(&TsCtrlGrp3);
  TsGrpExecDraw(&TsCtrlGrp3);
}

void done() {
  boss_work_unbind(&g_work);
  effect_all_free();
  bhit_all_delete();
  GameFlag = 0;
}

void BM_BossPhase0Frame(benchmark::State& state) {
  body();
  for (int i = 0; i < 5; ++i) {
    boss_0_0_eff_func(&g_work, 0);
    effects();
  }
  for (auto _ : state) {
    boss_0_0_eff_func(&g_work, 0);
    effects();
  }
  state.counters["box"] = g_work.bh ? 1 : 0;
  state.counters["shield"] = g_work.e0 ? 1 : 0;
  state.counters["box_dy"] = g_work.bh ? g_work.bh->pos_work[1] - g_work.obj->pos[1] : 0;  // at the corners' mean
  done();
}
BENCHMARK(BM_BossPhase0Frame)->Unit(benchmark::kMicrosecond);

void BM_BossPhase3Frame(benchmark::State& state) {
  _BATTLE_OBJECT* w = body();
  const s32 slots[4] = {1, 2, 11, 12};
  for (s32 i = 0; i < 4; ++i) {
    _BATTLE_OBJECT* o = bench_enemy(slots[i], 0, 2, 8);
    o->stat = 1;
    for (s32 j = 0; j < 3; ++j) o->pos[j] = w->pos[j];
    g_work.bit[i] = o;
  }
  for (s32 d = 0; d < 4; ++d) {
    g_work.e4[d] = effect_play_pac(static_cast<_RESOURCE_WORK*>(g_data.eff_res), w->pos, w->rot, 0, nullptr, 26 + d);
    if (g_work.e4[d]) {
      g_work.e4[d]->flag |= EFF_LOOP;
      g_work.e4_back[d] = 0;
      g_work.e4[d]->eff_back = &g_work.e4_back[d];
    }
  }
  g_work.proc = 3;
  g_work.bit_live = g_work.bit_live2 = 4;
  for (int i = 0; i < 40; ++i) {  // the first glide done: riding
    boss_bit_phase(&g_work);
    effects();
  }
  for (auto _ : state) {
    boss_bit_phase(&g_work);
    effects();
  }
  state.counters["riding"] = g_work.proc2;
  state.counters["carrier"] = g_work.e4[0] ? 1 : 0;
  state.counters["bit0_dx"] = g_work.bit[0]->pos[0] - w->pos[0];  // on its riding node, off the body
  done();
}
BENCHMARK(BM_BossPhase3Frame)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
