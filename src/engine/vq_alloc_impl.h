// Helpers shared by the heap sources; not for other units.
#pragma once
#include "engine/vq_alloc.h"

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

// Front and back allocation in a given heap (gCurHeap is not consulted).
void* front_alloc(_HeapInfo* h, u32 size);
void* back_alloc(_HeapInfo* h, u32 size);
// Unlinks b from its heap; the caller holds that heap's lock.
void unlink_locked(_HeapList* b);
// _vq_free on a header.
void free_block(_HeapList* b);

}  // namespace vq_heap
