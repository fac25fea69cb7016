// The sample scene tst01 of the build's disc drawn headless, its first
// talk's message window open: A on the remote at frame 100 talks to the
// villager in front of the party, and the message waits for a press that
// never comes. Every frame is drawn, the display copy shown.
// - BM_TalkFrameHeadless: one main-loop frame with its drawing; with
//   passes 1 the renderer's work by pass (bench_game::pass_counters), the
//   clock's waits making the frame dearer. proc_ms: the program's processor
//   time a frame, all threads.
// Unpaced: the retraces run on the OS's virtual clock.
#include <benchmark/benchmark.h>
#include "bench_game.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "host/gl_frame.h"
#include "host/gl_render.h"
#include "sdk/vi.h"

namespace {
constexpr u32 kTalkFrame = 120;  // the message window is open by then

struct Run {
  benchmark::State* st;
};

void run_frames(benchmark::State& st) {
  Run run{&st};
  OSRunMainThread([](void* p) {
    Run& r = *static_cast<Run*>(p);
    static bool started;
    if (!started) {
      started = true;
      game_first_scene = "tst01";
      gh_frame_limit = kTalkFrame;
      game_entry();  // start-up, the scene, frames up to the limit
    } else {
      VIInit();  // the retrace alarm ended with the previous run
    }
    for (auto _ : *r.st) game_frame();
    return 0;
  }, &run);
}

void BM_TalkFrameHeadless(benchmark::State& st) {
  bench_game::prepare_host("100 wpad0 A\n");
  std::string why;
  if (!gl_frame_open(true, &why)) {
    st.SkipWithError(("no headless GL: " + why).c_str());
    return;
  }
  GLPassClock& passes = gl_render_pass_clock();
  passes.reset();
  passes.on = st.range(0) != 0;
  const GLRenderStats before = gl_render_stats();
  const u64 cpu0 = bench_game::process_ns();
  run_frames(st);
  const u64 cpu = bench_game::process_ns() - cpu0;
  const GLRenderStats after = gl_render_stats();
  passes.on = false;
  if (st.iterations()) {
    st.counters["draws"] = double(after.draws - before.draws) / double(st.iterations());
    st.counters["gl_draws"] = double(after.gl_draws - before.gl_draws) / double(st.iterations());
    st.counters["vertices"] = double(after.vertices - before.vertices) / double(st.iterations());
    st.counters["reused"] = double(after.draws_reused - before.draws_reused) / double(st.iterations());
    st.counters["proc_ms"] = double(cpu) / 1e6 / double(st.iterations());
  }
  if (st.range(0)) bench_game::pass_counters(st, passes);
  gl_frame_close();
}
BENCHMARK(BM_TalkFrameHeadless)->ArgName("passes")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return bench_game::main(argc, argv); }
