// Field objects in a frame on the disc's sample attribute map, the eye 300
// units before them:
// - BM_ObjectPass/64/0: the object pass over 64 objects whose drawing
//   callback records nothing (floor refresh, tilt, depth, fades, sort, view
//   test, restore): the pass's own cost;
// - BM_ObjectPass/24/1: 24 outlined figures drawn into the packet lists
//   (model recording and the outline pass included);
// - BM_FrameCpu24Characters: the processor side of the frame's drawing for
//   that scene: the draw pass and the lists sent (the control pass over 64
//   objects is bench/objects.cpp's BM_ControlPass).
// - BM_PadMove3Followers: the leader's move step by the stick
//   (obj_pad_move) with three party members following its trail, walking
//   to and fro along the sample floor.
// The follow camera (trace_camera2_calc) is measured in bench/cam.cpp.
#include <benchmark/benchmark.h>
#include <cstring>
#include <deque>
#include <vector>
#include "bench_setup.h"
#include "bench_figures.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "tests/support/obj_record.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/mdl_writer.h"
#include "bench_main.h"

namespace {
struct Scene {
  u32 frame = 0;
  _CAMERA cam{};
  std::deque<_OBJECT> objs;
  std::vector<_PS2_MODEL*> models;
};

using bench_setup::heap_copy;

void nothing(_OBJECT*) {}

Scene& scene() {
  static Scene s;
  if (!s.models.empty()) return s;
  bench_packet_system();
  atb_init(heap_copy(atb_sample_t01()));
  // The eye at (80, -50, -280) looking along +z, head up along -y.
  const Mtx44 view = {{1, 0, 0, -80}, {0, -1, 0, -50}, {0, 0, -1, -280}, {0, 0, 0, 1}};
  bench_figure_scene(view);
  s.cam.view[0] = 80.0f;
  s.cam.view[1] = -50.0f;
  s.cam.view[2] = -280.0f;
  CurrentCamera = &s.cam;
  const std::vector<u8> pack = mdl_build(mdl_figure());
  for (int i = 0; i < OBJ_MAX; ++i) s.models.push_back(InitModelData(heap_copy(pack)));
  MainFuncInitFlag = 1;
  return s;
}

// n objects on the sample floor in rows of 16, every one a figure of its
// own; with draw, outlined and drawn, else with a callback that records
// nothing.
void place(Scene& s, int n, bool draw) {
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  s.objs.clear();
  for (int i = 0; i < n; ++i) {
    const u32 stat = OBJ_STAT_FLOOR | OBJ_STAT_RUN_TILT | OBJ_STAT_NEAR_FADE | (draw ? u32(OBJ_STAT_OUTLINE) : 0u);
    _OBJECT* o = gh_test::obj_record(&s.objs.emplace_back(), 2.0f + f32(i % 16) * 9.8f, 0.0f,
                                     4.0f + f32(i / 16) * 9.0f, stat, s.models[size_t(i)]);
    if (!draw) o->drawfunc = nothing;
  }
}

void next_frame(Scene& s) {
  const u32 frame = ++s.frame;
  PktSwap(s32(frame & 1));
  FrameIndex = frame & 1;
  FrameCount2 = frame;
  ClearScene();
}

// Arguments: the number of objects, and 1 when their models are drawn.
void BM_ObjectPass(benchmark::State& state) {
  Scene& s = scene();
  place(s, int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    next_frame(s);
    obj_draw();
  }
}
BENCHMARK(BM_ObjectPass)->Args({OBJ_MAX, 0})->Args({24, 1})->Unit(benchmark::kMicrosecond);

void BM_FrameCpu24Characters(benchmark::State& state) {
  Scene& s = scene();
  place(s, 24, true);
  for (auto _ : state) {
    next_frame(s);
    obj_draw_update();
    PktSend();
  }
}
BENCHMARK(BM_FrameCpu24Characters)->Unit(benchmark::kMicrosecond);

// The leader and three members in the ring (each member the one before the
// leader's previous), on the floor at the sample's start.
void BM_PadMove3Followers(benchmark::State& state) {
  Scene& s = scene();
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  s.objs.clear();
  static _OBJ_TRAIL trail;
  std::memset(&trail, 0, sizeof trail);
  std::memset(&GameEnv, 0, sizeof GameEnv);
  const u32 party = OBJ_STAT_FLOOR | OBJ_STAT_PARTY;
  _OBJECT* lead = gh_test::obj_record(&s.objs.emplace_back(), 10.0f, 0.0f, 20.0f, party | OBJ_STAT_LEADER, s.models[0]);
  lead->scp_work = &trail;
  for (int i = 1; i <= 3; ++i) gh_test::obj_record(&s.objs.emplace_back(), 10.0f, 0.0f, 20.0f - 4.0f * f32(i), party, s.models[size_t(i)]);
  s.cam.ry = 0.0f;
  CurrentCamera = &s.cam;
  s32 moved = 0;
  u32 step = 0;
  for (auto _ : state) {
    // Six frames east, six back west: 24 units each way at a run.
    MPadData[0].stick[1][0] = (step++ / 6) % 2 ? -127 : 127;
    moved += obj_pad_move(lead, 1);
  }
  MPadData[0].stick[1][0] = 0;
  benchmark::DoNotOptimize(moved);
  state.counters["x"] = lead->pos[0];
  state.counters["member3_x"] = s.objs.back().pos[0];
}
BENCHMARK(BM_PadMove3Followers)->Unit(benchmark::kMicrosecond);
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY();
