// The script side of a scene frame: 63 character script tasks whose
// functions return at once and the player's script without a button (the
// talk search and the field control), one frame of control group 2; the
// direction search over 64 objects; the check of what lies in front, its
// wall test on the disc's sample attribute map included.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "bench/bench_setup.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_ctrl.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "script/scp_chara.h"
#include "tools/lib/atb_writer.h"

namespace {
constexpr int kCharacters = 63;  // with the player, 64 objects

using bench_setup::heap_copy;

void nothing(_TsSys*) {}

// The standard player script: the talk search, the field control, the
// search again.
void pc_func(_TsSys*) {
  if (!Player1 || (Player1->stat & OBJ_STAT_EVENT)) return;
  if (scp_pc_check_obj() != 0) return;
  map_ctrl_func();
  scp_pc_check_obj();
}

chara_list_tag g_tags[kCharacters];
_CAMERA g_cam;

// The player in the middle of the sample field facing 0, and 63 talkable
// characters around it (each with its script task), every fourth in front.
void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::machine();
  InitMatrixSystem();
  atb_init(heap_copy(atb_sample_t01()));
  camera_init(&g_cam);
  CurrentCamera = &g_cam;
  MainFuncInitFlag = 1;
  std::memset(MPadData, 0, sizeof MPadData);
  for (int i = 0; i < kCharacters; ++i) {
    const f32 a = f32(i) * 0.1f;
    const f32 r = 8.0f + f32(i % 8) * 3.0f;
    g_tags[i] = {.uid = i + 1, .name = "c", .type = 2, .model = -1, .func = nothing,
                 .pos = {20.0f + r * std::sin(a), 0.0f, 20.0f - r * std::cos(a), 32768.0f}};
    scp_chara_entry(0, &g_tags[i], i);
  }
  Player1 = obj_create(2000);
  Player1->stat |= OBJ_STAT_LEADER | OBJ_STAT_SOLID | OBJ_STAT_WALL;
  Player1->r = Player1->char_r = 4.0f;
  Player1->pos[0] = Player1->pos[2] = 20.0f;
  Player1->func_zz = reinterpret_cast<void*>(pc_func);
  Player1->tp_scp = _TsChild(TsCtrlGrp2_Dest, _scp_obj_wait_func, 0x6000);
  Player1->tp_scp->work = Player1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN;
}

void BM_ScriptTasksFrame(benchmark::State& state) {
  set_up();
  for (auto _ : state) TsGrpExec(&TsCtrlGrp2);
  state.counters["tasks"] = kCharacters + 1;
}
BENCHMARK(BM_ScriptTasksFrame);

void BM_FindDirTarget64(benchmark::State& state) {
  set_up();
  f32 d = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(scp_find_dir_target(Player1, &d, 0, 0));
}
BENCHMARK(BM_FindDirTarget64);

void BM_CheckLook(benchmark::State& state) {
  set_up();
  for (auto _ : state) benchmark::DoNotOptimize(scp_check_look(Player1, 0));
}
BENCHMARK(BM_CheckLook);
}  // namespace

BENCHMARK_MAIN();
