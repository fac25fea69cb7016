// Hand-over latency of the run baton. Blocking: two game threads of equal
// priority ping-pong through two semaphores; every wait passes the baton to
// the other thread. Preempting: a thread of higher priority waits; each
// signal switches to it at once and its next wait hands the baton back.
#include <benchmark/benchmark.h>
#include "sdk/os.h"
#include "bench_main.h"

namespace {
OSSemaphore g_ping, g_pong;
OSThread g_partner;
benchmark::State* g_state;
volatile bool g_stop;

void* partner(void*) {
  for (;;) {
    OSWaitSemaphore(&g_ping);
    if (g_stop) return nullptr;
    OSSignalSemaphore(&g_pong);
  }
}

int ping_pong(void*) {
  OSInitSemaphore(&g_ping, 0);
  OSInitSemaphore(&g_pong, 0);
  g_stop = false;
  OSCreateThread(&g_partner, partner, nullptr, nullptr, 0, 16, 0);
  OSResumeThread(&g_partner);
  for (auto _ : *g_state) {
    OSSignalSemaphore(&g_ping);
    OSWaitSemaphore(&g_pong);  // hand-over to the partner, and back
  }
  g_stop = true;
  OSSignalSemaphore(&g_ping);
  OSJoinThread(&g_partner, nullptr);
  return 0;
}

// Runs fn as the main game thread; two hand-overs per iteration, shown as
// seconds per hand-over.
void run_hand_overs(benchmark::State& state, int (*fn)(void*)) {
  g_state = &state;
  OSRunMainThread(fn, nullptr);
  state.counters["per_handover"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BatonHandOver(benchmark::State& state) { run_hand_overs(state, ping_pong); }
BENCHMARK(BM_BatonHandOver)->UseRealTime();

void* high_partner(void*) {
  for (;;) {
    OSWaitSemaphore(&g_ping);
    if (g_stop) return nullptr;
  }
}

int preempting(void*) {
  OSInitSemaphore(&g_ping, 0);
  g_stop = false;
  OSCreateThread(&g_partner, high_partner, nullptr, nullptr, 0, 10, 0);
  OSResumeThread(&g_partner);  // runs at once and waits
  for (auto _ : *g_state) OSSignalSemaphore(&g_ping);  // to the partner, and back
  g_stop = true;
  OSSignalSemaphore(&g_ping);
  OSJoinThread(&g_partner, nullptr);
  return 0;
}

void BM_PreemptingHandOver(benchmark::State& state) { run_hand_overs(state, preempting); }
BENCHMARK(BM_PreemptingHandOver)->UseRealTime();
}  // namespace

GH_BENCHMARK_MAIN_WITH_MEMORY()
