// Real modules built by the plug-in build, linked against this test
// program's own exports and entered.
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "tests/engine/test_vq_module_fixture.h"
#include "tests/support/modules/modtest.h"

namespace {
const ModTestEntry* load(const char* name) { return load_module<ModTestEntry>(name); }
}  // namespace

TEST(Module, LinksCallsEngineAndKeepsItsOwnState) {
  keep_forwarders();
  heap_init();
  install_own_exports();
  const ModTestEntry* a = load("modtest_a.dll");
  const ModTestEntry* b = load("modtest_b.dll");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->count(2), 42);
  EXPECT_EQ(a->count(1), 43);
  EXPECT_EQ(b->count(1), 8);  // each module has its own data
  EXPECT_EQ(a->hash("abc"), 0xE925D7BCu);
  GameFlag = 0x1234;
  EXPECT_EQ(b->read_flag(), 0x1234);
  void* p = a->alloc(100);
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(vq_is_heap(p));
}
