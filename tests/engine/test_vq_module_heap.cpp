// A real module allocating through malloc, calloc, realloc, free and every
// form of operator new and delete it compiles to: each reaches the engine
// heaps through the export list, the way the platform allocation entry does.
#include "engine/dev_alloc.h"
#include "tests/engine/test_vq_module_fixture.h"
#include "tests/support/modules/modheap.h"

namespace {
constexpr std::size_t kTooBig = 512u << 20;  // more than both arenas together

class ModuleHeap : public testing::Test {
 protected:
  void SetUp() override {
    keep_forwarders();
    heap_init();
    install_own_exports();
    m = load_module<ModHeapEntry>("modtest_heap.dll");
    ASSERT_NE(m, nullptr);
    // Where the platform allocation entry puts a block of up to 32 bytes.
    void* p = _OSAlloc(32);
    small_slot = p;
    _vq_free(p);
    small_free = free_total(gSmallHeap);
    cur_free = free_total(gCurHeap);
  }

  static u32 free_total(_HeapInfo* h) { return vq_heap_info(h)->free_total; }
  static _HeapInfo* owner(const void* p) {
    return reinterpret_cast<const _HeapList*>(static_cast<const char*>(p) - 32)->info.get();
  }
  void expect_all_returned() const {
    EXPECT_EQ(free_total(gSmallHeap), small_free);
    EXPECT_EQ(free_total(gCurHeap), cur_free);
  }

  const ModHeapEntry* m = nullptr;
  void* small_slot = nullptr;
  u32 small_free = 0, cur_free = 0;
};

TEST_F(ModuleHeap, EveryFormTakesTheSmallHeapsBackAndGivesItBack) {
  // Each form asks for at most 32 bytes (the array forms with their cookie),
  // so each lands where _OSAlloc (32) does.
  struct Case {
    const char* form;
    void* (*alloc)(const ModHeapEntry*);
    void (*release)(const ModHeapEntry*, void*);
    int offset;  // of the object behind the block's start (an array cookie)
  };
  const Case cases[] = {
      {"malloc / free", [](const ModHeapEntry* e) { return e->c_malloc(24); },
       [](const ModHeapEntry* e, void* p) { e->c_free(p); }, 0},
      {"calloc / free", [](const ModHeapEntry* e) { return e->c_calloc(4, 8); },
       [](const ModHeapEntry* e, void* p) { e->c_free(p); }, 0},
      {"realloc (null) / free", [](const ModHeapEntry* e) { return e->c_realloc(nullptr, 32); },
       [](const ModHeapEntry* e, void* p) { e->c_free(p); }, 0},
      {"new / sized delete", [](const ModHeapEntry* e) -> void* { return e->new_cell(1); },
       [](const ModHeapEntry* e, void* p) { e->delete_cell(static_cast<ModHeapCell*>(p)); }, 0},
      {"new / plain delete", [](const ModHeapEntry* e) -> void* { return e->new_cell(2); },
       [](const ModHeapEntry* e, void* p) { e->delete_plain(static_cast<ModHeapCell*>(p)); }, 0},
      {"new[] / delete[]", [](const ModHeapEntry* e) -> void* { return e->new_ints(8); },
       [](const ModHeapEntry* e, void* p) { e->delete_ints(static_cast<int*>(p)); }, 0},
      {"new[] with cookie / sized delete[]", [](const ModHeapEntry* e) -> void* { return e->new_counted(4); },
       [](const ModHeapEntry* e, void* p) { e->delete_counted(p); }, 8},
      {"nothrow new / nothrow delete", [](const ModHeapEntry* e) -> void* { return e->new_cell_nothrow(3); },
       [](const ModHeapEntry* e, void* p) { e->delete_nothrow(static_cast<ModHeapCell*>(p)); }, 0},
      {"nothrow new[] / nothrow delete[]", [](const ModHeapEntry* e) -> void* { return e->new_chars_nothrow(32); },
       [](const ModHeapEntry* e, void* p) { e->delete_array_nothrow(static_cast<char*>(p)); }, 0},
    };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    void* p = c.alloc(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<char*>(p) - static_cast<char*>(small_slot), c.offset);
    EXPECT_EQ(owner(static_cast<char*>(p) - c.offset), gSmallHeap);
    c.release(m, p);
    expect_all_returned();
  }
}

TEST_F(ModuleHeap, ArrayDeleteRunsEachDestructor) {
  void* p = m->new_counted(4);
  EXPECT_EQ(m->destroyed(), 0);
  m->delete_counted(p);
  EXPECT_EQ(m->destroyed(), 4);
  expect_all_returned();
}

TEST_F(ModuleHeap, CallocZeroesWhatTheBlocksLastOwnerLeft) {
  void* dirty = m->c_malloc(32);
  std::memset(dirty, 0xAB, 32);
  m->c_free(dirty);
  auto* p = static_cast<unsigned char*>(m->c_calloc(8, 4));
  ASSERT_EQ(p, dirty);  // the same place, as the dirt shows
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0) << i;
  m->c_free(p);
  expect_all_returned();
}

TEST_F(ModuleHeap, ReallocKeepsTheContents) {
  auto* p = static_cast<unsigned char*>(m->c_malloc(64));
  for (int i = 0; i < 64; ++i) p[i] = static_cast<unsigned char>(i * 7);
  // The block lies at the small heap's very end: growing moves it (into the
  // current heap, as the engine's resize does).
  auto* q = static_cast<unsigned char*>(m->c_realloc(p, 4096));
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  EXPECT_EQ(owner(q), gCurHeap);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
  // Shrinking stays in place.
  EXPECT_EQ(m->c_realloc(q, 16), q);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
  EXPECT_EQ(m->c_realloc(q, 0), q);  // a block of no bytes, still to be freed
  m->c_free(q);
  expect_all_returned();
}

TEST_F(ModuleHeap, FailedAllocationsGiveNullAndTakeNothing) {
  EXPECT_EQ(m->c_malloc(kTooBig), nullptr);
  EXPECT_EQ(m->c_calloc(kTooBig, 1), nullptr);
  EXPECT_EQ(m->c_calloc(std::size_t{1} << 16, std::size_t{1} << 16), nullptr);  // 4 GB: beyond 32 bits
  EXPECT_EQ(m->c_calloc(SIZE_MAX / 2, 4), nullptr);                             // the product wraps
  EXPECT_EQ(m->new_chars_nothrow(kTooBig), nullptr);
  EXPECT_EQ(m->new_huge_nothrow(), nullptr);
  expect_all_returned();
  // A realloc that finds no block leaves the old one as it was.
  auto* p = static_cast<unsigned char*>(m->c_malloc(32));
  std::memset(p, 0x5A, 32);
  EXPECT_EQ(m->c_realloc(p, kTooBig), nullptr);
  EXPECT_EQ(m->c_realloc(p, std::size_t{1} << 32), nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0x5A) << i;
  EXPECT_EQ(owner(p), gSmallHeap);
  m->c_free(p);
  expect_all_returned();
}

TEST_F(ModuleHeap, NewWithoutRoomStopsTheProgram) {
  // The module is built without exceptions and uses what new returns
  // unchecked: a null would be written through.
  EXPECT_EXIT(m->new_huge(), testing::ExitedWithCode(70), "operator new: no room for 536870912 bytes");
}
}  // namespace
