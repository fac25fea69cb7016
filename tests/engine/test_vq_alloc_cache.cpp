// Movable blocks, compaction, heap 1's overflow into the cache heap, linear
// heaps, start-up heaps and the allocation hooks.
#include <cstring>
#include "engine/dev_alloc.h"
#include "test_vq_alloc_fixture.h"

namespace {

// Owner variables must lie where a 32-bit field can point at them.
void* g_owner[8];

void fill(void* p, u8 v, u32 n) { std::memset(p, v, n); }
bool all_of(const void* p, u8 v, u32 n) {
  for (u32 i = 0; i < n; ++i)
    if (static_cast<const u8*>(p)[i] != v) return false;
  return true;
}

TEST_F(HeapTest, CompactionMovesMovableBlocksDownAndRewritesOwners) {
  _HeapInfo* h = make_heap(8192);
  gCurHeap = h;
  void* f = _vq_malloc(64);
  vq_mallocg(h, 100, &g_owner[0]);
  void* x = _vq_malloc(64);
  vq_mallocg(nullptr, 200, &g_owner[1]);
  char* y = static_cast<char*>(_vq_malloc(50));
  void* z = _vq_malloc(300);
  vq_mallocg(h, 400, &g_owner[2]);
  EXPECT_EQ(hdr(g_owner[0])->attr, VQ_ATTR_MOVABLE);
  EXPECT_EQ(hdr(g_owner[0])->ref_addr.get(), &g_owner[0]);
  fill(g_owner[0], 1, 100);
  fill(g_owner[1], 2, 200);
  fill(g_owner[2], 3, 400);
  fill(y, 4, 50);
  _vq_free(f);
  _vq_free(x);
  _vq_free(z);
  _HeapList* head = h->end->next;

  EXPECT_EQ(vq_garbage(h, 65535), 3);
  EXPECT_EQ(hdr(g_owner[0]), reinterpret_cast<_HeapList*>(reinterpret_cast<char*>(head) + 32));
  EXPECT_EQ(static_cast<char*>(g_owner[1]), static_cast<char*>(g_owner[0]) + 160);
  EXPECT_EQ(hdr(y)->info.get(), h);  // ordinary blocks stay where they are
  EXPECT_EQ(static_cast<char*>(g_owner[2]), y + hdr(y)->size);
  EXPECT_TRUE(all_of(g_owner[0], 1, 100));
  EXPECT_TRUE(all_of(g_owner[1], 2, 200));
  EXPECT_TRUE(all_of(g_owner[2], 3, 400));
  EXPECT_TRUE(all_of(y, 4, 50));
  EXPECT_EQ(h->cur.get(), head);
  // The links still form one ring in address order.
  s32 n = 0;
  for (_HeapList* b = head->next; b != h->end.get(); b = b->next, ++n) {
    EXPECT_EQ(b->next->prev.get(), b);
    EXPECT_GT(b->next.get(), b);
  }
  EXPECT_EQ(n, 4);
  EXPECT_EQ(vq_garbage(h, 65535), 0);  // packed: nothing moves
}

TEST_F(HeapTest, CompactionStopsAtItsLimitAndNeverWaitsForABusyHeap) {
  _HeapInfo* h = make_heap(4096);
  void* f = _vq_xmalloc(64, 0, h);
  vq_mallocg(h, 64, &g_owner[0]);
  vq_mallocg(h, 64, &g_owner[1]);
  _vq_free(f);
  void* second = g_owner[1];

  OSWaitSemaphore(&heap_sema[h->id]);  // another thread holds the heap
  EXPECT_EQ(vq_garbage(h, 10), 0);
  EXPECT_EQ(vq_heap_get_end_free_size(h), 0u);
  OSSignalSemaphore(&heap_sema[h->id]);

  EXPECT_EQ(vq_garbage(h, 1), 1);
  EXPECT_EQ(g_owner[1], second);
  EXPECT_EQ(vq_garbage(h, 1), 1);
  EXPECT_NE(g_owner[1], second);
}

TEST_F(HeapTest, EndFreeSizeIsTheGapInFrontOfTheEndSentinel) {
  _HeapInfo* h = make_heap(4096);  // 3936 bytes between the sentinels
  EXPECT_EQ(vq_heap_get_end_free_size(h), 3904u);
  void* back = _vq_xmalloc(1000, 1, h);
  EXPECT_EQ(vq_heap_get_end_free_size(h), 0u);  // the block sits right at the end
  _vq_free(back);
  struct { u32 front, usable; } cases[] = {{3840, 32}, {3872, 0}, {3850, 0}};
  for (auto c : cases) {
    void* p = _vq_xmalloc(c.front, 0, h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vq_heap_get_end_free_size(h), c.usable) << c.front;
    _vq_free(p);
  }
}

// Heap 1 full; the cache heap holds cached images as movable blocks.
class OverflowTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    gCurHeap = make_heap(1024);
    gCurHeap->retry_func = vq_cache_retry_alloc;
    gCacheHeap = make_heap(4096);  // 3936 free
    ASSERT_NE(_vq_malloc(800), nullptr);
  }
};

