// Game memory: the two arenas that stand for the console's two memory banks,
// and the region that holds game threads' stacks. All are mapped at fixed
// addresses below 2 GB so that any game address fits a 32-bit field.
// The address map is fixed here and nowhere else (docs/memory.md).
#pragma once
#include "base/byte_order.h"
#include "base/types.h"

namespace os_mem {
// Above 1.25 GB: the kernel places the program's break (the C library's heap)
// anywhere up to 1 GB past the end of a non-PIE program's data.
inline constexpr std::uintptr_t kMem1Base = 0x50000000;
inline constexpr u32 kMem1Size = 48u << 20;   // stands for the 24 MB bank
inline constexpr std::uintptr_t kMem2Base = 0x58000000;
inline constexpr u32 kMem2Size = 128u << 20;  // stands for the 64 MB bank
inline constexpr std::uintptr_t kStackBase = 0x60000000;
inline constexpr u32 kStackSize = 32u << 20;  // game thread stacks
static_assert(kMem1Base + kMem1Size <= kMem2Base);
static_assert(kMem2Base + kMem2Size <= kStackBase);
static_assert(kStackBase + kStackSize <= 0x80000000u);
// The write stamps of the byte-order helpers cover exactly this memory.
static_assert(gh_written::kBase == kMem1Base && gh_written::kBase + gh_written::kSpan == kStackBase + kStackSize);
}  // namespace os_mem

// Maps game memory once; later calls do nothing. Stops the program with a
// clear message when a range is already taken.
void OSInitMemory();
// Unmaps and maps game memory again, zero-filled: for tests that need a fresh machine.
void OSResetMemoryForTest();

// Arena queries and moves, as the start-up and the heaps use them. The arena
// is the part of a bank not yet handed out; lo grows up, hi grows down.
void* OSGetMEM1ArenaLo();
void* OSGetMEM1ArenaHi();
void* OSGetMEM2ArenaLo();
void* OSGetMEM2ArenaHi();
void OSSetMEM1ArenaLo(void* p);
void OSSetMEM1ArenaHi(void* p);
void OSSetMEM2ArenaLo(void* p);
void OSSetMEM2ArenaHi(void* p);
// The whole thread-stack region (owned by the thread stand-in).
void* OSGetStackRegionLo();
void* OSGetStackRegionHi();

// True when p lies in game memory.
bool OSIsGameMemory(const void* p);
