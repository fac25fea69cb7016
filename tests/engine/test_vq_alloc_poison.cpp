// The sanitizer build marks freed heap data, so that a read through a stale
// pointer stops the run; other builds skip these tests.
#include <gtest/gtest.h>
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "test_tasks_fixture.h"
#include "test_vq_alloc_fixture.h"
#if GH_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

namespace {

#if GH_SANITIZE
constexpr bool kMarks = true;
bool marked(const void* p) { return __asan_address_is_poisoned(p) != 0; }
#else
constexpr bool kMarks = false;
bool marked(const void*) { return false; }
#endif

// Marking is switched on for the test (whatever GH_POISON_HEAP says) and
// back as it was after it.
struct MarksOn {
  bool was = g_vq_heap_poison;
  MarksOn() { g_vq_heap_poison = true; }
  ~MarksOn() { g_vq_heap_poison = was; }
};

#define GH_NEED_SANITIZER() \
  if (!kMarks) GTEST_SKIP() << "only the sanitizer build marks freed memory"; \
  const MarksOn marks_on_

// Each way a block leaves its heap: its data is marked up to the block's last
// byte, its header is not, and handing the place out again clears the mark.
TEST_F(HeapTest, FreedDataIsMarkedUntilHandedOutAgain) {
  GH_NEED_SANITIZER();
  struct Case {
    const char* name;
    void (*release)(void* p);
  };
  const Case cases[] = {
      {"free", [](void* p) { _vq_free(p); }},
      {"delayed free", [](void* p) {
         _vq_delay_free(p, VQ_ATTR_DELAY, 0);
         EXPECT_FALSE(marked(p)) << "still waiting";
         vq_alloc_sync();
       }},
      {"file delay", [](void* p) {
         _vq_delay_free(p, VQ_ATTR_DELAY_FILE, 0);
         vq_alloc_sync();
       }},
  };
  vq_alloc_set_ring_query([](s32) { return 0; });
  for (const Case& c : cases) {
    gCurHeap = make_heap(4096);
    auto* p = static_cast<char*>(_vq_malloc(100));
    p[0] = 1;
    c.release(p);
    EXPECT_TRUE(marked(p)) << c.name;
    EXPECT_TRUE(marked(p + 127)) << c.name;
    EXPECT_FALSE(marked(p - 32)) << c.name << ": the header stays readable";
    EXPECT_FALSE(vq_is_heap(p)) << c.name;
    auto* q = static_cast<char*>(_vq_malloc(100));
    ASSERT_EQ(q, p) << c.name;
    EXPECT_FALSE(marked(q)) << c.name;
    EXPECT_FALSE(marked(q + 127)) << c.name;
  }
}

TEST_F(HeapTest, AReadOfAFreedBlockIsCaught) {
  GH_NEED_SANITIZER();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gCurHeap = make_heap(4096);
  auto* p = static_cast<volatile char*>(_vq_malloc(64));
  p[10] = 5;
  _vq_free(const_cast<char*>(p));
  EXPECT_DEATH((void)p[10], "use-after-poison");
}

// A shrink keeps the block (empty) and marks the data it cut off.
TEST_F(HeapTest, AShrinkMarksTheCutTail) {
  GH_NEED_SANITIZER();
  gCurHeap = make_heap(4096);
  auto* p = static_cast<char*>(_vq_malloc(100));
  ASSERT_EQ(_vq_realloc(p, 40), p);
  EXPECT_FALSE(marked(p + 63));
  EXPECT_TRUE(marked(p + 64));
  EXPECT_TRUE(marked(p + 127));
  ASSERT_EQ(_vq_realloc(p, 100), p);  // grown again into the gap behind it
  EXPECT_FALSE(marked(p + 127));
}

// Compaction moves a block down into the gap before it: the moved block is
// readable at its new place and what it left behind is gap.
TEST_F(HeapTest, CompactionLeavesItsOldPlaceMarked) {
  GH_NEED_SANITIZER();
  gCurHeap = make_heap(4096);
  void* gone = _vq_malloc(64);
  static void* owner;
  auto* m = static_cast<char*>(vq_mallocg(gCurHeap, 64, &owner));
  char* old_end = m + 64;
  m[63] = 9;
  _vq_free(gone);
  ASSERT_EQ(vq_garbage(gCurHeap, 1), 1);
  auto* moved = static_cast<char*>(owner);
  ASSERT_EQ(moved, static_cast<char*>(gone));
  EXPECT_EQ(moved[63], 9);
  EXPECT_FALSE(marked(moved + 63));
  EXPECT_TRUE(marked(old_end - 1));
}

// Task blocks come from the small heap and go with a delayed free.
TEST_F(TaskSystemTest, ADeletedTaskBlockIsMarked) {
  GH_NEED_SANITIZER();
  _TsSys* t = _TsCreate(&TsCtrlGrp1, [](_TsSys* self) { TsDoneOne(self); }, 0x1800);
  TsGrpExec(&TsCtrlGrp1);
  vq_alloc_sync();
  ASSERT_FALSE(vq_is_heap(t));
  EXPECT_TRUE(marked(reinterpret_cast<char*>(t) + 64));
}

}  // namespace
