// The effect player: 50 players of an effect of 10 models and 10 particle
// effects (looping, so none ends), one frame's control and draw steps of
// the effect group (BM_ControlAndDraw). Goal: under 2 ms. The particle
// manager holds 150 effects: the players past the fifteenth play their
// models alone. BM_TgtzSetupAndPush: a player of 8 move-toward-target
// records on a world object of a 40-node model, its first control step
// (set-up and push) and its end. Goal: under 0.2 ms.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_pkt.h"
#include "bench_setup.h"
#include "bench_effect_loader.h"
#include "effect/eff_if.h"
#include "effect/effect_bref.h"
#include "effect/effect_res.h"
#include "effect/wm_efm.h"
#include "engine/vq_file_size.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "game/u_resource.h"
#include "engine/vq_gs_mdl.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/ptcl_writer.h"
#include "bench_main.h"

namespace {

u32 g_frame;

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  bench_packet_system();
  InitVqTsCommonGrp();
  PtclEmitter steady;
  steady.frames = -1, steady.rate = 1, steady.life_min = steady.life_max = 20;
  const PtclSet set{{"spot"}, {{"steady", 1, {steady}}}};
  const std::vector<u8> tex = ptcl_tex_build({{"spot", ptcl_soft_spot(16)}});
  CC_EFM_BrefEntry(bench_setup::heap_file(ptcl_set_build(set)), bench_setup::heap_file(tex), u32(tex.size()), 0);
  effect_sys_set_prim(TransPrim);
  const f32 half[3] = {4, 4, 4};
  const std::vector<u8> mdl = mdl_build(mdl_plain("Frame_root", {mdl_box(half, 0)}, 0.8f, 0.5f, 0.2f));
  resource_entry(&mdl_res_root, "fx/box.mdl", 0, "fx/box", sizeof(EFF_MODEL_USER), RES_RESIDENT, model_file_init,
                 model_file_done, 0, bench_setup::heap_file(mdl), 1);
  effect_loader_set(&kBenchListedOnly);  // elements are the models listed already
  std::vector<EffRec> recs;
  for (u8 i = 0; i < 10; ++i) {
    EffRec m;
    m.kind = EFK_MODEL, m.id = i, m.frame_1 = 0, m.frame_2 = 60, m.name = "fx/box";
    recs.push_back(m);
    EffRec p = m;
    p.kind = EFK_BREF, p.id = u8(10 + i), p.name = "steady";
    recs.push_back(p);
    EffRec t;
    t.kind = EFK_POS, t.id = i, t.frame_1 = 0, t.frame_2 = 60, t.ed[0] = 40, t.ed[3] = 1;
    recs.push_back(t);
  }
  _RESOURCE_WORK* pack = pac_file_entry("bench/fx.bin", bench_setup::heap_file(pack_build({{"fx", eff_build(recs)}})), 0, 0);
  for (int k = 0; k < 50; ++k) {
    const f32 pos[4] = {f32(k % 10) * 30 - 150, 0, f32(k / 10) * 30, 1};
    if (_EFFECT_PLAY_WORK* w = effect_play_pac(pack, pos, nullptr, 0, nullptr, 0)) w->flag |= EFF_LOOP;
  }
}

void frame() {
  bench_frame_start(++g_frame);
  TsGrpExec(&TsCtrlGrp3);
  TsGrpExecDraw(&TsCtrlGrp3);
}

void BM_ControlAndDraw(benchmark::State& st) {
  setup();
  for (int i = 0; i < 5; ++i) frame();  // every element started
  for (auto _ : st) frame();
}
BENCHMARK(BM_ControlAndDraw)->Unit(benchmark::kMicrosecond);

// A chain of 40 nodes "Frame_n0" … "Frame_n39", each moving along x.
std::vector<u8> chain_model() {
  const f32 half[3] = {2, 2, 2};
  MdlDesc d = mdl_plain("Frame_n0", {mdl_box(half, 0)}, 0.5f, 0.5f, 0.9f);
  MotDesc m;
  m.end_frame = 24;
  m.tracks.resize(40);
  for (int i = 1; i < 40; ++i) {
    MdlObject o;
    o.name = "Frame_n" + std::to_string(i);
    o.parent = i - 1;
    d.objects.push_back(o);
  }
  for (MotTrack& t : m.tracks) t.pos_at = {{0, {0, 0, 0}}, {24, {1, 0, 0}}};
  d.motion = mot_build(m);
  return mdl_build(d);
}

void BM_TgtzSetupAndPush(benchmark::State& st) {
  setup();
  effect_all_free();  // the first benchmark's players: this one runs alone
  static _OBJECT o{};
  static _RESOURCE_WORK* pack = nullptr;
  if (!pack) {
    o.stat = OBJ_STAT_VISIBLE;
    o.mdl = InitModelData(bench_setup::heap_file(chain_model()));
    o.mot = o.mdl->motion;
    for (f32& c : o.scale) c = 1.0f;
    std::vector<EffRec> recs;
    for (int i = 0; i < 8; ++i) {
      EffRec t;
      t.kind = EFK_TGTZ, t.frame_2 = 24, t.impact_1 = t.impact_2 = 12, t.shift_1 = t.shift_2 = 2;
      t.name = "n" + std::to_string(39 - i);
      recs.push_back(t);
    }
    pack = pac_file_entry("bench/tgtz.bin", bench_setup::heap_file(pack_build({{"tgtz", eff_build(recs)}})), 0, 0);
  }
  const f32 pos[4] = {0, 0, 0, 1};
  for (auto _ : st) {
    _EFFECT_PLAY_WORK* w = effect_play_pac(pack, pos, nullptr, 0, nullptr, 0);
    w->obj = &o;
    o.f = 6;
    TsGrpExec(&TsCtrlGrp3);
    effect_stop(w);
    TsGrpExec(&TsCtrlGrp3);
  }
}
BENCHMARK(BM_TgtzSetupAndPush)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
