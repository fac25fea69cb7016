// The bonbons of three owners (models 2001, 2002 and 2003: four bonbons)
// in a frame, the eye 300 units before them:
// - BM_BonbonFrame3Owners: each owner's bonbon task for one frame (the
//   follow step and the jitter of an owner on the move) and its draw
//   callback, the bonbons' draw records recorded into the packet lists.
#include <benchmark/benchmark.h>
#include <deque>
#include <vector>
#include "bench_bonbon.h"
#include "bench_figures.h"
#include "bench_setup.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "game/u_resource.h"
#include "script/scp_battle.h"
#include "scp_src/common/scene267.h"
#include "tests/support/obj_record.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
using bench_setup::heap_copy;

struct Scene {
  u32 frame = 0;
  _CAMERA cam{};
  std::deque<_OBJECT> owners;
  std::vector<_TsSys*> tasks;
};

// An owner's model: a root and the two bonbon nodes.
_PS2_MODEL* owner_model() {
  MdlDesc d = disc_prop_model();
  d.name = "owner";
  for (const char* n : {"Frame_bonbon1", "Frame_bonbon2"}) {
    MdlObject o;
    o.name = n;
    o.parent = 0;
    o.pos[0] = n[12] == '1' ? 8.0f : -8.0f;
    o.pos[1] = -16.0f;
    d.objects.push_back(o);
  }
  return InitModelData(heap_copy(mdl_build(d)));
}

Scene& scene() {
  static Scene s;
  if (!s.tasks.empty()) return s;
  bench_packet_system();
  InitVqTsCommonGrp();
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  const Mtx44 view = {{1, 0, 0, -80}, {0, -1, 0, -50}, {0, 0, -1, -280}, {0, 0, 0, 1}};
  bench_figure_scene(view);
  CurrentCamera = &s.cam;
  bench_bonbon_models();
  MainFuncInitFlag = 1;
  for (s32 k = 0; k < 3; ++k) {
    _OBJECT* o = gh_test::obj_record(&s.owners.emplace_back(), 60.0f + 20.0f * f32(k), 0.0f, 20.0f,
                                     OBJ_STAT_DRAWN, owner_model());
    o->model_id = s16(2001 + k);
    o->speed = 2.0f;
    _TsSys* t = _TsCreate(&TsCtrlBGrp2, scene267::main_ctrl, OBJ_MODULE_STACK);
    t->work = o;
    o->tp = t;
    s.tasks.push_back(t);
  }
  TsGrpExec(&TsCtrlBGrp2);  // the works made
  return s;
}

void BM_BonbonFrame3Owners(benchmark::State& state) {
  Scene& s = scene();
  s32 bonbons = 0;
  for (const _OBJECT& o : s.owners)
    if (o.user) bonbons += static_cast<const _FLD_BONBON_WORK*>(o.user)->bon_c;
  for (auto _ : state) {
    const u32 frame = ++s.frame;
    PktSwap(s32(frame & 1));
    FrameIndex = frame & 1;
    FrameCount2 = frame;
    ClearScene();
    // The owners walk to and fro, the last one at a run (jitter).
    for (size_t k = 0; k < s.owners.size(); ++k) {
      _OBJECT& o = s.owners[k];
      const f32 step = k == 2 ? 8.0f : 1.0f;
      o.pos[0] += (frame / 20) % 2 ? -step : step;
    }
    TsGrpExec(&TsCtrlBGrp2);
    for (_TsSys* t : s.tasks) scene267::draw_ctrl(t);
  }
  state.counters["bonbons"] = bonbons;
  // Draws counted by the works (each stops at 10): the bonbons were drawn.
  s32 drawn = 0;
  for (const _OBJECT& o : s.owners)
    if (o.user) drawn += static_cast<const _FLD_BONBON_WORK*>(o.user)->init;
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_BonbonFrame3Owners)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
