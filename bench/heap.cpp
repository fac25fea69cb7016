// A typical frame's allocation pattern on the engine heap, beside the host's
// malloc/free on the same pattern: 256 blocks of 32..512 bytes a frame; at
// frame end three in four are freed at once and one in four is handed to a
// delayed free of 2 frames (released by vq_alloc_sync, or by a list of
// pending frees for malloc). Reported as allocations per second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "sdk/os_arena.h"
#include "bench_main.h"

namespace {

constexpr int kPerFrame = 256;
constexpr u32 kDelay = 2;

// The same sequence of sizes for both allocators.
struct Sizes {
  u32 state = 12345;
  u32 next() {
    state = state * 1103515245u + 12345u;
    return 32 + (state >> 16) % (512 - 32 + 1);
  }
};

void BM_EngineHeapFrame(benchmark::State& state) {
  static _HeapInfo* heap = vq_heap_init(OSGetMEM2ArenaLo(), 64u << 20);
  gCurHeap = heap;
  Sizes sizes;
  void* blocks[kPerFrame];
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) {
      blocks[i] = _vq_malloc(sizes.next());
      static_cast<char*>(blocks[i])[0] = 1;
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < kPerFrame; ++i) {
      if (i % 4 == 3)
        _vq_delay_free(blocks[i], VQ_ATTR_DELAY, kDelay);
      else
        _vq_free(blocks[i]);
    }
    vq_alloc_sync();
    ++FrameCount;
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_EngineHeapFrame);

void BM_HostMallocFrame(benchmark::State& state) {
  Sizes sizes;
  void* blocks[kPerFrame];
  // Pending frees by due frame, as the delayed free keeps them.
  std::vector<void*> pending[kDelay + 1];
  for (auto& p : pending) p.reserve(kPerFrame);
  u32 frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) {
      blocks[i] = std::malloc(sizes.next());
      static_cast<char*>(blocks[i])[0] = 1;
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < kPerFrame; ++i) {
      if (i % 4 == 3)
        pending[(frame + kDelay) % (kDelay + 1)].push_back(blocks[i]);
      else
        std::free(blocks[i]);
    }
    auto& due = pending[frame % (kDelay + 1)];
    for (void* p : due) std::free(p);
    due.clear();
    ++frame;
  }
  for (auto& p : pending)
    for (void* b : p) std::free(b);
  state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_HostMallocFrame);

}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
