/*
 * Routes malloc-style calls to the engine's heaps; free and realloc pass the pointer straight to
 * the heap layer, so it must come from those heaps.
 */
#include "engine/dev_alloc.h"
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"

void* _OSAlloc(u32 size) {
  void* p = _vq_xmalloc(size, 1, gSmallHeap);
  return p ? p : _vq_small_alloc(size);
}

void* vq_hook_malloc(std::size_t size) {
  if (size > 0xFFFFFFFFu) return nullptr;  // heap sizes are 32-bit
  return _OSAlloc(static_cast<u32>(size));
}

void vq_hook_free(void* p) { _vq_free(p); }

void* vq_hook_calloc(std::size_t count, std::size_t size) {
  std::size_t total = 0;
  // Checking the product before allocating keeps a wrapped count * size from yielding a block that
  // is too short.
  if (__builtin_mul_overflow(count, size, &total)) return nullptr;
  void* p = vq_hook_malloc(total);
  // Heap blocks keep what their last owner left.
  if (p) std::memset(p, 0, total);
  return p;
}

void* vq_hook_realloc(void* p, std::size_t size) {
  if (!p) return vq_hook_malloc(size);
  if (size > 0xFFFFFFFFu) return nullptr;
  return _vq_realloc(p, static_cast<u32>(size));
}

void* vq_hook_new(std::size_t size) {
  void* p = vq_hook_malloc(size);
  if (!p) error("operator new: no room for %zu bytes\n", size);
  return p;
}
