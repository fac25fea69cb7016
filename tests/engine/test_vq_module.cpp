// Real modules built by the plug-in build, linked against this test
// program's own exports and entered.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_elf.h"
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "tests/support/modules/modheap.h"
#include "tests/support/modules/modtest.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

extern "C" char* gh_rt_strcpy(char*, const char*);

namespace {
// Exports of this test program, as mkexp makes them for gamehost.
void install_own_exports() {
  auto list = exp_build(exp_symbols_of(elf_read_file(read_whole_file("/proc/self/exe"))));
  void* block = _vq_malloc(static_cast<u32>(list.size()));
  std::memcpy(block, list.data(), list.size());
  ASSERT_TRUE(elf_set_exp_symbol(block, static_cast<u32>(list.size())));
}

// Links the module file `name` in a block of heap 1 and returns what its entry gives.
template <class Entry = ModTestEntry>
const Entry* load(const char* name) {
  auto file = read_whole_file(std::string(GH_DISC_DIR) + "/dll/" + name);
  u32 need = 0;
  EXPECT_TRUE(elf_get_size(file.data(), static_cast<u32>(file.size()), nullptr, &need));
  u32 cap = std::max<u32>(static_cast<u32>(file.size()), need);
  void* image = _vq_malloc(cap);
  std::memcpy(image, file.data(), file.size());
  ElfLinkReport r{};
  void* text = elf_link(image, static_cast<u32>(file.size()), cap, &r);
  EXPECT_EQ(r.errors, 0) << (r.missing_count ? r.missing[0] : "");
  if (!text) return nullptr;
  return reinterpret_cast<const Entry* (*)()>(text)();
}
// gamehost carries every runtime forwarder; this program carries them by
// using one (they share one object file).
void keep_forwarders() {
  volatile auto keep = &gh_rt_strcpy;
  (void)keep;
}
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
