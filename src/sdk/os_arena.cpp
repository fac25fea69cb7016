/*
 * Maps two memory banks and a thread-stack region at fixed addresses, and keeps a low and a high
 * mark for each bank. The marks are null until OSInitMemory has mapped everything and set them to
 * the ends of the banks. After that the setters store whatever pointer they get, so keeping lo at
 * or below hi is up to the caller.
 */
#include "sdk/os_arena.h"
#include <sys/mman.h>
#include <cerrno>
#include <cstring>
#if GH_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

namespace {
bool g_mapped = false;
void* g_mem1_lo; void* g_mem1_hi;
void* g_mem2_lo; void* g_mem2_hi;

void map_fixed(std::uintptr_t base, u32 size, int prot, const char* what) {
  void* want = reinterpret_cast<void*>(base);
  // MAP_FIXED_NOREPLACE fails on an occupied range where MAP_FIXED would silently replace it.
  // Kernels that don't know the flag treat the address as a hint and may map elsewhere, hence the
  // second test below.
  void* got = mmap(want, size, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
  if (got == MAP_FAILED || got != want) {
    std::fprintf(stderr, "fatal: cannot map %s at %p (%u bytes): %s\n", what, want, size,
                 got == MAP_FAILED ? std::strerror(errno) : "range taken");
    // Name what holds the range, to tell a clash with the program's own layout.
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0;
        // Half-open overlap test: for base 0x50000000 and size 0x3000000, a mapping at
        // 52000000-54000000 is listed, while one ending at 50000000 is not.
        if (std::sscanf(line, "%lx-%lx", &lo, &hi) == 2 && lo < base + size && hi > base)
          std::fprintf(stderr, "  in use: %s", line);
      }
      std::fclose(maps);
    }
    std::exit(70);
  }
}

void reset_arenas() {
  g_mem1_lo = reinterpret_cast<void*>(os_mem::kMem1Base);
  // The high marks lie one past the last byte, here 0x53000000.
  g_mem1_hi = reinterpret_cast<void*>(os_mem::kMem1Base + os_mem::kMem1Size);
  g_mem2_lo = reinterpret_cast<void*>(os_mem::kMem2Base);
  g_mem2_hi = reinterpret_cast<void*>(os_mem::kMem2Base + os_mem::kMem2Size);
}
}  // namespace

void OSInitMemory() {
  if (g_mapped) return;
  // Module code runs from the heaps, so both banks are executable.
  map_fixed(os_mem::kMem1Base, os_mem::kMem1Size, PROT_READ | PROT_WRITE | PROT_EXEC, "MEM1 arena");
  map_fixed(os_mem::kMem2Base, os_mem::kMem2Size, PROT_READ | PROT_WRITE | PROT_EXEC, "MEM2 arena");
  map_fixed(os_mem::kStackBase, os_mem::kStackSize, PROT_READ | PROT_WRITE, "thread stacks");
  // Set last: map_fixed exits on failure, so true means that all three ranges are mapped.
  g_mapped = true;
  reset_arenas();
}

void OSResetMemoryForTest() {
  if (g_mapped) {
    // The old ranges must go first, or map_fixed would find them taken. This also discards page
    // protections such as stack guards, and no game thread may be using its stack.
    munmap(reinterpret_cast<void*>(os_mem::kMem1Base), os_mem::kMem1Size);
    munmap(reinterpret_cast<void*>(os_mem::kMem2Base), os_mem::kMem2Size);
    munmap(reinterpret_cast<void*>(os_mem::kStackBase), os_mem::kStackSize);
    g_mapped = false;
  }
  OSInitMemory();
#if GH_SANITIZE
  // The sanitizer's marks outlive the mapping: red zones of frames left on
  // game-thread and task stacks would stand over the fresh memory.
  __asan_unpoison_memory_region(reinterpret_cast<void*>(os_mem::kMem1Base), os_mem::kMem1Size);
  __asan_unpoison_memory_region(reinterpret_cast<void*>(os_mem::kMem2Base), os_mem::kMem2Size);
  __asan_unpoison_memory_region(reinterpret_cast<void*>(os_mem::kStackBase), os_mem::kStackSize);
#endif
}

void* OSGetMEM1ArenaLo() { return g_mem1_lo; }
void* OSGetMEM1ArenaHi() { return g_mem1_hi; }
void* OSGetMEM2ArenaLo() { return g_mem2_lo; }
void* OSGetMEM2ArenaHi() { return g_mem2_hi; }
void OSSetMEM1ArenaLo(void* p) { g_mem1_lo = p; }
void OSSetMEM1ArenaHi(void* p) { g_mem1_hi = p; }
void OSSetMEM2ArenaLo(void* p) { g_mem2_lo = p; }
void OSSetMEM2ArenaHi(void* p) { g_mem2_hi = p; }
void* OSGetStackRegionLo() { return reinterpret_cast<void*>(os_mem::kStackBase); }
void* OSGetStackRegionHi() { return reinterpret_cast<void*>(os_mem::kStackBase + os_mem::kStackSize); }

// Ends are exclusive, so test a block by its last byte, as OSCreateThread does with top - 1. The
// end of MEM2, 0x60000000, still yields true because the stack region starts there. Guard pages
// count as game memory too, so true does not promise that p is readable.
bool OSIsGameMemory(const void* p) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  return (a >= os_mem::kMem1Base && a < os_mem::kMem1Base + os_mem::kMem1Size) ||
         (a >= os_mem::kMem2Base && a < os_mem::kMem2Base + os_mem::kMem2Size) ||
         (a >= os_mem::kStackBase && a < os_mem::kStackBase + os_mem::kStackSize);
}