TEST_F(OverflowTest, MainHeapOverflowTakesTheBackOfTheCacheHeapEvictingImages) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(vq_mallocg(gCacheHeap, 1000, &g_owner[i]), nullptr);  // 3 x 1056
  void* p = _vq_malloc(1000);  // 1056 + 32 wanted at the top of the cache heap: 768 there
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(hdr(p)->info.get(), gCacheHeap);
  EXPECT_EQ(hdr(p)->next.get(), gCacheHeap->end.get());
  EXPECT_EQ(g_owner[2], nullptr);  // the image nearest the end went
  EXPECT_NE(g_owner[1], nullptr);
  EXPECT_NE(g_owner[0], nullptr);
  EXPECT_EQ(gCurHeap, gHeapInfo[0]);

  // With room at the top already, nothing is evicted.
  EXPECT_NE(_vq_malloc(100), nullptr);
  EXPECT_NE(g_owner[1], nullptr);
}

TEST_F(OverflowTest, RetryGivesUpAfterOnePassOverTheCacheHeap) {
  vq_mallocg(gCacheHeap, 1000, &g_owner[0]);
  void* pinned = _vq_xmalloc(1000, 0, gCacheHeap);  // not movable: never evicted
  vq_mallocg(gCacheHeap, 1000, &g_owner[1]);
  _vq_delay_free(g_owner[1], VQ_ATTR_DELAY, 5);
  ASSERT_EQ(vq_get_delay_free_count(), 1);
  EXPECT_EQ(_vq_malloc(2500), nullptr);  // 2592 can never fit beside the pinned block
  EXPECT_EQ(g_owner[0], nullptr);
  EXPECT_EQ(g_owner[1], nullptr);
  EXPECT_EQ(vq_get_delay_free_count(), 0);  // an evicted delayed block no longer counts
  EXPECT_EQ(hdr(pinned)->info.get(), gCacheHeap);

  gCacheHeap = nullptr;  // before the file layer has made its heaps
  EXPECT_EQ(_vq_malloc(2000), nullptr);
}

// ---- linear heaps ----

TEST_F(HeapTest, LinearHeapBumpsAndGrowsByChunks) {
  gCurHeap = make_heap(16384);
  _LinearHeap* c = _linear_heap_init(256);
  ASSERT_EQ(g_linear_heap, c);
  EXPECT_EQ(c->top.get(), reinterpret_cast<char*>(c) + 16);
  EXPECT_EQ(c->end.get(), c->top.get() + 256);
  char* a = static_cast<char*>(linear_heap_alloc(nullptr, 4, 100));
  EXPECT_EQ(a, c->top.get());
  char* b = static_cast<char*>(linear_heap_alloc(c, 16, 10));
  EXPECT_EQ(b, a + 112);

  // Larger than the last chunk: a chunk of exactly that size behind it.
  char* big = static_cast<char*>(linear_heap_alloc(nullptr, 4, 1000));
  _LinearHeap* c2 = c->next;
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(big, c2->top.get());
  EXPECT_EQ(c2->end.get() - c2->top.get(), 1000);
  EXPECT_EQ(g_linear_heap, c);
  // Smaller requests are served from the first chunk with room.
  EXPECT_EQ(linear_heap_alloc(nullptr, 4, 8), b + 12);
  // A full last chunk gives its capacity to the next one.
  linear_heap_alloc(nullptr, 4, 200);
  EXPECT_EQ(c2->next->end.get() - c2->next->top.get(), 1000);
}

TEST_F(HeapTest, LinearHeapShrinksAnEmptyLastChunkAndPadsStrictAlignment) {
  gCurHeap = make_heap(16384);
  _LinearHeap* c = _linear_heap_init(256);
  void* p = linear_heap_alloc(nullptr, 4, 1000);
  EXPECT_EQ(hdr(c)->size, 64u);  // header words only
  EXPECT_EQ(c->end.get(), c->top.get());
  EXPECT_EQ(p, c->next->top.get());

  // Chunk data starts 16 bytes past a 32-byte boundary: a 128-aligned
  // request still lies inside its new chunk.
  _LinearHeap* d = _linear_heap_init(64);
  char* q = static_cast<char*>(linear_heap_alloc(d, 128, 64));
  _LinearHeap* owner = d->cur.get() == d->top.get() ? d->next.get() : d;
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(addr(q) % 128, 0u);
  EXPECT_GE(q, owner->top.get());
  EXPECT_LE(q + 64, owner->end.get());
  EXPECT_LE(owner->end.get(), static_cast<char*>(static_cast<void*>(hdr(owner))) + hdr(owner)->size);
}

