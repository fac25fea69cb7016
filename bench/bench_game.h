// The set-up shared by the benchmarks that run the whole game from the
// build's disc: a copy of the disc whose export table is this program's
// (the scene modules link against it), flash memory beside it, the virtual
// clock and a scripted controller; and the renderer's per-pass counters.
#pragma once
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>
#include "base/trace.h"
#include "engine/mainloop.h"
#include "host/gl_frame.h"
#include "host/gl_passes.h"
#include "host/gl_render.h"
#include "host/input_map.h"
#include "host/options.h"
#include "sdk/os.h"
#include "sdk/pad.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

namespace bench_game {

// Host nanoseconds (<chrono> does not build under the game's character set).
inline u64 now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return u64(t.tv_sec) * 1000000000ull + u64(t.tv_nsec);
}

// Processor time of the whole program (all its threads) in nanoseconds:
// on a shared machine a steadier figure than wall time.
inline u64 process_ns() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return u64(t.tv_sec) * 1000000000ull + u64(t.tv_nsec);
}

// The work folder (the disc copy and flash memory), removed by main.
inline std::filesystem::path& work_dir() {
  static std::filesystem::path dir;
  return dir;
}

// Once per program: the disc copy (of GH_DISC_DIR, or the build's disc),
// the virtual clock and the controller script `input` (docs/input.md).
inline void prepare_host(const char* input) {
  static bool done;
  if (done) return;
  done = true;
  OSInitMemory();
  OSSetClockMode(OSClockMode::Virtual);
  namespace fs = std::filesystem;
  const char* env = std::getenv("GH_DISC_DIR");
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const fs::path dir = fs::temp_directory_path() / ("bench_game." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(env ? fs::path(env) : exe.parent_path() / "../disc", dir / "disc", fs::copy_options::recursive);
  disc_write_file(dir / "disc", "dll/system.exp", exp_build(exp_symbols_of(elf_read_file(read_whole_file(exe)))));
  fs::create_directories(dir / "nand");
  g_host_options.disc = (dir / "disc").string();
  g_host_options.nand = (dir / "nand").string();
  work_dir() = dir;
  if (const char* t = std::getenv("GH_TRACE")) gh_trace_open(t);  // what the run did, when asked
  std::string err;
  host_parse_input(input, g_host_options.input_script, err);
  pad_host_set_poll([] { host_input_apply_script(g_host_options.input_script, FrameCount2); });
}

// The renderer's work per frame by pass (host/gl_passes.h), as counters
// <pass>_draws, _gl, _kpx (thousands of pixels) and _ms (renderer thread).
inline void pass_counters(benchmark::State& st, const GLPassClock& c) {
  if (!st.iterations()) return;
  const double n = double(st.iterations());
  for (u32 i = 0; i < kGLPasses; ++i) {
    const GLPassFigures& f = c.pass[i];
    if (!f.draws && !f.ns) continue;
    const std::string p = gl_pass_name(GLPass(i));
    st.counters[p + "_draws"] = double(f.draws) / n;
    st.counters[p + "_gl"] = double(f.gl_draws) / n;
    st.counters[p + "_kpx"] = double(f.pixels) / n / 1000.0;
    st.counters[p + "_ms"] = double(f.ns) / n / 1e6;
  }
}

// What a drawn run counts from: taken by timed_start.
struct FrameStart {
  GLRenderStats stats;
  u64 cpu = 0;
  bool fresh = false;  // the context is new: nothing compiled, cached or uploaded
};
inline FrameStart& frame_start() {
  static FrameStart s;
  return s;
}

// Frames drawn first in a new context, untimed: the rasteriser compiles
// its shader variants for each state it meets (some first met a few
// frames in), and the caches fill. A run that timed them would count
// start-up work a running game pays once.
constexpr int kWarmFrames = 30;

// Called by a headless run's frames right before its timed loop, with the
// game's frame: the warm-up frames in a new context, then the counters'
// start.
inline void timed_start(void (*frame)()) {
  FrameStart& s = frame_start();
  if (s.fresh)
    for (int i = 0; i < kWarmFrames; ++i) frame();
  s.fresh = false;
  gl_render_pass_clock().reset();
  s.stats = gl_render_stats();
  s.cpu = process_ns();
}

// Runs frames(st) drawn headless (frames calls timed_start before its
// loop), the pass clock on when `passes`, and gives the counters a frame:
// draws, GL draws, draws limited to a mask's boxes, vertices, draws
// reused, proc_ms (the program's processor time, all threads) and, with
// passes, pass_counters.
// drawn_frames with windowed: the same in a window (a display is needed),
// shown every frame.
template <class Frames>
void drawn_frames(benchmark::State& st, bool passes, bool windowed, Frames frames) {
  std::string why;
  if (!gl_frame_open(!windowed, &why) || gl_frame_is_windowed() != windowed) {
    if (gl_frame_is_windowed() != windowed) gl_frame_close();
    st.SkipWithError(((windowed ? "no window: " : "no headless GL: ") + why).c_str());
    return;
  }
  GLPassClock& clock = gl_render_pass_clock();
  clock.on = passes;
  FrameStart& start = frame_start();
  start.fresh = true;
  start.stats = gl_render_stats();
  start.cpu = process_ns();
  frames(st);
  const u64 cpu = process_ns() - start.cpu;
  const GLRenderStats after = gl_render_stats();
  const GLRenderStats& before = start.stats;
  clock.on = false;
  if (st.iterations()) {
    const double n = double(st.iterations());
    st.counters["draws"] = double(after.draws - before.draws) / n;
    st.counters["gl_draws"] = double(after.gl_draws - before.gl_draws) / n;
    st.counters["limited"] = double(after.draws_limited - before.draws_limited) / n;
    st.counters["vertices"] = double(after.vertices - before.vertices) / n;
    st.counters["reused"] = double(after.draws_reused - before.draws_reused) / n;
    st.counters["proc_ms"] = double(cpu) / 1e6 / n;
  }
  if (passes) pass_counters(st, clock);
  gl_frame_close();
}
template <class Frames>
void headless_frames(benchmark::State& st, bool passes, Frames frames) {
  drawn_frames(st, passes, false, frames);
}

inline int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!work_dir().empty()) std::filesystem::remove_all(work_dir());
  return 0;
}

}  // namespace bench_game
