// The sample field "map/test/t01/t01" of the build's disc in a real game
// frame: the default run past its start-up warning (A on the remote at
// frame 100), the party leader standing under the field loop, 3 followers
// standing behind it and 20 characters walking to and fro across the field,
// each with the outline and shadow its character data give it.
// - BM_FieldFrameCpu: the whole main-loop frame without a renderer: control
//   (tasks, objects, camera) and recording into the packet lists. The
//   counter map_ctrl_us is map_ctrl_func with map_next_read per frame,
//   timed inside the leader's task.
// - BM_FieldFrameHeadless: the same frame drawn headless on Mesa, the
//   display copy shown every frame; with dev_lines 20 the developer message
//   list is full (20 lines of 60 characters) and drawn over the field.
//   With passes 1 the renderer's work by pass. proc_ms: the program's
//   processor time a frame, all threads.
// Unpaced: the retraces run on the OS's virtual clock.
#include <benchmark/benchmark.h>
#include "bench_game.h"
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_ctrl.h"
#include "game/obj.h"
#include "host/gl_frame.h"
#include "host/gl_render.h"
#include "game/map_data.h"
#include "sdk/os.h"
#include "sdk/vi.h"

namespace {
constexpr int kFollowers = 3, kWalkers = 20;
constexpr s32 kFirstModel = 2001, kModels = 3;
constexpr u32 kFieldFrame = 160;  // the leader stands on the field by then

using bench_game::now_ns;

struct Walker {
  _OBJECT* obj;
  f32 ends[2][4];
  int to;
};

struct Load {
  bool started = false, placed = false;
  std::vector<Walker> walkers;
  u64 map_ctrl_ns = 0;
  u64 map_ctrl_calls = 0;
};
Load g_load;

// The leader's field control once a frame (the walk loop keeps the task
// only while the pad moves it: here it stands), timed.
void leader_ctrl(_TsSys*) {
  for (;;) {
    const u64 t0 = now_ns();
    map_ctrl_func();
    map_next_read();
    g_load.map_ctrl_ns += now_ns() - t0;
    ++g_load.map_ctrl_calls;
    TsWait(1);
  }
}

// The walkers pace between their two ends at walking speed.
void walkers_ctrl(_TsSys*) {
  for (;;) {
    for (Walker& w : g_load.walkers) {
      if (w.obj->dest == 1) continue;
      const f32* to = w.ends[w.to];
      const f32 dx = to[0] - w.obj->pos[0], dz = to[2] - w.obj->pos[2];
      if (dx * dx + dz * dz < 4.0f) w.to ^= 1;
      obj_pos_move(w.obj, w.ends[w.to], 0.8f, 1, 1);
    }
    TsWait(1);
  }
}

// Followers behind the leader, walkers in rows across the field's floor.
void place_characters() {
  _OBJECT* leader = Player1;
  for (int i = 0; i < kFollowers; ++i) {
    const f32 at[4] = {leader->pos[0] - 8.0f + 8.0f * f32(i), leader->pos[1], leader->pos[2] - 12.0f, 1.0f};
    _OBJECT* o = obj_create_set(2001 + i, kFirstModel + (i + 1) % kModels, 0, at, 0);
    if (o) obj_motion_set(o, OBJ_MOTNUM_STAND);
  }
  for (int i = 0; i < kWalkers; ++i) {
    const f32 z = 4.0f + f32(i % 5) * 9.0f, x0 = 4.0f + f32(i / 5) * 12.0f;
    Walker w{nullptr, {{x0, -5.0f, z, 1.0f}, {x0 + 90.0f, -5.0f, z, 1.0f}}, 1};
    w.obj = obj_create_set(3000 + i, kFirstModel + i % kModels, 0, w.ends[0], 0);
    if (!w.obj) continue;
    obj_motion_set(w.obj, OBJ_MOTNUM_WALK);
    g_load.walkers.push_back(w);
  }
  _TsChild(TsCtrlGrp1_Dest, walkers_ctrl, 0x4000);
  // The leader's own task gives way to the field loop's.
  if (leader->tp_scp) TsDoneOne(leader->tp_scp);
  leader->tp_scp = _TsChild(TsCtrlGrp1_Dest, leader_ctrl, 0x4000);
}

// Start-up on the first call with frames up to the field with the party
// and the walkers placed.
void reach_field() {
  if (!g_load.started) {
    g_load.started = true;
    gh_frame_limit = kFieldFrame;
    game_entry();  // start-up, the start field's scene, frames up to the limit
  } else {
    VIInit();  // the retrace alarm ended with the previous run
  }
  if (!g_load.placed && Player1) {
    g_load.placed = true;
    place_characters();
    for (int i = 0; i < 30; ++i) game_frame();  // all on their floor, walking
  }
}

void prepare_host() { bench_game::prepare_host("100 wpad0 A\n"); }

struct Run {
  benchmark::State* st;
  bool ok;
  int dev_lines = 0;
  bool drawn = false;
};

void run_frames(benchmark::State& st, int dev_lines = 0, bool drawn = false) {
  Run run{&st, false, dev_lines, drawn};
  OSRunMainThread([](void* p) {
    Run& r = *static_cast<Run*>(p);
    reach_field();
    r.ok = Player1 != nullptr && CurrentFld != nullptr;
    if (!r.ok) {
      r.st->SkipWithError("the leader is not on the sample field");
      for (auto _ : *r.st) {}
      return 0;
    }
    for (int i = 0; i < r.dev_lines; ++i)
      debug_print_addf("atb: chunk %2d of map/test/t01/t01.atb ends past the file, refused", i);
    g_load.map_ctrl_ns = 0;
    g_load.map_ctrl_calls = 0;
    if (r.drawn) bench_game::timed_start(game_frame);
    for (auto _ : *r.st) game_frame();
    return 0;
  }, &run);
  if (!run.ok) return;
  int objects = 0, outlined = 0, shadowed = 0;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    if (o->dest == 1) continue;
    ++objects;
    outlined += (o->stat & OBJ_STAT_OUTLINE) != 0;
    shadowed += (o->stat & OBJ_STAT_SHADOW) != 0;
  }
  st.counters["objects"] = objects;
  st.counters["outlined"] = outlined;
  st.counters["shadowed"] = shadowed;
  st.counters["map_ctrl_us"] = g_load.map_ctrl_calls
      ? double(g_load.map_ctrl_ns) / 1000.0 / double(g_load.map_ctrl_calls)
      : 0.0;
}

void BM_FieldFrameCpu(benchmark::State& st) {
  prepare_host();
  run_frames(st);
}
BENCHMARK(BM_FieldFrameCpu)->Unit(benchmark::kMillisecond);

void BM_FieldFrameHeadless(benchmark::State& st) {
  prepare_host();
  bench_game::headless_frames(st, st.range(1) != 0, [](benchmark::State& s) { run_frames(s, int(s.range(0)), true); });
}
// passes 1: the renderer's work by pass (bench_game::pass_counters); the
// clock's waits make the frame dearer.
// The developer lines, once added, stay for the runs after.
BENCHMARK(BM_FieldFrameHeadless)
    ->ArgNames({"dev_lines", "passes"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({20, 0})
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return bench_game::main(argc, argv); }
