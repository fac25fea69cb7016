// The engine's heaps as one bump allocator in MEM2, for the fuzz targets that
// load models and motions: g_next is the next free byte, which each target
// sets and resets itself. Nothing is freed.
#pragma once
#include <cstdint>
#include "engine/vq_alloc.h"

static u8* g_next;
// Blocks start on 32 bytes, as the engine's heap blocks do (a linear
// allocation of smaller alignment may have left g_next off it).
void* _vq_malloc(u32 size) {
  g_next = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(g_next) + 31) & ~std::uintptr_t(31));
  u8* p = g_next;
  g_next += (size + 31) & ~31u;
  return p;
}
void _vq_free(void*) {}
void _vq_delay_free(void*, u32, s32) {}
s32 vq_is_heap(const void*) { return 0; }
static _LinearHeap g_chunk;
_LinearHeap* _linear_heap_init(u32) { return &g_chunk; }
void* linear_heap_alloc(_LinearHeap*, u32 align, u32 size) {
  g_next = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(g_next) + align - 1) & ~std::uintptr_t(align - 1));
  u8* p = g_next;
  g_next += size;
  return p;
}
u32 linear_heap_fix(_LinearHeap*) { return 0; }
void linear_heap_term(_LinearHeap*, s32) {}
