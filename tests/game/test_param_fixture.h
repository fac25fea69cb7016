// Shared set-up of the parameter-database tests: a param.bin image built by
// the writer, copied into game memory and prepared there.
#pragma once
#include <memory>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "game/debug_print.h"
#include "game/p_param.h"
#include "sdk/os_arena.h"
#include "tests/support/fresh_machine.h"
#include "tools/lib/param_writer.h"

namespace param_test {

// A copy of `bytes` in game memory whose last byte sits right before a
// page that cannot be read, so a read past the end stops the test. One image
// can take other contents of up to the size it was made for (`place`): a
// sweep over many cuts of a file maps its pages once.
struct GuardedImage {
  u8* map = nullptr;
  size_t map_size = 0;
  u8* data = nullptr;
  explicit GuardedImage(const std::vector<u8>& bytes) : GuardedImage(bytes.data(), bytes.size()) {}
  GuardedImage(const u8* bytes, size_t n) {
    size_t pages = (rounded(n) + 4095) / 4096 + 1;
    map_size = pages * 4096;
    void* p = mmap(nullptr, map_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    map = static_cast<u8*>(p);
    mprotect(map + map_size - 4096, 4096, PROT_NONE);
    place(bytes, n);
  }
  ~GuardedImage() { munmap(map, map_size); }
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;
  // The first `n` bytes of `bytes` (no more than the image was made for),
  // ending at the guard page.
  void place(const u8* bytes, size_t n) {
    data = map + map_size - 4096 - rounded(n);
    if (data < map) {
      ADD_FAILURE() << n << " bytes do not fit the image";
      data = map + map_size - 4096;
      return;
    }
    if (n) std::memcpy(data, bytes, n);
    std::memset(data + n, 0, rounded(n) - n);
  }
  static size_t rounded(size_t n) { return (n + 3) & ~size_t{3}; }  // rows need 4-byte alignment
};

// While it lives, development lines printed through stdio go nowhere: for a
// sweep that refuses thousands of cut files. The lines still reach the
// developer message list (dev_message), and a sanitizer report and test
// failures are not written through this stream.
struct QuietStderr {
  FILE* saved = stderr;
  QuietStderr() {
    if (FILE* null = std::fopen("/dev/null", "w")) stderr = null;
  }
  ~QuietStderr() {
    if (stderr != saved) std::fclose(stderr);
    stderr = saved;
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
};

inline std::vector<ParamSheetSrc> disc_tables() { return param_parse_dir(param_source_dir()); }

// The pack the writer makes of the disc's tables, built quietly once a
// process: the tables are the source tree's and do not change while tests
// run (the writer's own tests call param_pack_build themselves).
inline const std::vector<u8>& disc_pack() {
  static const std::vector<u8> built = [] {
    QuietStderr quiet;
    return param_pack_build(disc_tables());
  }();
  return built;
}

// While it lives, the disc's sheets are the prepared parameter data (built
// quietly by the writer into a guarded image); forgotten at its end.
struct DiscSheets {
  std::vector<u8> bytes;
  std::unique_ptr<GuardedImage> img;
  DiscSheets() {
    param_data_reset();
    bytes = disc_pack();
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
  }
  ~DiscSheets() { param_data_reset(); }
  DiscSheets(const DiscSheets&) = delete;
  DiscSheets& operator=(const DiscSheets&) = delete;
};

// Forgets every sheet and developer message, and restores the services.
inline void fresh() {
  static u64 seen = 0;
  if (first_in_test(seen)) heap_init();  // text blocks come from the current heap
  param_data_reset();
  param_services = param_services_default;
  err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
}

// True when some developer message contains `text`.
inline bool dev_message(const char* text) {
  for (int i = 0; i < err_print_buf_max; ++i)
    if (std::strstr(err_print_buf[i], text)) return true;
  return false;
}

// Source tables are UTF-8 (narrow literals here are Shift-JIS): tables in
// tests are written as u8 literals.
inline std::vector<ParamSheetSrc> parse(const char8_t* text) {
  return param_parse(reinterpret_cast<const char*>(text), "test");
}
inline std::vector<ParamSheetSrc> parse_ascii(const std::string& text) { return param_parse(text, "test"); }

// Damages a written pack: the stored count of sheet entry `entry` (the
// writer refuses counts that do not fit the sheet).
inline void set_tag_max(std::vector<u8>& pack, u32 entry, s16 count) {
  const u32 loc = u32(pack[4]) | u32(pack[5]) << 8;
  const u8* e = &pack[8 + entry * loc];
  const u32 at = u32(e[0]) | u32(e[1]) << 8 | u32(e[2]) << 16 | u32(e[3]) << 24;
  pack[at + 6] = u8(u16(count) >> 8);  // big-endian, after the 6-byte pass
  pack[at + 7] = u8(count);
}

}  // namespace param_test
