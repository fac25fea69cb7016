// The engine's heaps. A heap is one region: a descriptor, then a circular,
// address-ordered, doubly linked list of blocks, each led by a 32-byte header.
// Free memory is only the gaps between neighbours (no free list): allocation
// is next-fit from a rover (front) or first-fit from the region's end (back),
// and a free is a constant-time unlink. See docs/heaps.md.
#pragma once
#include "base/types.h"
#include "sdk/os_sema.h"

struct _HeapInfo;

// Header of every block; the data starts right after it, 32-byte aligned.
// Addresses are 32-bit fields: every heap lies in game memory.
struct _HeapList {
  ptr32<_HeapList> prev;      // neighbours in address order (circular)
  ptr32<_HeapList> next;
  u32 size;                   // bytes including this header, a multiple of 32
  ptr32<_HeapInfo> info;      // owning heap; null once freed
  u32 attr;                   // VQ_ATTR_* bits, 0 for an ordinary block
  u32 delay_frame;            // FrameCount from which a delayed block may go
  ptr32<void*> ref_addr;      // movable block: the owner's variable holding the data address
  u32 pad;
};
static_assert(sizeof(_HeapList) == 32, "the allocation arithmetic relies on a 32-byte header");

enum : u32 {
  VQ_ATTR_DELAY = 0x20,       // delayed free by frame count
  VQ_ATTR_DELAY_FILE = 0x40,  // delayed free that also waits for an empty file ring
  VQ_ATTR_MOVABLE = 0x80,     // movable block, owner pointer in ref_addr
};

using vq_retry_func = void* (*)(_HeapInfo* heap, u32 need);

// Heap descriptor, at the start of its region; the region address is the heap handle.
struct _HeapInfo {
  u32 size;                   // region size given at creation
  ptr32<_HeapList> cur;       // rover: front allocation starts here
  ptr32<_HeapList> end;       // end sentinel (its next is the head sentinel)
  u32 free_total;             // statistics refreshed by vq_heap_info
  u32 free_max;
  s32 block_num;
  u32 align_size;             // 32
  vq_retry_func retry_func;   // called when a front allocation finds no gap
  s32 id;                     // index in gHeapInfo and heap_sema
  u32 alloc_size;             // unused, 0
};

inline constexpr int VQ_HEAP_MAX = 8;

extern _HeapInfo* gHeapInfo[VQ_HEAP_MAX];
extern s32 gHeapInfoCount;
extern OSSemaphore heap_sema[VQ_HEAP_MAX];  // one lock per heap, indexed by id
extern _HeapInfo* gCurHeap;    // target of _vq_malloc (heap 1)
extern _HeapInfo* gSmallHeap;  // heap 0
extern _HeapInfo* gCacheHeap;  // heap 2: cached file images, overflow of heap 1
extern _HeapInfo* CacheHeap;   // heap 3: the file cache's records
extern _HeapInfo* g_dll_heap;  // heap 4: module images
extern s32 delay_free_count;   // blocks waiting for a delayed free
// The sanitizer build marks freed heap data while this is set: on at
// start-up unless the environment has GH_POISON_HEAP=0 (docs/heaps.md);
// tests may switch it.
extern bool g_vq_heap_poison;

_HeapInfo* vq_heap_init(void* region, u32 size);
_HeapInfo* vq_heap_set_current(_HeapInfo* heap);
void vq_heap_reset_current();
_HeapInfo* vq_heap_info(_HeapInfo* heap);

void* _vq_malloc(u32 size);
void* _vq_mallocb(u32 size);
void* _vq_xmalloc(u32 size, s32 mode, _HeapInfo* heap);
void* _vq_mallocf(u32 size, u8 fill);
void* _vq_small_alloc(u32 size);
void* _vq_realloc(void* data, u32 size);
void _vq_free(void* data);
void _vq_delay_free(void* data, u32 attr, s32 frames);

void vq_alloc_sync();
s32 vq_exec_delay_free(_HeapInfo* heap, s32 count);
s32 vq_get_delay_free_count();

void* vq_mallocg(_HeapInfo* heap, u32 size, void** ref);
s32 vq_garbage(_HeapInfo* heap, s32 num);
u32 vq_heap_get_end_free_size(_HeapInfo* heap);
void* vq_cache_retry_alloc(_HeapInfo* heap, u32 need);
s32 vq_is_heap(const void* p);
// Data bytes of the heap block at p (its size less the header); 0 when p is
// not the data address of a live block of a registered heap.
u32 vq_block_size(const void* p);

// Creates heaps 0 (small heap, MEM1) and 1 (current heap, MEM2) at start-up.
void heap_init();

// Linear (bump) heaps: a chain of chunks, each inside one heap block.
struct _LinearHeap {
  ptr32<char> top;            // first data byte of the chunk
  ptr32<char> cur;            // next free byte
  ptr32<char> end;            // one past the chunk's last byte
  ptr32<_LinearHeap> next;    // next chunk or null
};
static_assert(sizeof(_LinearHeap) == 16, "four-word chunk header");

extern _LinearHeap* g_linear_heap;

_LinearHeap* _linear_heap_init(u32 size);
void* linear_heap_alloc(_LinearHeap* chunk, u32 align, u32 size);
u32 linear_heap_fix(_LinearHeap* chunk);
void linear_heap_term(_LinearHeap* chunk, s32 delay);

// Tests drive the file-ring count the delayed release waits on (null = FsSync).
void vq_alloc_set_ring_query(s32 (*query)(s32 type));
