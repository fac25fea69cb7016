// Heap core: layout, front/back allocation, free, resize, delayed free.
#include <sys/mman.h>
#include <cstring>
#include "test_vq_alloc_fixture.h"

namespace {

TEST_F(HeapTest, NewHeapLayoutAndRegistration) {
  _HeapInfo* h = make_heap(4096);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(gHeapInfoCount, 1);
  EXPECT_EQ(h->id, 0);
  EXPECT_EQ(h->align_size, 32u);
  EXPECT_EQ(h->retry_func, nullptr);
  _HeapList* end = h->end;
  _HeapList* head = end->next;
  EXPECT_EQ(addr(head), addr(h) + 64);
  EXPECT_EQ(head->next.get(), end);
  EXPECT_EQ(end->prev.get(), head);
  EXPECT_EQ(addr(end), GH_ALIGN_DOWN(addr(head) + 4096 - 97, 32u));
  EXPECT_LE(addr(end) + 32, addr(h) + 4096);
  // Statistics are filled at creation: all between the sentinels is free.
  EXPECT_EQ(h->free_total, addr(end) - addr(head) - 32);
  EXPECT_EQ(h->free_max, h->free_total);
  EXPECT_EQ(h->block_num, 0);

  // Rebuilding a registered region does not register it again.
  h->retry_func = vq_cache_retry_alloc;
  EXPECT_EQ(vq_heap_init(h, 4096), h);
  EXPECT_EQ(gHeapInfoCount, 1);
  EXPECT_EQ(h->retry_func, nullptr);
}

TEST_F(HeapTest, HeapTableHoldsEightHeaps) {
  for (int i = 0; i < VQ_HEAP_MAX; ++i) EXPECT_EQ(make_heap(1024)->id, i);
  EXPECT_EQ(make_heap(1024), nullptr);
  EXPECT_EQ(gHeapInfoCount, VQ_HEAP_MAX);
}

// A region too small for the descriptor and the two sentinels is refused,
// nothing written and nothing registered. In a 64-byte aligned region the
// head sentinel is at +64; from 129 bytes the end sentinel fits behind it.
TEST_F(HeapTest, TooSmallRegionIsRefusedWithNothingWritten) {
  struct Case {
    u32 size;
    bool made;
    int blocks;  // 1-byte front allocations that fit
  };
  const Case cases[] = {{0, false, 0},  {1, false, 0},  {96, false, 0},  {128, false, 0}, {129, true, 0},
                        {160, true, 0}, {192, true, 0}, {193, true, 1}, {256, true, 1}};
  constexpr u32 kGuard = 512;
  u8* place = static_cast<u8*>(OSGetMEM2ArenaLo());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    gHeapInfoCount = 0;
    std::memset(place, 0xA5, 2 * kGuard + 512);
    u8* region = place + kGuard;
    _HeapInfo* h = vq_heap_init(region, c.size);
    for (u32 i = 0; i < 2 * kGuard + 512; ++i) {
      const bool inside = c.made && i >= kGuard && i < kGuard + c.size;
      if (!inside) {
        ASSERT_EQ(place[i], 0xA5) << "byte at region " << (s64(i) - s64(kGuard));
      }
    }
    if (!c.made) {
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(gHeapInfoCount, 0);
      continue;
    }
    ASSERT_EQ(h, reinterpret_cast<_HeapInfo*>(region));
    EXPECT_EQ(gHeapInfoCount, 1);
    int blocks = 0;
    while (blocks < 4 && _vq_xmalloc(1, 0, h)) ++blocks;
    EXPECT_EQ(blocks, c.blocks);
  }
}

TEST(HeapStart, NoHeapOverAnEmptyArenaStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OSSetMEM1ArenaLo(OSGetMEM1ArenaHi());
        heap_init();
      },
      ::testing::ExitedWithCode(70), "heap_init: no heap over the MEM1 arena");
  EXPECT_EXIT(
      {
        OSSetMEM2ArenaLo(static_cast<u8*>(OSGetMEM2ArenaHi()) - 64);
        heap_init();
      },
      ::testing::ExitedWithCode(70), "heap_init: no heap over the MEM2 arena");
}

