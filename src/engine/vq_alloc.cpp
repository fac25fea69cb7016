// Heap core: set-up, front and back allocation, resize, free and delayed free.
#include "engine/vq_alloc.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc_impl.h"
#include "engine/vq_fs.h"

using namespace vq_heap;

namespace {
// On unless GH_POISON_HEAP is "0".
bool poison_wanted() {
  const char* v = std::getenv("GH_POISON_HEAP");
  return !v || std::strcmp(v, "0") != 0;
}
}  // namespace
bool g_vq_heap_poison = poison_wanted();

_HeapInfo* gHeapInfo[VQ_HEAP_MAX];
s32 gHeapInfoCount;
OSSemaphore heap_sema[VQ_HEAP_MAX];
_HeapInfo* gCurHeap;
_HeapInfo* gSmallHeap;
_HeapInfo* gCacheHeap;
_HeapInfo* CacheHeap;
_HeapInfo* g_dll_heap;
// Changed without a lock by the free paths: safe because game threads run one
// at a time under the run baton and the update is not a blocking point.
s32 delay_free_count;

namespace {
s32 (*g_ring_query)(s32) = nullptr;

_HeapList* block_at(u32 addr) { return from_addr32<_HeapList>(addr); }

// Puts a fresh block of `need` bytes at `addr`, between p and p's successor.
_HeapList* link_new(_HeapInfo* h, _HeapList* p, u32 addr, u32 need) {
  _HeapList* n = block_at(addr);
  unpoison(n, need);  // the gap may hold freed blocks' data
  _HeapList* next = p->next;
  n->prev = p;
  n->next = next;
  n->size = need;
  n->info = h;
  n->attr = 0;
  n->delay_frame = 0;
  n->ref_addr = nullptr;
  n->pad = 0;
  next->prev = n;
  p->next = n;
  return n;
}
}  // namespace

namespace vq_heap {

void* front_alloc(_HeapInfo* h, u32 size) {
  u32 need = block_need(size);
  if (need == 0) return nullptr;
  {
    HeapLock lock(h);
    _HeapList* start = h->cur;
    _HeapList* b = start;
    do {
      if (gap_after(b) >= need) {
        _HeapList* n = link_new(h, b, addr32(b) + b->size, need);
        h->cur = n;
        return data_of(n);
      }
      b = b->next;
    } while (b != start);
  }
  // The retry runs with this heap's lock released: it takes other locks.
  if (h->retry_func) return h->retry_func(h, need);
  return nullptr;
}

void* back_alloc(_HeapInfo* h, u32 size) {
  u32 need = block_need(size);
  if (need == 0) return nullptr;
  HeapLock lock(h);
  _HeapList* end = h->end;
  for (_HeapList* b = end;;) {
    _HeapList* p = b->prev;
    if (p == end) return nullptr;  // back at the head sentinel: no gap
    if (addr32(b) - addr32(p) - p->size >= need) return data_of(link_new(h, p, addr32(b) - need, need));
    b = p;
  }
}

void unlink_locked(_HeapList* b) {
  _HeapInfo* h = b->info;
  _HeapList* prev = b->prev;
  _HeapList* next = b->next;
  b->info = nullptr;
  prev->next = next;
  next->prev = prev;
  h->cur = prev;  // the new gap is the next front allocation's first try
  poison(data_of(b), b->size - kHeader);
}

void free_block(_HeapList* b) {
  if (b->attr & (VQ_ATTR_DELAY | VQ_ATTR_DELAY_FILE)) --delay_free_count;  // run baton, see its definition
  HeapLock lock(b->info);
  gh_mark_written(b, b->size);  // what was decoded from the block is gone with it
  unlink_locked(b);
}

}  // namespace vq_heap

_HeapInfo* vq_heap_init(void* region, u32 size) {
  auto* h = static_cast<_HeapInfo*>(region);
  s32 id = -1;
  for (s32 i = 0; i < gHeapInfoCount; ++i)
    if (gHeapInfo[i] == h) id = i;
  if (id < 0 && gHeapInfoCount >= VQ_HEAP_MAX) {
    std::fprintf(stderr, "vq_heap_init: heap table full (%d heaps)\n", VQ_HEAP_MAX);
    return nullptr;
  }

  // Bounds first, in 64 bits: the end sentinel must lie behind the head
  // sentinel and inside the region, or the layout's subtraction wraps and
  // the sentinels land outside it.
  const u64 region_a = addr32(region);
  const u64 head_64 = GH_ALIGN_UP(region_a + sizeof(_HeapInfo), u64{kHeader});
  const u64 end_64 = head_64 + size < 97 ? 0 : GH_ALIGN_DOWN(head_64 + size - 97, u64{kHeader});
  if (end_64 < head_64 + kHeader || end_64 + kHeader > region_a + size) {
    std::fprintf(stderr, "vq_heap_init: region of %u bytes at %p is too small for a heap\n", size, region);
    return nullptr;
  }
  const u32 head_a = u32(head_64);
  const u32 end_a = u32(end_64);
  // A heap made again over its region drops every block it held.
  unpoison(region, size);
  _HeapList* head = block_at(head_a);
  _HeapList* end = block_at(end_a);
  *head = _HeapList{};
  *end = _HeapList{};
  head->prev = head->next = end;
  head->size = kHeader;
  head->info = h;
  end->prev = end->next = head;
  end->size = head_a - end_a;  // wraps: the gap behind the end sentinel computes to 0
  end->info = h;

  h->size = size;
  h->cur = head;
  h->end = end;
  h->free_total = h->free_max = 0;
  h->block_num = 0;
  h->align_size = kHeader;
  h->retry_func = nullptr;
  h->alloc_size = 0;
  if (id < 0) {
    id = gHeapInfoCount++;
    gHeapInfo[id] = h;
    OSInitSemaphore(&heap_sema[id], 1);
  }
  h->id = id;
  vq_heap_info(h);
  return h;
}

