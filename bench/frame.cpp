// An empty frame: the whole main-loop frame with nothing loaded, unpaced
// (virtual retraces), after the real start-up. Reported as frames per second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "host/options.h"
#include "sdk/os_arena.h"
#include "sdk/vi.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  static bool started;
  if (!started) {
    started = true;
    OSInitMemory();
    // The build's disc lies beside the bench folder (or GH_DISC_DIR).
    const char* env = std::getenv("GH_DISC_DIR");
    g_host_options.disc = env ? env : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../disc").string();
    VISetPaced(false);
    InitSystem();
  }
  for (auto _ : state) game_frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