TEST_F(HeapTest, BlockSizeIsDataRoundedTo32PlusHeader) {
  gCurHeap = make_heap(4096);
  struct { u32 size, taken; } cases[] = {{0, 32}, {1, 64}, {32, 64}, {33, 96}, {100, 160}};
  for (auto c : cases) {
    u32 before = free_total(gCurHeap);
    void* p = _vq_malloc(c.size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(addr(p) % 32, 0u);
    EXPECT_EQ(before - free_total(gCurHeap), c.taken) << "size " << c.size;
    EXPECT_EQ(hdr(p)->size, c.taken);
  }
  // Sizes whose rounding would wrap are refused, not turned into tiny blocks.
  EXPECT_EQ(_vq_malloc(0xFFFFFFF0u), nullptr);
  EXPECT_EQ(_vq_malloc(0xFFFFFFFFu), nullptr);
}

TEST_F(HeapTest, FrontAllocationsAreAdjacentAndAFreedPlaceIsReused) {
  gCurHeap = make_heap(4096);
  char* a = static_cast<char*>(_vq_malloc(100));
  char* b = static_cast<char*>(_vq_malloc(100));
  EXPECT_EQ(b, a + 160);
  EXPECT_EQ(gCurHeap->cur.get(), hdr(b));
  _vq_free(a);
  EXPECT_EQ(hdr(a)->info.get(), nullptr);
  EXPECT_EQ(_vq_malloc(100), a);
  _vq_free(nullptr);  // as free(): nothing happens
  EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, 2);
}

TEST_F(HeapTest, RoverWrapsAroundAndFullHeapFailsWithoutRetry) {
  gCurHeap = make_heap(1024);  // 864 bytes between the sentinels
  void* a = _vq_malloc(400);   // 448
  void* b = _vq_malloc(300);   // 352
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(_vq_malloc(100), nullptr);  // 64 left
  _vq_free(a);
  gCurHeap->cur = hdr(b);  // the search starts behind b and wraps to the front gap
  EXPECT_EQ(_vq_malloc(400), a);
}

TEST_F(HeapTest, BackAllocationTakesTheTopAndLeavesTheRover) {
  gCurHeap = make_heap(4096);
  void* f = _vq_malloc(64);
  _HeapList* rover = gCurHeap->cur;
  char* b1 = static_cast<char*>(_vq_mallocb(64));
  char* b2 = static_cast<char*>(_vq_mallocb(64));
  EXPECT_EQ(addr(b1) - 32 + 96, addr(gCurHeap->end.get()));
  EXPECT_EQ(b2, b1 - 96);
  EXPECT_EQ(gCurHeap->cur.get(), rover);
  EXPECT_GT(b2, f);
  // No retry for back allocation, even when the heap has a retry function.
  gCurHeap->retry_func = [](_HeapInfo*, u32) -> void* { ADD_FAILURE() << "retry called"; return nullptr; };
  EXPECT_EQ(_vq_mallocb(8192), nullptr);
}

TEST_F(HeapTest, XmallocSwitchesTheHeapForOneCall) {
  _HeapInfo* h1 = make_heap(4096);
  _HeapInfo* h2 = make_heap(4096);
  gCurHeap = h1;
  void* p = _vq_xmalloc(10, 1, h2);
  EXPECT_EQ(hdr(p)->info.get(), h2);
  EXPECT_EQ(hdr(p)->next.get(), h2->end.get());
  EXPECT_EQ(gCurHeap, h1);
  EXPECT_EQ(hdr(_vq_xmalloc(10, 0, nullptr))->info.get(), h1);
  EXPECT_EQ(vq_heap_set_current(h2), h1);
  EXPECT_EQ(gCurHeap, h2);

  auto* f = static_cast<u8*>(_vq_mallocf(40, 0xA5));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(f[i], 0xA5);

  // The small heap first, then the current heap.
  gSmallHeap = make_heap(1024);
  gCurHeap = h1;
  EXPECT_EQ(hdr(_vq_small_alloc(100))->info.get(), gSmallHeap);
  EXPECT_EQ(hdr(_vq_small_alloc(900))->info.get(), h1);
}

TEST_F(HeapTest, ResetCurrentSendsBothRoversToTheHead) {
  gCurHeap = make_heap(4096);
  gSmallHeap = make_heap(4096);
  void* a = _vq_malloc(64);
  _vq_malloc(64);
  void* s = _vq_small_alloc(64);
  _vq_small_alloc(64);
  _vq_free(a);
  _vq_malloc(64);  // takes a's place; the rover sits there
  vq_heap_reset_current();
  EXPECT_EQ(gCurHeap->cur.get(), gCurHeap->end->next.get());
  EXPECT_EQ(gSmallHeap->cur.get(), gSmallHeap->end->next.get());
  _vq_free(s);
  vq_heap_reset_current();
  EXPECT_EQ(_vq_xmalloc(64, 0, gSmallHeap), s);
}

