// The machine set-up the benchmarks share, each step done once per program
// however many benchmarks ask for it: game memory and the heaps; then the
// program lists and the common task groups. The text benchmarks add the
// packets and fonts of bench_font.h on top.
#pragma once
#include <cstring>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_sys.h"
#include "sdk/os_arena.h"

namespace bench_setup {
inline void heaps() {
  static const bool done = (OSInitMemory(), heap_init(), true);
  (void)done;
}
// The heaps, the program lists and the common task groups.
inline void machine() {
  heaps();
  static const bool done = (InitListAll(), InitVqTsCommonGrp(), true);
  (void)done;
}
// A file's bytes copied into a block of the current heap, where the readers
// expect their images.
inline void* heap_copy(const std::vector<u8>& file) {
  void* mem = _vq_malloc(u32(file.size()));
  std::memcpy(mem, file.data(), file.size());
  return mem;
}
// The same with its size noted, as a read file's (the readers that ask for
// a file's size take it from there).
inline void* heap_file(const std::vector<u8>& file) {
  void* mem = heap_copy(file);
  vq_set_file_size(mem, u32(file.size()));
  return mem;
}
}  // namespace bench_setup
