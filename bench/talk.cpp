// The script side of talks and finds:
// - BM_FindObject64: scp_find_object over 64 named objects, the name asked
//   being the newest's (the walk starts at the oldest): the whole ring;
// - BM_TurnPoint: the turn point of a character (its head node found by
//   name, its world matrix applied);
// - BM_TwoPartyPoseFrame: one frame of the two-party talk pose, back to
//   back (heads locked, both bodies turning), the head programs run: the
//   pose's task resumed once and the head list executed once, over the
//   whole pose and its restarts.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>
#include "bench_setup.h"
#include "bench_pkt.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_chara.h"
#include "script/scp_find.h"
#include "script/scp_talk.h"
#include "tests/script/scp_head_node.h"
#include "tests/support/obj_record.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
struct Scene {
  std::deque<_OBJECT> objs;
  chara_list_tag tags[OBJ_MAX] = {};
  char names[OBJ_MAX][8] = {};
  _OBJECT* a = nullptr;
  _OBJECT* b = nullptr;
};

using bench_setup::heap_copy;

Scene& scene() {
  static Scene s;
  if (s.a) return s;
  bench_packet_system();
  InitVqTsCommonGrp();
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  const std::vector<u8> pack = mdl_build(disc_character_model());
  for (int i = 0; i < OBJ_MAX; ++i) {
    std::snprintf(s.names[i], sizeof s.names[i], "c%d", i);
    s.tags[i].name = s.names[i];
    _PS2_MODEL* mdl = i < 2 ? InitModelData(heap_copy(pack)) : nullptr;
    _OBJECT* o = gh_test::obj_record(&s.objs.emplace_back(), 0.0f, 0.0f, -50.0f * f32(i), 0, mdl);
    o->scp_tbl = &s.tags[i];
    o->turn_mot = OBJ_MOTNUM_WALK;
    o->motnum = OBJ_MOTNUM_STAND;
    if (mdl) scp_place_head_node(o);
  }
  s.a = &s.objs[0];
  s.b = &s.objs[1];
  return s;
}

void BM_FindObject64(benchmark::State& state) {
  scene();
  for (auto _ : state) benchmark::DoNotOptimize(scp_find_object("c63"));
}
BENCHMARK(BM_FindObject64);

void BM_TurnPoint(benchmark::State& state) {
  Scene& s = scene();
  f32 q[4];
  for (auto _ : state) {
    obj_turn_point(s.b, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_TurnPoint);

_OBJECT* g_a;
_OBJECT* g_b;
s32 g_back_a, g_back_b;  // each facing away from the other
// The pose again and again, the parties back to back at every start.
void pose_forever(_TsSys*) {
  for (;;) {
    g_a->rot[1] = g_back_a;
    g_b->rot[1] = g_back_b;
    _scp_obj2_talk_ex(g_a, g_b, 15, 5, nullptr, nullptr);
  }
}

void BM_TwoPartyPoseFrame(benchmark::State& state) {
  Scene& s = scene();
  g_a = s.a;
  g_b = s.b;
  g_back_a = CalcP2PTurn(g_b->pos, g_a->pos, 0) + 0x8000;
  g_back_b = CalcP2PTurn(g_a->pos, g_b->pos, 0) + 0x8000;
  static bool started;
  if (!started) _TsCreate(&TsCtrlGrp0, pose_forever, 0x4000);
  started = true;
  for (auto _ : state) {
    TsGrpExec(&TsCtrlGrp0);
    ExecPrgList(&gSystemGrp[PRG_HEAD]);
  }
}
BENCHMARK(BM_TwoPartyPoseFrame);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
