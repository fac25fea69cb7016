// Link time of a module of realistic size: about 100 KB of code and a few
// thousand relocations, half of them imports from the export list.
#include <benchmark/benchmark.h>
#include <cstring>
#include "engine/vq_elf.h"
#include "sdk/os_arena.h"
#include "tools/lib/elf_builder.h"
#include "tools/lib/exp_writer.h"

namespace {
// The export list stays where it is copied, at the low end of the MEM1 arena, and the module is
// linked 65536 bytes above it. The list must fit in that gap, or the module copy overwrites its
// end.
struct Fixture {
  std::vector<u8> image;
  u8* work;
  Fixture() {
    OSInitMemory();
    std::vector<ExpSymbol> exports;
    for (int i = 0; i < 3000; ++i) exports.push_back({"engine_fn_" + std::to_string(i), 0x00400000u + i * 16});
    auto list = exp_build(exports);
    auto* l = static_cast<u8*>(OSGetMEM1ArenaLo());
    std::memcpy(l, list.data(), list.size());
    elf_set_exp_symbol(l, static_cast<u32>(list.size()));

    ElfBuilder b;
    b.ppc = false;
    b.align = 16;
    b.text.assign(100 * 1024, 0x90);
    b.data.assign(8 * 1024, 0);
    b.rodata.assign(8 * 1024, 0);
    // The highest name used is 399 * 7 = 2793, below the 3000 exports, so each import has a match.
    for (int i = 0; i < 400; ++i) b.syms.push_back({"engine_fn_" + std::to_string(i * 7), "", 0});
    b.syms.push_back({"local", ".data", 0});
    for (int i = 0; i < 4000; ++i) {
      // Symbol numbers start at 1 here: 1 to 400 are the imports and 401 is "local". Relocation 3
      // takes import 4, relocation 4 takes "local".
      u32 sym = (i % 2) ? 1 + (i % 400) : 401;
      b.relocs.push_back({".text", static_cast<u64>(i) * 25, sym, (i % 2) ? 4u : 11u, -4});
    }
    for (int i = 0; i < 1000; ++i) b.relocs.push_back({".data", static_cast<u64>(i) * 8, 401, 1, 0});
    image = b.build();
    work = l + 65536;
  }
};
}  // namespace

static void BM_LinkModule(benchmark::State& state) {
  static Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs an image that has not been relocated yet; the copy is kept out of the time.
    std::memcpy(f.work, f.image.data(), f.image.size());
    state.ResumeTiming();
    void* text = elf_link(f.work, static_cast<u32>(f.image.size()), static_cast<u32>(f.image.size()) + 4096);
    benchmark::DoNotOptimize(text);
  }
  state.counters["relocations"] = 5000;
}
BENCHMARK(BM_LinkModule)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
