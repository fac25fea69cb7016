// What model set-up and drawing take from the rest of the program, inert,
// for the fuzz targets that prepare and draw models (after gh_fuzz_heap.h).
#pragma once
#include <cstdint>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"
#include "sdk/os_arena.h"
#include "sdk/os_sema.h"
#include "sdk/tpl.h"

void fs_dev_line(const char*, ...) {}
s32 debug_print_addf(const char*, ...) { return 0; }
u32 vq_block_size(const void*) { return 0; }
// A file block's size is unknown (0) unless the target says otherwise.
inline u32 (*g_fuzz_file_size)(const void*) = nullptr;
u32 vq_file_size(const void* p) { return g_fuzz_file_size ? g_fuzz_file_size(p) : 0; }
// The room to the end of the bank p lies in: the image's (MEM1) or the
// heaps' (MEM2), where a compressed model is decoded into a block of its own.
u32 tpl_bank_room(const void* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t banks[2][2] = {
      {os_mem::kMem1Base, reinterpret_cast<std::uintptr_t>(OSGetMEM1ArenaHi())},
      {os_mem::kMem2Base, reinterpret_cast<std::uintptr_t>(OSGetMEM2ArenaHi())}};
  for (const auto& b : banks)
    if (at >= b[0] && at < b[1]) return u32(b[1] - at);
  return 0;
}
void* _OSAlloc(u32 size) { return _vq_malloc(size); }
u32 FrameCount2;
u32 FrameIndex;
Mtx44 ViewScreenMatrix;
void gh_trace(const char*, ...) {}
s32 game_rand() { return 0; }
OSTick OSGetTick() { return 0; }
void OSInitSemaphore(OSSemaphore*, s32) {}
s32 OSWaitSemaphore(OSSemaphore*) { return 1; }
s32 OSTryWaitSemaphore(OSSemaphore*) { return 1; }
s32 OSSignalSemaphore(OSSemaphore*) { return 0; }
void FontDrawStart(_PRIM_LIST*) {}
void FontDrawEnd(_PRIM_LIST*) {}
void DEMOSetupScrnSpc(s32, s32, f32) {}
s32 TexSet(_PSI_TEX*) { return 0; }
void* _vq_mallocb(u32 size) { return _vq_malloc(size); }

// Heaps as a bump allocator in MEM2: the matrix and packet systems once,
// then everything of one input from the same point, reset for every input.
inline void gh_fuzz_draw_reset() {
  static u8* base = [] {
    g_next = static_cast<u8*>(OSGetMEM2ArenaLo());
    InitMatrixSystem();
    InitPktSystem(_vq_malloc(2 * 262144), 262144 + 65536, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    return g_next;
  }();
  g_next = base;
}