TEST_F(HeapTest, IsHeapRecognisesOnlyLiveBlocksOfRegisteredHeaps) {
  gCurHeap = make_heap(4096);
  char* p = static_cast<char*>(_vq_malloc(256));
  EXPECT_EQ(vq_is_heap(p), 1);
  EXPECT_EQ(vq_is_heap(p + 64), 0);  // data inside a block (a file image's entry)
  EXPECT_EQ(vq_is_heap(p + 1), 0);
  EXPECT_EQ(vq_is_heap(nullptr), 0);
  static int not_game_memory[64];
  EXPECT_EQ(vq_is_heap(&not_game_memory[16]), 0);
  _vq_free(p);
  EXPECT_EQ(vq_is_heap(p), 0);
}

// Data on a thread's stack may lie right behind a stack guard page: the
// header in front of it must not be read there.
TEST_F(HeapTest, IsHeapDoesNotReadAGuardPage) {
  gCurHeap = make_heap(4096);
  auto* page = static_cast<char*>(OSGetStackRegionLo()) + (64u << 10);
  ASSERT_EQ(mprotect(page, 4096, PROT_NONE), 0);
  const s32 first = vq_is_heap(page + 32);   // header at the guard page's start
  const s32 last = vq_is_heap(page + 4096);  // header in its last 32 bytes
  ASSERT_EQ(mprotect(page, 4096, PROT_READ | PROT_WRITE), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  // A block of a registered heap is still recognised.
  EXPECT_EQ(vq_is_heap(_vq_malloc(64)), 1);
}

TEST_F(HeapTest, StatisticsCountBlocksAndGaps) {
  gCurHeap = make_heap(4096);
  u32 all = free_total(gCurHeap);
  void* a = _vq_malloc(64);  // 96
  void* b = _vq_malloc(128);  // 160
  _vq_malloc(32);             // 64
  _vq_free(a);
  _vq_free(b);
  _HeapInfo* h = vq_heap_info(nullptr);
  EXPECT_EQ(h->block_num, 1);
  EXPECT_EQ(h->free_total, all - 64);
  EXPECT_EQ(h->free_max, all - 64 - 256);
}

// ---- resize ----

TEST_F(HeapTest, ShrinkAndGrowIntoTheFollowingGapNeverMove) {
  gCurHeap = make_heap(4096);
  char* a = static_cast<char*>(_vq_malloc(512));
  char* b = static_cast<char*>(_vq_malloc(64));
  EXPECT_EQ(_vq_realloc(a, 100), a);
  EXPECT_EQ(hdr(a)->size, 160u);
  EXPECT_EQ(gCurHeap->cur.get(), hdr(a));
  EXPECT_EQ(_vq_realloc(a, 512), a);  // the gap left behind suffices
  EXPECT_EQ(hdr(a)->size, 544u);
  EXPECT_EQ(_vq_realloc(b, 2000), b);  // last block: the gap up to the end sentinel
  EXPECT_EQ(hdr(b)->size, 2048u);
}

TEST_F(HeapTest, GrowingMovesAndKeepsAlignmentUpTo256) {
  for (u32 align : {32u, 64u, 128u, 256u, 512u}) {
    SCOPED_TRACE(align);
    SetUp();
    gCurHeap = make_heap(16384);
    // Place a block whose data address has exactly this alignment (256 at most).
    char* p;
    for (u32 i = 0;; ++i) {
      p = static_cast<char*>(_vq_malloc(0));
      if (addr(p) % align == 0 && (align >= 256 || addr(p) % (2 * align) != 0)) break;
      ASSERT_LT(i, 64u);
    }
    _vq_realloc(p, 64);  // in place: grows into the end gap
    std::memset(p, 0x5C, 64);
    _vq_malloc(32);  // a neighbour stops further growth in place
    char* q = static_cast<char*>(_vq_realloc(p, 1000));
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q, p);
    EXPECT_EQ(addr(q) % std::min(align, 256u), 0u);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(static_cast<u8>(q[i]), 0x5C);
    EXPECT_EQ(hdr(q)->size, GH_ALIGN_UP(1000u, 32u) + 64);
    EXPECT_EQ(hdr(q)->prev->next.get(), hdr(q));
    EXPECT_EQ(hdr(q)->next->prev.get(), hdr(q));
    EXPECT_EQ(hdr(p)->info.get(), nullptr);  // the old block is freed
    EXPECT_EQ(vq_is_heap(q), 1);
  }
}

