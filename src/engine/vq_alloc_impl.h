// Helpers shared by the heap sources; not for other units.
#pragma once
#include "engine/vq_alloc.h"
#if GH_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

namespace vq_heap {

inline constexpr u32 kHeader = sizeof(_HeapList);
// The block holds a loaded file whose own size is in the header's spare word
// `pad` (engine/vq_file_size.h).
inline constexpr u32 kAttrFileSize = 0x100;

inline _HeapList* header_of(const void* data) {
  return reinterpret_cast<_HeapList*>(const_cast<char*>(static_cast<const char*>(data)) - kHeader);
}
inline void* data_of(_HeapList* b) { return reinterpret_cast<char*>(b) + kHeader; }
inline _HeapList* head_of(_HeapInfo* h) { return h->end->next; }

// Bytes a request of `size` takes: data rounded up to 32, plus the header.
// Sizes whose rounding would wrap in 32 bits give 0 (no block can hold them).
inline u32 block_need(u32 size) {
  if (size > 0xFFFFFFFFu - 2 * kHeader) return 0;
  return GH_ALIGN_UP(size, kHeader) + kHeader;
}

// The free gap behind b. Unsigned, so that the end sentinel's gap wraps to 0.
inline u32 gap_after(const _HeapList* b) { return b->next.raw - addr32(b) - b->size; }

// The heap's lock. Under the run baton only one game thread runs at a time;
// the lock keeps a walk or list change whole across a blocking point.
struct HeapLock {
  _HeapInfo* h;
  explicit HeapLock(_HeapInfo* heap) : h(heap) { OSWaitSemaphore(&heap_sema[h->id]); }
  ~HeapLock() { OSSignalSemaphore(&heap_sema[h->id]); }
  HeapLock(const HeapLock&) = delete;
  HeapLock& operator=(const HeapLock&) = delete;
};

// The sanitizer build marks the data of blocks that are no longer handed
// out, so that a read through a stale pointer stops the run as a read of
// freed host memory would. A freed block's header stays readable: its null
// `info` is what tells it from a live block. No-ops in other builds.
inline void poison(void* p, u64 n) {
#if GH_SANITIZE
  if (n && g_vq_heap_poison) ASAN_POISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n;
#endif
}
inline void unpoison(void* p, u64 n) {
#if GH_SANITIZE
  if (n) ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n;
#endif
}
// True when some byte of [p, p + n) is marked: inside a freed block's data.
inline bool is_poisoned(const void* p, u64 n) {
#if GH_SANITIZE
  return __asan_region_is_poisoned(const_cast<void*>(p), n) != nullptr;
#else
  (void)p, (void)n;
  return false;
#endif
}

// Front and back allocation in a given heap (gCurHeap is not consulted).
void* front_alloc(_HeapInfo* h, u32 size);
void* back_alloc(_HeapInfo* h, u32 size);
// Unlinks b from its heap; the caller holds that heap's lock.
void unlink_locked(_HeapList* b);
// _vq_free on a header.
void free_block(_HeapList* b);

}  // namespace vq_heap
