// Elevators: one frame of a ride carrying a party of 4 and 3 guests (the
// animation's own frame, fld_update, left out: the field bench has it;
// goal under 5 us), the scene entry's enumeration of 16 elevator parts of
// two kinds with their cars and animations loaded from a disc directory
// (goal under 3 ms, inside a scene change), and a node's null position
// (goal under 0.5 us).
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "bench/bench_setup.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "script/scp_effect.h"
#include "script/scp_elv.h"
#include "script/scp_subfld.h"
#include "sdk/host_disc.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"

namespace {
constexpr s32 kFloorList = 41;  // the bench's map, apart from the lists the entry fills
_FLD_SLOT g_slot;

using bench_setup::heap_copy;

// 8 kind-0 parts (4 up, 4 down) and 8 gondola parts on one floor, and the
// kinds' animation files on a disc directory.
void set_up() {
  static bool done;
  if (done) return;
  done = true;
  bench_setup::machine();
  InitMatrixSystem();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench_elevator_disc";
  std::filesystem::create_directories(root);
  for (const ElvAnimDesc& a : kElvAnims)
    disc_write_file(root, std::string("common/system/") + a.name + ".map",
                    map_build(map_sample_elevator_anim(a.name, a.car, a.y0, a.y1)));
  disc_set_root(root.string());
  FsInit();
  MapDesc d = map_sample_elevator_floor(0);
  const MapPart car = d.parts.back();
  const s32 kinds[4] = {car.mdl_id - 3, car.mdl_id - 1, car.mdl_id, car.mdl_id};  // up, down, gondola
  for (s32 i = 0; i < 12; ++i) {
    MapPart p = car;
    p.mdl_id = kinds[i % 4];
    p.pos[0] = 5.0f + 8.0f * f32(i);
    p.uid = 10020 + i;
    d.parts.push_back(p);
  }
  _SCP_SUBFLD* sub = scp_subfld_entry_mem(heap_copy(map_build(d)), &gSystemGrp[kFloorList], 0);
  g_slot.fld = sub->fld;
  CurrentFld = &g_slot;
}

void clear_entry() {
  DeleteAllPrgList(&gSystemGrp[24]);
  DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  for (int i = 0; i < 4; ++i) vq_alloc_sync();
}

void BM_EnumElvType(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    benchmark::DoNotOptimize(enum_elv_type());
    state.PauseTiming();
    clear_entry();
    state.ResumeTiming();
  }
  state.counters["parts"] = 16;
}
BENCHMARK(BM_EnumElvType)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole departure without the fade (opt 1) carrying a party of 4 and 3
// guests, run frame by frame in a task: the time is per frame (the 30
// frames of end frame 61), the animation's own frame included.
_OBJECT* g_leader;
_OBJECT* g_guest[3];
bool g_ride_done;

void BM_ElvRideFrame(benchmark::State& state) {
  set_up();
  static bool made;
  if (!made) {
    made = true;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    clear_entry();
    enum_elv_type();
    g_leader = obj_create(1);
    g_leader->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    for (int i = 0; i < 3; ++i) obj_create(2 + i)->stat = OBJ_STAT_PARTY;
    for (_OBJECT*& g : g_guest) g = obj_create(10);
  }
  s64 frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g_ride_done = false;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      scp_elv_move(g_leader, 11, g_guest, 3, 0, 1);
      g_ride_done = true;
      TsDoneOne(t);
    }, 0x4000);
    state.ResumeTiming();
    while (!g_ride_done) {
      TsGrpExec(&TsCtrlGrp0);
      ++frames;
    }
    state.PauseTiming();
    TsGrpExec(&TsCtrlGrp0);  // the ended task goes
    for (int i = 0; i < 4; ++i) vq_alloc_sync();
    state.ResumeTiming();
  }
  state.counters["frame_us"] =
      benchmark::Counter(f64(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ElvRideFrame)->Unit(benchmark::kMicrosecond)->Iterations(50);

// The root node of a figure model by name and its world position.
void BM_GetNullPos(benchmark::State& state) {
  set_up();
  static _OBJECT o;
  o.mdl = InitModelData(heap_copy(mdl_build(mdl_figure())));
  f32 dst[4] = {};
  s32 id = 0;
  for (auto _ : state) benchmark::DoNotOptimize(id = scp_get_null_pos(dst, &o, "figure"));
  state.counters["node"] = id;
}
BENCHMARK(BM_GetNullPos)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