TEST_F(HeapTest, FailedGrowReturnsNullAndKeepsTheOldBlock) {
  gCurHeap = make_heap(1024);
  char* p = static_cast<char*>(_vq_malloc(64));
  std::memset(p, 7, 64);
  _vq_malloc(32);
  EXPECT_EQ(_vq_realloc(p, 4000), nullptr);
  EXPECT_EQ(hdr(p)->info.get(), gCurHeap);
  EXPECT_EQ(hdr(p)->size, 96u);
  EXPECT_EQ(p[63], 7);
  EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, 2);
}

// ---- delayed free ----

s32 g_ring = 0;
s32 ring_query(s32 type) { return type == 0 ? g_ring : 0; }

TEST_F(HeapTest, DelayedFreeReleasesAtTheFrameItWasGiven) {
  gCurHeap = make_heap(4096);
  FrameCount = 10;
  void* later = _vq_malloc(64);
  void* now = _vq_malloc(64);
  void* kept = _vq_malloc(64);
  _vq_delay_free(later, VQ_ATTR_DELAY, 2);
  _vq_delay_free(now, VQ_ATTR_DELAY, 0);
  EXPECT_EQ(hdr(later)->delay_frame, 12u);
  EXPECT_EQ(vq_get_delay_free_count(), 2);
  vq_alloc_sync();  // end of frame 10
  EXPECT_EQ(hdr(now)->info.get(), nullptr);
  EXPECT_EQ(hdr(later)->info.get(), gCurHeap);
  FrameCount = 11;
  vq_alloc_sync();
  EXPECT_EQ(hdr(later)->info.get(), gCurHeap);
  FrameCount = 12;
  vq_alloc_sync();
  EXPECT_EQ(hdr(later)->info.get(), nullptr);
  EXPECT_EQ(vq_get_delay_free_count(), 0);
  EXPECT_EQ(hdr(kept)->info.get(), gCurHeap);
}

TEST_F(HeapTest, FileDelayWaitsForAnEmptyRing) {
  vq_alloc_set_ring_query(ring_query);
  gCurHeap = make_heap(4096);
  void* p = _vq_malloc(64);
  _vq_delay_free(p, VQ_ATTR_DELAY_FILE, 8);
  g_ring = 3;
  FrameCount = 100;
  vq_alloc_sync();
  EXPECT_EQ(hdr(p)->info.get(), gCurHeap);
  EXPECT_EQ(vq_get_delay_free_count(), 1);
  g_ring = 0;
  vq_alloc_sync();
  EXPECT_EQ(hdr(p)->info.get(), nullptr);
  EXPECT_EQ(vq_get_delay_free_count(), 0);
}

TEST_F(HeapTest, SyncReleasesInEveryHeapAndAnImmediateFreeCountsDown) {
  _HeapInfo* h1 = make_heap(4096);
  _HeapInfo* h2 = make_heap(4096);
  void* a = _vq_xmalloc(64, 0, h1);
  void* b = _vq_xmalloc(64, 0, h2);
  void* c = _vq_xmalloc(64, 0, h2);
  _vq_delay_free(a, VQ_ATTR_DELAY, 5);
  _vq_delay_free(b, VQ_ATTR_DELAY, 0);
  _vq_delay_free(c, VQ_ATTR_DELAY, 5);
  _vq_free(c);  // freed early: no longer pending
  EXPECT_EQ(vq_get_delay_free_count(), 2);
  vq_alloc_sync();
  EXPECT_EQ(hdr(b)->info.get(), nullptr);
  EXPECT_EQ(hdr(a)->info.get(), h1);
  // One heap's share: visits no more delayed blocks than it is given.
  FrameCount = 5;
  EXPECT_EQ(vq_exec_delay_free(h2, 1), 1);
  EXPECT_EQ(vq_exec_delay_free(h1, 1), 0);
  EXPECT_EQ(hdr(a)->info.get(), nullptr);
}

}  // namespace
