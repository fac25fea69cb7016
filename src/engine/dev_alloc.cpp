#include "engine/dev_alloc.h"
#include "engine/vq_alloc.h"

void* _OSAlloc(u32 size) {
  void* p = _vq_xmalloc(size, 1, gSmallHeap);
  return p ? p : _vq_small_alloc(size);
}

void* vq_hook_malloc(std::size_t size) {
  if (size > 0xFFFFFFFFu) return nullptr;  // heap sizes are 32-bit
  return _OSAlloc(static_cast<u32>(size));
}

void vq_hook_free(void* p) { _vq_free(p); }
