// The sample scene tst01 of the build's disc drawn headless, its first
// talk's message window open: A on the remote at frame 100 talks to the
// villager in front of the party, and the message waits for a press that
// never comes. Every frame is drawn, the display copy shown.
// - BM_TalkFrameHeadless: one main-loop frame with its drawing; with
//   passes 1 the renderer's work by pass (bench_game::pass_counters), the
//   clock's waits making the frame dearer. proc_ms: the program's processor
//   time a frame, all threads.
// - BM_TalkFrameBare: the GL work of one such frame (host/gl_replay.h)
//   played back bare: the rasteriser's own cost of the frame, to set
//   beside BM_TalkFrameHeadless of the same run. draws 1: only the draws
//   of more than 6 vertices (the models), 2: only those of at most 6 (the
//   quads: copies drawn back for outlines and shadows, masks, 2D), 3: none
//   (clears, copies, read-backs): the rasteriser's cost split by draw size.
//   proc_ms as for BM_TalkFrameHeadless.
// Unpaced: the retraces run on the OS's virtual clock.
#include <benchmark/benchmark.h>
#include "bench_game.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "host/gl_frame.h"
#include "host/gl_render.h"
#include "host/gl_replay.h"
#include "sdk/vi.h"

namespace {
constexpr u32 kTalkFrame = 120;  // the message window is open by then

// Up to the talk on the first call; the retrace alarm again on later ones.
void reach_talk() {
  static bool started;
  if (!started) {
    started = true;
    game_first_scene = "tst01";
    gh_frame_limit = kTalkFrame;
    game_entry();  // start-up, the scene, frames up to the limit
  } else {
    VIInit();  // the retrace alarm ended with the previous run
  }
}

struct Run {
  benchmark::State* st;
  bool bare = false;
  glr::GLRecording::Draws draws = glr::GLRecording::Draws::All;
};

void run_frames(benchmark::State& st, bool bare = false,
                glr::GLRecording::Draws draws = glr::GLRecording::Draws::All) {
  Run run{&st, bare, draws};
  OSRunMainThread([](void* p) {
    Run& r = *static_cast<Run*>(p);
    reach_talk();
    if (!r.bare) {
      bench_game::timed_start(game_frame);
      for (auto _ : *r.st) game_frame();
      return 0;
    }
    // One frame's GL work recorded after the warm-up frames, then played
    // back bare (once untimed: its own first draws compile too).
    glr::GLRecording& rec = glr::gl_render_recording();
    for (int i = 0; i < bench_game::kWarmFrames; ++i) game_frame();
    rec.on = true;
    game_frame();
    rec.on = false;
    gl_render_with_context([&] { rec.play(r.draws); });
    const u64 cpu0 = bench_game::process_ns();
    for (auto _ : *r.st) gl_render_with_context([&] { rec.play(r.draws); });
    if (r.st->iterations())
      r.st->counters["proc_ms"] = double(bench_game::process_ns() - cpu0) / 1e6 / double(r.st->iterations());
    r.st->counters["draws"] = double(rec.draws());
    r.st->counters["vertices"] = double(rec.vertices());
    gl_render_with_context([&] { rec.reset(); });
    return 0;
  }, &run);
}

void BM_TalkFrameHeadless(benchmark::State& st) {
  bench_game::prepare_host("100 wpad0 A\n");
  bench_game::headless_frames(st, st.range(0) != 0, [](benchmark::State& s) { run_frames(s); });
}
BENCHMARK(BM_TalkFrameHeadless)->ArgName("passes")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TalkFrameBare(benchmark::State& st) {
  bench_game::prepare_host("100 wpad0 A\n");
  std::string why;
  if (!gl_frame_open(true, &why)) {
    st.SkipWithError(("no headless GL: " + why).c_str());
    return;
  }
  run_frames(st, true, glr::GLRecording::Draws(st.range(0)));
  gl_frame_close();
}
BENCHMARK(BM_TalkFrameBare)->ArgName("draws")->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return bench_game::main(argc, argv); }