TEST_F(HeapTest, LinearHeapFixShrinksToTheUsedBytes) {
  gCurHeap = make_heap(16384);
  _LinearHeap* c = _linear_heap_init(1024);
  linear_heap_alloc(nullptr, 4, 100);
  linear_heap_alloc(nullptr, 4, 50);
  EXPECT_EQ(linear_heap_fix(nullptr), 150u);
  EXPECT_EQ(hdr(c)->size, GH_ALIGN_UP(16u + 150u, 32u) + 32);
  // Nothing more is bumped out of the shrunk block.
  void* more = linear_heap_alloc(nullptr, 4, 8);
  EXPECT_EQ(more, c->next->top.get());
}

TEST_F(HeapTest, LinearHeapTermFreesEveryChunkAtOnceOrLater) {
  gCurHeap = make_heap(16384);
  _LinearHeap* c = _linear_heap_init(64);
  linear_heap_alloc(nullptr, 4, 64);
  linear_heap_alloc(nullptr, 4, 64);
  _LinearHeap* c2 = c->next;
  FrameCount = 7;
  linear_heap_term(nullptr, 2);
  EXPECT_EQ(g_linear_heap, nullptr);
  EXPECT_EQ(vq_get_delay_free_count(), 2);
  EXPECT_EQ(hdr(c2)->delay_frame, 9u);
  FrameCount = 9;
  vq_alloc_sync();
  EXPECT_EQ(hdr(c)->info.get(), nullptr);
  EXPECT_EQ(hdr(c2)->info.get(), nullptr);

  _LinearHeap* e = _linear_heap_init(64);
  linear_heap_term(e, 0);
  EXPECT_EQ(hdr(e)->info.get(), nullptr);
  EXPECT_EQ(vq_get_delay_free_count(), 0);
}

// ---- start-up heaps and hooks ----

TEST_F(HeapTest, StartUpHeapsTakeTheWholeArenas) {
  void* lo1 = OSGetMEM1ArenaLo();
  void* hi1 = OSGetMEM1ArenaHi();
  void* hi2 = OSGetMEM2ArenaHi();
  heap_init();
  ASSERT_EQ(gHeapInfoCount, 2);
  EXPECT_EQ(gSmallHeap, gHeapInfo[0]);
  EXPECT_EQ(gCurHeap, gHeapInfo[1]);
  EXPECT_EQ(addr(gSmallHeap), GH_ALIGN_UP(addr(lo1), 64u));
  EXPECT_EQ(gSmallHeap->size, addr(hi1) - addr(gSmallHeap));
  EXPECT_EQ(addr(gCurHeap) % 64, 0u);
  EXPECT_EQ(gCurHeap->retry_func, vq_cache_retry_alloc);
  EXPECT_EQ(gSmallHeap->retry_func, nullptr);
  EXPECT_EQ(OSGetMEM1ArenaLo(), hi1);  // handed out: the arenas are empty
  EXPECT_EQ(OSGetMEM2ArenaLo(), hi2);

  // The file layer's heaps come from the platform allocation entry: the back of the small heap.
  void* r = _OSAlloc(0x700000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(hdr(r)->next.get(), gSmallHeap->end.get());
  gCacheHeap = vq_heap_init(r, 0x700000);
  EXPECT_EQ(gCacheHeap->id, 2);
  EXPECT_EQ(hdr(_vq_malloc(64))->info.get(), gCurHeap);
}

TEST_F(HeapTest, HooksUseTheSmallHeapThenTheCurrentHeap) {
  gSmallHeap = make_heap(1024);
  gCurHeap = make_heap(8192);
  void* a = vq_hook_malloc(100);
  EXPECT_EQ(hdr(a)->info.get(), gSmallHeap);
  EXPECT_EQ(hdr(a)->next.get(), gSmallHeap->end.get());  // from the back
  void* b = vq_hook_malloc(2000);
  EXPECT_EQ(hdr(b)->info.get(), gCurHeap);
  EXPECT_EQ(vq_hook_malloc(std::size_t{1} << 33), nullptr);
  vq_hook_free(a);
  vq_hook_free(b);
  vq_hook_free(nullptr);
  EXPECT_EQ(hdr(a)->info.get(), nullptr);
  EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, 0);
}

}  // namespace
