// The battle's drawn lines in a frame, the eye 300 units before them:
// - BM_HitBursts8: eight hit bursts of 24 lines each (a burst that ends is
//   started again), one control step and one draw of every burst.
// - BM_BonbonWorks3: three bonbon works (four bonbons) in a throw, the
//   second bonbon trailing, each with its trail: the works' control and
//   draw programs, the models and trails recorded into the packet lists.
#include <benchmark/benchmark.h>
#include <vector>
#include "battle/btl_bonbon.h"
#include "battle/btl_line.h"
#include "bench_bonbon.h"
#include "bench_figures.h"
#include "bench_setup.h"
#include "effect/effect_res.h"
#include "engine/s_system.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/u_resource.h"
#include "tests/support/bonbon_samples.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
using bench_setup::heap_copy;

constexpr s32 kBursts = 8, kWorks = 3;

struct Scene {
  u32 frame = 0;
  _CAMERA cam{};
  _SPARK_WORK* bursts[kBursts] = {};
  std::vector<_BONBON_WORK*> works;
  _BTL_CHARA_STATE members[kWorks] = {};
};

_PS2_MODEL* member_model() {
  _PS2_MODEL* m = InitModelData(heap_copy(mdl_build(gh_test::bonbon_holder_desc("member"))));
  for (s32 k = 0; k < m->nobj; ++k)
    for (f32& s : m->root_obj[k].scale) s = 1.0f;
  return m;
}

Scene& scene() {
  static Scene s;
  if (!s.works.empty()) return s;
  bench_packet_system();
  InitListAll();
  InitVqTsCommonGrp();
  const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -40}, {0, 0, -1, -300}, {0, 0, 0, 1}};
  bench_figure_scene(view);
  camera_init(&s.cam);
  s.cam.fov = 45.0f;
  CurrentCamera = &s.cam;
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_BATTLE_EFFECT;
  bench_bonbon_models();
  const _D3LINE_ARG trail = {20, 6, 6.0f, 0.0f, -1, 0.05f, 0, {255, 255, 200, 230}, {0, 120, 60, 255}};
  for (s32 k = 0; k < kWorks; ++k) {
    _BONBON_WORK* w = bonbon_change(member_model(), k + 1, &s.members[k]);
    if (!w) continue;
    w->flag = BON_FLAG_THROW;
    for (s32 c = 0; c < w->bon_c; ++c) {
      w->bon[c]->pos[0] = -60.0f + 60.0f * f32(k) - 8.0f * f32(c);
      d3line_one_init(&w->d3line[c], w->bon[c]->pos, &trail);
    }
    s.works.push_back(w);
  }
  return s;
}

void BM_HitBursts8(benchmark::State& state) {
  Scene& s = scene();
  _SPARK_PARAM p = gh_test::sample_hit_burst();
  p.life = 20;  // lives about 40 frames
  for (auto _ : state) {
    const u32 frame = ++s.frame;
    PktSwap(s32(frame & 1));
    FrameIndex = frame & 1;
    ++FrameCtrlCount;
    ClearScene();
    for (s32 k = 0; k < kBursts; ++k)
      if (!s.bursts[k] || s.bursts[k]->end) {
        const f32 at[4] = {-70.0f + 20.0f * f32(k), -40.0f, 0.0f, 1.0f};
        s.bursts[k] = spark_effect(at, 0.0f, &p, 0);
      }
    TsGrpExec(&TsCtrlBGrp2);
    TsGrpExecDraw(&TsCtrlBGrp2);
    vq_alloc_sync();
  }
  state.counters["bursts"] = kBursts;
}
BENCHMARK(BM_HitBursts8)->Unit(benchmark::kMicrosecond);

void BM_BonbonWorks3(benchmark::State& state) {
  Scene& s = scene();
  s32 bonbons = 0;
  for (const _BONBON_WORK* w : s.works) bonbons += w->bon_c;
  for (auto _ : state) {
    const u32 frame = ++s.frame;
    PktSwap(s32(frame & 1));
    FrameIndex = frame & 1;
    ClearScene();
    // The first bonbons fly to and fro on an arc.
    for (_BONBON_WORK* w : s.works) {
      f32* p = w->bon[0]->pos;
      p[0] += (frame / 30) % 2 ? -4.0f : 4.0f;
      p[1] = -30.0f - 20.0f * vq_sin(s32(frame * 1024));
    }
    ExecPrgList(&gSystemGrp[26]);
    ExecPrgList(&gSystemGrp[17]);
  }
  state.counters["bonbons"] = bonbons;
}
BENCHMARK(BM_BonbonWorks3)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
