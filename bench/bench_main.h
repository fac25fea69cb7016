// The main of benchmarks whose set-up needs game memory before any
// benchmark runs: memory first, then the library's own main steps.
#pragma once
#include <benchmark/benchmark.h>
#include "sdk/os_arena.h"

#define GH_BENCHMARK_MAIN_WITH_MEMORY()          \
  int main(int argc, char** argv) {              \
    OSInitMemory();                              \
    benchmark::Initialize(&argc, argv);          \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();         \
    benchmark::Shutdown();                       \
    return 0;                                    \
  }
