// Fuzzes the export list reader: any input is installed in place from game
// memory, as gamehost installs "dll/system.exp", then looked up. All of game
// memory but the list itself is poisoned, so a table converted or read
// outside the list is caught.
#include <sanitizer/asan_interface.h>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include "engine/vq_elf.h"
#include "sdk/os_arena.h"

void gh_trace(const char*, ...) {}  // the linker notes link errors in the trace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static u8* at = [] {
    OSInitMemory();
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(os_mem::kMem1Base),
                              os_mem::kStackBase + os_mem::kStackSize - os_mem::kMem1Base);
    return static_cast<u8*>(OSGetMEM1ArenaLo());
  }();
  if (size > (1u << 20)) return 0;
  ASAN_UNPOISON_MEMORY_REGION(at, size);
  if (size) std::memcpy(at, data, size);
  g_exp = nullptr;
  if (elf_set_exp_symbol(at, static_cast<u32>(size))) {
    for (s32 h : {INT32_MIN, -1, 0, 1, INT32_MAX}) elf_find_export(h);
    const ExpTableDesc& t0 = g_exp->desc[0];
    if (t0.count) {
      elf_find_export(t0.table[0].hash);
      elf_find_export(t0.table[t0.count - 1].hash);
    }
  }
  g_exp = nullptr;
  ASAN_POISON_MEMORY_REGION(at, size);
  return 0;
}
