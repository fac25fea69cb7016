// The dolphin ride, per frame (goal: both together under 30 us a frame):
// - BM_LinkRiders: link_coordinate_func with four riders: the dolphin's
//   node positions computed (its swim motion posed), its four attachment
//   nodes looked up by name and each rider placed on its node with the
//   dolphin's facing;
// - BM_SwimStep: one frame of scp_iruka_move on an endless circuit (mode
//   2, three keys): the swim's task resumed once, its two spline points.
#include <benchmark/benchmark.h>
#include <deque>
#include <vector>
#include "bench_setup.h"
#include "bench_pkt.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "scp_src/common/scene.h"
#include "tests/support/obj_record.h"
#include "engine/vq_mot.h"
#include "tools/disc/dolphin.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/mot_writer.h"
#include "bench_main.h"

// The library's templates name the scene's own list; the bench has none.
struct chara_list chara_list = {};

namespace {
struct Ride {
  std::deque<_OBJECT> objs;
  chara_list_tag tag{};
  _OBJECT* dolphin = nullptr;
  _TsSys task{};
};

Ride& ride() {
  static Ride r;
  if (r.dolphin) return r;
  bench_packet_system();
  InitVqTsCommonGrp();
  InitMatrixSystem();
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  r.tag.name = kIrukaName;
  _PS2_MODEL* mdl = InitModelData(bench_setup::heap_copy(mdl_build(disc_dolphin_model())));
  r.dolphin = gh_test::obj_record(&r.objs.emplace_back(), 0.0f, 0.0f, 0.0f, 0, mdl);
  r.dolphin->scp_tbl = &r.tag;
  // Swimming: the walk at the party's size, posed at frame 7.
  const std::vector<u8> list = mot_list_build({mot_build(disc_party_scaled(disc_idle_motion())),
                                               mot_build(disc_party_scaled(disc_walk_motion()))});
  void* mem = bench_setup::heap_copy(list);
  r.dolphin->mol = InitMotionListSize(static_cast<_PS2_MOTION_LIST*>(mem), list.size());
  r.dolphin->mot = GetMotion(r.dolphin->mol, 1);
  r.dolphin->f = 7.0f;
  for (s32 k = 0; k < kIrukaRiders; ++k) {
    pobj[k] = gh_test::obj_record(&r.objs.emplace_back(), 0.0f, 0.0f, 0.0f, 0, nullptr);
    pobj[k]->scp_stat = 0x2 | 0x4;
  }
  partyCount = kIrukaRiders;
  ride_proc = 1;
  return r;
}

void BM_LinkRiders(benchmark::State& state) {
  Ride& r = ride();
  for (auto _ : state) {
    r.dolphin->rot[1] += 16;
    link_coordinate_func(&r.task);
    benchmark::DoNotOptimize(pobj[3]->pos);
  }
}
BENCHMARK(BM_LinkRiders);

f32 g_pos[3][4] = {{0, 0, 0, 0}, {40, 0, 10, 0}, {80, 0, 0, 0}};
f32 g_rot[3][4] = {{0, 0, 0, 0}, {16384, 0, 0, 0}, {32768, 0, 0, 0}};
_OBJECT* g_swimmer;

void BM_SwimStep(benchmark::State& state) {
  g_swimmer = ride().dolphin;
  _TsCreate(&TsCtrlGrp0, [](_TsSys*) { scp_iruka_move(g_swimmer, 3, g_pos, g_rot, -1, 30, 2, 0.05f); }, 0x4000);
  for (auto _ : state) {
    TsGrpExec(&TsCtrlGrp0);
    benchmark::DoNotOptimize(g_swimmer->pos);
  }
}
BENCHMARK(BM_SwimStep);
}  // namespace
GH_BENCHMARK_MAIN_WITH_MEMORY();
