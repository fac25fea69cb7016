// Movable blocks, compaction, the main heap's overflow into the cache heap,
// block recognition and the start-up heaps.
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "engine/vq_alloc_impl.h"
#include "engine/vq_file_size.h"
#include "engine/vq_dbg.h"
#include "sdk/os_arena.h"

using namespace vq_heap;

void* vq_mallocg(_HeapInfo* heap, u32 size, void** ref) {
  void* p = heap ? _vq_xmalloc(size, 0, heap) : _vq_malloc(size);
  if (p) {
    _HeapList* b = header_of(p);
    HeapLock lock(b->info);
    b->attr |= VQ_ATTR_MOVABLE;
    b->ref_addr = ref;
  }
  *ref = p;
  return p;
}

s32 vq_garbage(_HeapInfo* h, s32 num) {
  // Compaction is an optimisation: never wait for a busy heap.
  if (OSTryWaitSemaphore(&heap_sema[h->id]) <= 0) return 0;
  _HeapList* head = head_of(h);
  h->cur = head;
  s32 moved = 0;
  _HeapList* b = head;
  do {
    _HeapList* n = b->next;
    if (gap_after(b) != 0 && (n->attr & VQ_ATTR_MOVABLE)) {
      auto* d = from_addr32<_HeapList>(addr32(b) + b->size);
      n->next->prev = d;
      b->next = d;
      *n->ref_addr = data_of(d);
      const u64 span = u64(addr32(n)) + n->size - addr32(d);  // both places hold other bytes after
      unpoison(d, span);
      std::memmove(d, n, n->size);  // down into the gap: the ranges may overlap
      poison(reinterpret_cast<char*>(d) + d->size, span - d->size);  // what is left behind is gap
      gh_mark_written(d, span);
      b = d;
      if (++moved == num) break;
    } else {
      b = n;
    }
  } while (b != head);
  OSSignalSemaphore(&heap_sema[h->id]);
  return moved;
}

u32 vq_heap_get_end_free_size(_HeapInfo* h) {
  if (OSTryWaitSemaphore(&heap_sema[h->id]) <= 0) return 0;
  _HeapList* end = h->end;
  _HeapList* p = end->prev;
  u32 gap = addr32(end) - addr32(p) - p->size;
  OSSignalSemaphore(&heap_sema[h->id]);
  return gap < kHeader ? 0 : gap - kHeader;
}

// Heap 1's retry: back allocation in the cache heap, evicting cached images
// from its end towards its start until the request fits. One pass at most:
// when every movable block is gone and it still does not fit, null.
void* vq_cache_retry_alloc(_HeapInfo* heap, u32 need) {
  _HeapInfo* c = gCacheHeap;
  if (!c) return nullptr;  // before the file layer made its heaps
  _HeapList* head;
  _HeapList* b;
  {
    HeapLock lock(c);
    head = head_of(c);
    b = c->end->prev;
  }
  // b is only stepped between allocations and frees that do not block while
  // the cache heap is uncontended; under the run baton no other game thread
  // unlinks cache blocks in between.
  for (;;) {
    if (void* p = back_alloc(c, need)) return p;
    if (b == head) return nullptr;
    _HeapList* prev;
    bool movable;
    {
      HeapLock lock(c);
      prev = b->prev;
      movable = b->attr & VQ_ATTR_MOVABLE;
    }
    if (movable) {
      *b->ref_addr = nullptr;  // the owner reloads its file next time
      free_block(b);
    }
    b = prev;
  }
}

s32 vq_is_heap(const void* p) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  if (a == 0 || (a & (kHeader - 1)) != 0) return 0;
  const _HeapList* b = header_of(p);
  if (!OSIsGameMemory(b)) return 0;
  // Only a header inside a registered heap's region is read: game memory also
  // holds unreadable pages (the guard pages of thread stacks), and an address
  // of data on a stack or in a file image may lie just behind one.
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(b);
  bool inside = false;
  for (s32 i = 0; i < gHeapInfoCount && !inside; ++i) {
    const std::uintptr_t lo = reinterpret_cast<std::uintptr_t>(gHeapInfo[i]);
    inside = at >= lo && at + kHeader <= lo + gHeapInfo[i]->size;
  }
  if (!inside) return 0;
  // A marked header lies inside a freed block's data: no live block starts there.
  if (is_poisoned(b, kHeader)) return 0;
  for (s32 i = 0; i < gHeapInfoCount; ++i)
    if (b->info.raw == addr32(gHeapInfo[i])) return 1;
  return 0;
}

u32 vq_block_size(const void* p) {
  return vq_is_heap(p) ? header_of(p)->size - kHeader : 0;
}

u32 vq_file_size(const void* p) {
  if (!vq_is_heap(p)) return 0;
  const _HeapList* b = header_of(p);
  return (b->attr & kAttrFileSize) ? b->pad : b->size - kHeader;
}

void vq_set_file_size(void* p, u32 n) {
  if (!vq_is_heap(p)) return;
  _HeapList* b = header_of(p);
  b->pad = std::min(n, b->size - kHeader);
  b->attr |= kAttrFileSize;
}

namespace {
// Takes the whole arena [lo, hi) for one heap, 64-byte aligned from its low
// end, and leaves the arena empty as the console's OS does when memory is handed out.
_HeapInfo* heap_over_arena(void* lo, void* hi, void (*set_lo)(void*)) {
  const u32 base = GH_ALIGN_UP(addr32(lo), 64u);
  const u32 top = addr32(hi);
  _HeapInfo* h = vq_heap_init(from_addr32<void>(base), top > base ? top - base : 0);
  set_lo(hi);
  return h;
}
}  // namespace

void heap_init() {
  gSmallHeap = heap_over_arena(OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi(), OSSetMEM1ArenaLo);
  if (!gSmallHeap) error("heap_init: no heap over the MEM1 arena");
  gCurHeap = heap_over_arena(OSGetMEM2ArenaLo(), OSGetMEM2ArenaHi(), OSSetMEM2ArenaLo);
  if (!gCurHeap) error("heap_init: no heap over the MEM2 arena");
  gCurHeap->retry_func = vq_cache_retry_alloc;
}
