// An empty frame: the whole main-loop frame with nothing loaded, unpaced
// (virtual retraces), after the real start-up. Reported as frames per second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "host/options.h"
#include "sdk/os.h"
#include "sdk/vi.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  static bool started;
  if (!started) {
    OSInitMemory();
    // The build's disc lies beside the bench folder (or GH_DISC_DIR).
    const char* env = std::getenv("GH_DISC_DIR");
    g_host_options.disc = env ? env : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../disc").string();
  }
  // Frames run as the main game thread, on the OS's virtual clock: each
  // retrace wait is a real hand-over to the OS and back.
  OSRunMainThread([](void* p) {
    if (!started) {
      started = true;
      InitSystem();
    } else {
      VIInit();  // the retrace alarm ended with the previous run
    }
    for (auto _ : *static_cast<benchmark::State*>(p)) game_frame();
    return 0;
  }, &state);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
