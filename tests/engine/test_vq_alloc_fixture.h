// A clean heap table and fresh game memory for every heap test.
#pragma once
#include <gtest/gtest.h>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "sdk/os_arena.h"

class HeapTest : public testing::Test {
 protected:
  void SetUp() override {
    OSResetMemoryForTest();
    for (auto& h : gHeapInfo) h = nullptr;
    gHeapInfoCount = 0;
    gCurHeap = gSmallHeap = gCacheHeap = CacheHeap = g_dll_heap = nullptr;
    delay_free_count = 0;
    g_linear_heap = nullptr;
    FrameCount = 0;
    vq_alloc_set_ring_query(nullptr);
    next_region_ = static_cast<char*>(OSGetMEM2ArenaLo());
  }

  // A new heap over the next free piece of MEM2, 64-byte aligned.
  _HeapInfo* make_heap(u32 size) {
    char* r = next_region_;
    next_region_ += GH_ALIGN_UP(size, 64u) + 64;
    return vq_heap_init(r, size);
  }

  static u32 free_total(_HeapInfo* h) { return vq_heap_info(h)->free_total; }
  static _HeapList* hdr(void* p) { return reinterpret_cast<_HeapList*>(static_cast<char*>(p) - 32); }
  static std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

 private:
  char* next_region_ = nullptr;
};
