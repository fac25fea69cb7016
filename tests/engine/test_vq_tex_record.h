// What drawing code records: a display list in game memory, walked by the
// stream reader into a list of state commands with their words. Shared by
// the texture, light and 2D drawing tests.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"
#include "tests/support/fresh_machine.h"

namespace gxrec {

// Bump allocation from 8 MB taken off the low end of the MEM1 arena at a
// test's first call, so that heaps made afterwards (heap_init) do not
// overlap it.
inline u8* game_mem(u32 n) {
  static u8* next = nullptr;
  static u8* end = nullptr;
  static u64 seen = 0;
  if (first_in_test(seen)) {
    next = static_cast<u8*>(OSGetMEM1ArenaLo());
    end = next + (8u << 20);
    OSSetMEM1ArenaLo(end);
  }
  if (next + GH_ALIGN_UP(n, 32u) > end) {
    ADD_FAILURE() << "test pool exhausted";
    std::abort();
  }
  u8* p = next;
  next += GH_ALIGN_UP(n, 32u);
  std::memset(p, 0, n);
  return p;
}
inline u8* game_copy(const std::vector<u8>& bytes) {
  u8* p = game_mem(u32(bytes.size()) + 32);
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

struct Cmd {
  u8 cmd;
  std::vector<u32> w;
};
struct Log : gxs::Visitor {
  std::vector<Cmd> cmds;
  std::vector<u32> draws;  // vertex counts
  void state(u8 cmd, const u32* words, u32 n) override { cmds.push_back({cmd, std::vector<u32>(words, words + n)}); }
  void draw(u8, u32, u32 count, const u8*, u32, const gxs::VtxState&) override { draws.push_back(count); }
  // Commands of one kind, in order.
  std::vector<std::vector<u32>> all(u8 cmd) const {
    std::vector<std::vector<u32>> out;
    for (const Cmd& c : cmds)
      if (c.cmd == cmd) out.push_back(c.w);
    return out;
  }
  // The last command of a kind whose first word is `first` (a stage, a map ...).
  std::vector<u32> last(u8 cmd, u32 first) const {
    std::vector<u32> out;
    for (const Cmd& c : cmds)
      if (c.cmd == cmd && !c.w.empty() && c.w[0] == first) out = c.w;
    return out;
  }
};

// A FIFO to record into when no list is open (nothing runs it).
inline void gx_open() {
  static u8* fifo = nullptr;
  static u64 seen = 0;
  if (first_in_test(seen)) fifo = game_mem(64 * 1024);
  GXInit(fifo, 64 * 1024);
}

// The test's list buffer, taken at its first call.
inline u8* list_buf() {
  static u8* buf = nullptr;
  static u64 seen = 0;
  if (first_in_test(seen)) buf = game_mem(256 * 1024);
  return buf;
}

// Records what f draws into a display list and walks it.
template <class F>
Log record(F&& f) {
  u8* buf = list_buf();
  GXBeginDisplayList(buf, 256 * 1024);
  f();
  const u32 size = GXEndDisplayList();
  Log log;
  gxs::VtxState vs;
  EXPECT_TRUE(gxs::run(buf, size, &log, vs));
  return log;
}

}  // namespace gxrec
