// The sample scene tst01 drawn headless under the controller script of
// scripts/run.sh's first run: A talks to the villager and A closes its
// message, then the party steps north, runs east along the row of talkers
// and turns south into Nel, and A at 248 and each later A moves her talk
// on. The timed frames are 210 to 509: the walk, the camera following it,
// and Nel's talk with its pages, hearts, a yes/no and a list.
// - BM_WalkTalkFrameHeadless: one main-loop frame with its drawing, the
//   display copy shown (a fixed count of frames: the run moves on, each
//   frame is another one); with passes 1 the renderer's work by pass.
//   proc_ms: the program's processor time a frame, all threads.
// - BM_WalkTalkFrameWindow: the same in a window (a display is needed: a
//   virtual one serves), the picture presented every frame; with passes 1
//   window_ms is the presentation's renderer-thread time.
// Unpaced: the retraces run on the OS's virtual clock.
#include <benchmark/benchmark.h>
#include "bench_game.h"
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "sdk/os.h"

namespace {
// scripts/run.sh's script up to the end of Nel's talk.
constexpr const char* kInput =
    "100 wpad0 A\n125 wpad0 A\n210 pad0 - stick=0,127\n211-222 pad0 - stick=-127,25\n"
    "228 pad0 - stick=0,-127\n248 wpad0 A\n296 wpad0 A\n336 wpad0 A\n376 wpad0 A\n"
    "416 wpad0 A\n456 wpad0 A\n486 pad0 DOWN\n510 wpad0 A\n";
// Untimed frames before the warm-up ones (bench_game::kWarmFrames) end
// at frame 210, where the walk begins; then the timed frames.
constexpr u32 kStartFrame = 210 - bench_game::kWarmFrames;
constexpr int kTimedFrames = 300;

void walk_talk(benchmark::State& st, bool windowed) {
  static bool ran;
  if (ran) {
    st.SkipWithError("the game starts once a process: choose passes 0 or 1 by --benchmark_filter");
    return;
  }
  ran = true;
  bench_game::prepare_host(kInput);
  bench_game::drawn_frames(st, st.range(0) != 0, windowed, [](benchmark::State& s) {
    OSRunMainThread([](void* p) {
      auto& state = *static_cast<benchmark::State*>(p);
      game_first_scene = "tst01";
      gh_frame_limit = kStartFrame;
      game_entry();  // start-up, the scene, frames up to the limit
      bench_game::timed_start(game_frame);
      for (auto _ : state) game_frame();
      return 0;
    }, &s);
  });
}
void BM_WalkTalkFrameHeadless(benchmark::State& st) { walk_talk(st, false); }
void BM_WalkTalkFrameWindow(benchmark::State& st) { walk_talk(st, true); }
// The first of these a process runs: the game's start-up runs once.
BENCHMARK(BM_WalkTalkFrameHeadless)->ArgName("passes")->Arg(0)->Arg(1)->Iterations(kTimedFrames)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkTalkFrameWindow)->ArgName("passes")->Arg(0)->Arg(1)->Iterations(kTimedFrames)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return bench_game::main(argc, argv); }
