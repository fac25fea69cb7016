// Loading real modules, built by the plug-in build, against this test
// program's own exports, as gamehost loads them against its export list.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "engine/vq_alloc.h"
#include "engine/vq_elf.h"
#include "tests/support/own_exports.h"
#include "tests/support/own_program.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

extern "C" char* gh_rt_strcpy(char*, const char*);

// gamehost carries every runtime forwarder; this program carries them by
// using one (they share one object file).
inline void keep_forwarders() {
  volatile auto keep = &gh_rt_strcpy;
  (void)keep;
}

// Exports of this test program, as mkexp makes them for gamehost, and
// `extra` (in place of the program's own of the same name), in a block of
// heap 1.
inline void install_own_exports(const std::vector<ExpSymbol>& extra = {}) {
  std::vector<ExpSymbol> syms = gh_test::own_symbols();
  std::erase_if(syms, [&](const ExpSymbol& s) {
    return std::any_of(extra.begin(), extra.end(), [&](const ExpSymbol& e) { return e.name == s.name; });
  });
  syms.insert(syms.end(), extra.begin(), extra.end());
  auto list = exp_build(syms);
  void* block = _vq_malloc(static_cast<u32>(list.size()));
  std::memcpy(block, list.data(), list.size());
  ASSERT_TRUE(elf_set_exp_symbol(block, static_cast<u32>(list.size())));
}

// Links the module file `name` in a block of heap 1 and returns what its entry gives.
template <class Entry>
const Entry* load_module(const char* name) {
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