_HeapInfo* vq_heap_set_current(_HeapInfo* heap) {
  _HeapInfo* prev = gCurHeap;
  gCurHeap = heap;
  return prev;
}

void vq_heap_reset_current() {
  for (_HeapInfo* h : {gCurHeap, gSmallHeap}) {
    if (!h) continue;
    HeapLock lock(h);
    h->cur = head_of(h);
  }
}

_HeapInfo* vq_heap_info(_HeapInfo* heap) {
  _HeapInfo* h = heap ? heap : gCurHeap;
  HeapLock lock(h);
  _HeapList* head = head_of(h);
  _HeapList* end = h->end;
  // The gap behind the head sentinel is free memory too (all of it in a new heap).
  u32 total = gap_after(head), largest = total;
  s32 blocks = 0;
  for (_HeapList* b = head->next; b != end; b = b->next) {
    ++blocks;
    u32 g = gap_after(b);
    total += g;
    largest = std::max(largest, g);
  }
  h->free_total = total;
  h->free_max = largest;
  h->block_num = blocks;
  return h;
}

void* _vq_malloc(u32 size) { return front_alloc(gCurHeap, size); }
void* _vq_mallocb(u32 size) { return back_alloc(gCurHeap, size); }

void* _vq_xmalloc(u32 size, s32 mode, _HeapInfo* heap) {
  // The switch of the current heap is not locked: only the main thread
  // switches heaps, and other game threads run only while it blocks (run baton).
  _HeapInfo* prev = gCurHeap;
  if (heap) gCurHeap = heap;
  void* p = mode == 1 ? _vq_mallocb(size) : _vq_malloc(size);
  if (heap) gCurHeap = prev;
  return p;
}

void* _vq_mallocf(u32 size, u8 fill) {
  void* p = _vq_malloc(size);
  if (p) std::memset(p, fill, size);
  return p;
}

void* _vq_small_alloc(u32 size) {
  void* p = _vq_xmalloc(size, 0, gSmallHeap);
  return p ? p : _vq_malloc(size);
}

void* _vq_realloc(void* data, u32 size) {
  _HeapList* b = header_of(data);
  u32 need = block_need(size);
  if (need == 0) return nullptr;
  {
    HeapLock lock(b->info);
    if (b->size >= need || b->next.raw - addr32(b) >= need) {
      if (b->size >= need)
        poison(reinterpret_cast<char*>(b) + need, b->size - need);  // the cut tail is a gap now
      else
        unpoison(b, need);
      b->size = need;  // shrinking or growing into the following gap: never moves
      b->pad = std::min(b->pad, need - kHeader);  // a recorded file size stays inside
      b->info->cur = b;
      return data;
    }
  }
  // Moves: the new data address keeps the old one's alignment up to 256.
  u32 old_a = addr32(data);
  u32 align = 256;
  for (u32 bit = 1; bit <= 128; bit <<= 1)
    if (old_a & bit) { align = bit; break; }
  u32 extra = std::max(kHeader, align);
  if (need > 0xFFFFFFFFu - extra) return nullptr;
  void* p = _vq_malloc(need + extra);
  if (!p) return nullptr;  // the old block stays as it was
  _HeapList* n = header_of(p);
  {
    // The new block may lie in another heap (heap 1's overflow goes to the cache heap).
    _HeapInfo* nh = n->info;
    HeapLock lock(nh);
    u32 pa = addr32(p);
    if (pa % align != 0) {
      _HeapList* m = block_at(GH_ALIGN_UP(pa, align) - kHeader);
      std::memmove(m, n, kHeader);
      m->prev->next = m;
      m->next->prev = m;
      nh->cur = m;
      n = m;
    }
    n->size = need + kHeader;
    n->attr |= b->attr & kAttrFileSize;
    n->pad = std::min(b->pad, need);
    std::memcpy(data_of(n), data, b->size - kHeader);
    gh_mark_written(data_of(n), b->size - kHeader);
  }
  free_block(b);
  return data_of(n);
}

void _vq_free(void* data) {
  if (!data) return;  // as free(): the run-time library passes null
  free_block(header_of(data));
}

void _vq_delay_free(void* data, u32 attr, s32 frames) {
  _HeapList* b = header_of(data);
  HeapLock lock(b->info);
  b->attr |= attr;
  b->delay_frame = FrameCount + static_cast<u32>(frames);
  ++delay_free_count;
}

void vq_alloc_sync() {
  if (delay_free_count == 0) return;
  s32 count = delay_free_count;
  for (s32 i = 0; i < gHeapInfoCount; ++i) {
    count = vq_exec_delay_free(gHeapInfo[i], count);
    if (count == 0) break;
  }
}

s32 vq_exec_delay_free(_HeapInfo* h, s32 count) {
  s32 ring = g_ring_query ? g_ring_query(0) : FsSync(0);
  u32 now = FrameCount;
  HeapLock lock(h);
  _HeapList* end = h->end;
  for (_HeapList* b = head_of(h)->next; b != end && count != 0;) {
    _HeapList* next = b->next;
    u32 attr = b->attr;
    if (attr & (VQ_ATTR_DELAY | VQ_ATTR_DELAY_FILE)) {
      --count;
      bool file_wait = (attr & VQ_ATTR_DELAY_FILE) && ring != 0;
      if (!file_wait && b->delay_frame <= now) {
        --delay_free_count;
        unlink_locked(b);
      }
    }
    b = next;
  }
  return count;
}

s32 vq_get_delay_free_count() { return delay_free_count; }

void vq_alloc_set_ring_query(s32 (*query)(s32)) { g_ring_query = query; }
