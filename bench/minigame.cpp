// The small games: 16 crowd members' behaviour with their wandering in one
// control frame, the player running past them; 30 litter pieces (sub-fields
// of the writer's pieces on a square of 30 spots) scattered and updated for
// a frame with the count recorded; one ride frame of the surf jet.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench/bench_setup.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "script/scp_minigame.h"
#include "script/scp_subfld.h"
#include "tools/lib/map_writer.h"

namespace {
constexpr int kCrowd = 16, kPieces = 30;
chara_list_tag g_tags[kCrowd];

void crowd_func(_TsSys* t) {
  for (;;) {
    mob_ai_00(t);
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
  flag_bit_set(kFlagCrowdOn);
  Player1 = obj_create(999);
  Player1->stat |= OBJ_STAT_LEADER;
  for (int i = 0; i < kCrowd; ++i) {
    const f32 x = 40.0f * f32(i % 4), z = 40.0f * f32(i / 4);
    g_tags[i] = {.uid = 100 + i, .name = "m", .type = 1, .model = -1, .pos = {x, 0.0f, z, 0.0f}};
    _OBJECT* o = obj_create(1000 + i);
    o->scp_tbl = &g_tags[i];
    o->pos[0] = x;
    o->pos[2] = z;
    o->speed = 1.5f;
    o->r = o->char_r = 2.0f;
    o->stat |= OBJ_STAT_VISIBLE | OBJ_STAT_SOLID;
    _TsSys* t = _TsCreate(&TsCtrlGrp0, crowd_func, 0x4000);
    t->work = o;
  }
}

// The player moves every frame along the crowd's rows.
void BM_CrowdFrame16(benchmark::State& state) {
  set_up();
  f32 x = 0.0f;
  for (auto _ : state) {
    std::memcpy(Player1->prev_pos2, Player1->prev_pos, sizeof Player1->pos);
    std::memcpy(Player1->prev_pos, Player1->pos, sizeof Player1->pos);
    x = x > 160.0f ? 0.0f : x + 1.5f;
    Player1->pos[0] = x;
    Player1->pos[2] = 20.0f;
    TsGrpExec(&TsCtrlGrp0);
  }
  state.counters["members"] = kCrowd;
}
BENCHMARK(BM_CrowdFrame16)->Unit(benchmark::kMicrosecond);

// A square of 30 spots (the sample's spot model) as the current map.
MapDesc square30() {
  MapDesc d = map_sample_tst05();
  const MapPart spot = d.parts.back();
  d.parts.resize(d.parts.size() - 12);
  for (int i = 0; i < kPieces; ++i) {
    MapPart p = spot;
    p.pos[0] = 10.0f + 5.0f * f32(i % 10);
    p.pos[2] = 10.0f + 20.0f * f32(i / 10);
    p.uid = 500 + i;
    d.parts.push_back(p);
  }
  return d;
}

std::vector<u8> g_pieces[3];
_FLD_SLOT g_slot;

void litter_set_up() {
  static bool done;
  if (done) return;
  done = true;
  set_up();
  g_slot.fld = fld_init2(static_cast<_FLD_HDR*>(bench_setup::heap_copy(map_build(square30()))), 1);
  CurrentFld = &g_slot;
  const char* names[3] = {"gomikm", "gomikn", "gomijw"};
  for (int k = 0; k < 3; ++k) {
    g_pieces[k] = map_build(map_sample_gomi(names[k], kGomiCommonId[k], 1, 1, 1));
    gomi_fld[k] = g_pieces[k].data();
    gomi_fld_size[k] = s32(g_pieces[k].size());
  }
}

// One frame of the 30 pieces' control pass and a count recorded.
void BM_LitterFrame30(benchmark::State& state) {
  litter_set_up();
  _scp_gomi_start(60, 500, 529, 10, 20, 6, 4);
  s32 placed = gomi_work.gomi_max[0] + gomi_work.gomi_max[1] + gomi_work.gomi_max[2];
  for (auto _ : state) {
    ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    gomi_work.gomi_c[0] = 0;
    scp_gomi_get(154);
  }
  state.counters["pieces"] = placed;
  scp_gomi_end();
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
}
BENCHMARK(BM_LitterFrame30)->Unit(benchmark::kMicrosecond);

// One ride frame at full throttle, turning.
void BM_JetRideFrame(benchmark::State& state) {
  set_up();
  static _OBJECT* jet = obj_create(998);
  flag_bit_set(kFlagJetSteer);
  MPadData[0].stick[1][0] = 80;
  MPadData[0].stick[1][1] = -127;
  f32 mv[4] = {};
  s32 se = 0;  // an engine sound that plays: no new sound each frame
  for (auto _ : state) {
    jet->pos[0] = jet->pos[2] = 0.0f;
    scp_surfjet_step(jet, mv, &se);
  }
  flag_bit_clr(kFlagJetSteer);
  MPadData[0] = {};
}
BENCHMARK(BM_JetRideFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
