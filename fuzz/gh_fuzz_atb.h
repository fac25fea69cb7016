// An attribute map for the fuzz targets that read one: what the units take
// from others, reduced, and the installation of the image given by the
// input's first bytes (a big-endian u32 length, then the image), copied into
// game memory at the start of a 2048-rounded block that ends a mapped bank,
// where ASan or the page end catches a read past the file.
#pragma once
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/asan_interface.h>
#include "base/byte_order.h"
#include "engine/vq_mtx.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "sdk/os_arena.h"
#include "sdk/os_time.h"

s32 debug_print_add(const char*) { return 0; }
s32 debug_print_addf(const char*, ...) { return 0; }
s32 game_rand() { return 0; }
static u32 g_image_size;
static u8* g_next;
u32 vq_block_size(const void*) { return (g_image_size + 2047u) & ~2047u; }
u32 vq_file_size(const void*) { return g_image_size; }
void* _vq_small_alloc(u32 size) {
  if (size > (1u << 20)) return nullptr;
  u8* p = g_next;
  g_next += (size + 31) & ~31u;
  return p;
}
void _vq_free(void*) {}
// The file and clock parts of the small utilities the camera lines come with.
struct _FS_FILE;
_FS_FILE* FsOpen(const char*, int) { return nullptr; }
OSTick OSGetTick() { return 0; }

// The input's image, copied into game memory (null when the input holds
// none), and the bytes behind it.
struct GhFuzzAtbInput {
  u8* image;
  const uint8_t* rest;
  size_t rest_size;
};
inline GhFuzzAtbInput gh_fuzz_atb_image(const uint8_t* data, size_t size) {
  static bool ready = [] {
    OSInitMemory();
    InitMatrixSystem();
    return true;
  }();
  (void)ready;
  if (size < 4 || size > (1u << 20)) return {};
  const u32 len = load_be32(data);
  if (len > size - 4) return {};
  // The image starts a block rounded up to 2048 bytes, as a loaded file
  // does, that ends where MEM1 ends: the rest of the block is poisoned and
  // nothing readable lies behind it.
  auto* end = static_cast<u8*>(OSGetMEM1ArenaHi());
  auto* image = end - ((len + 2047u) & ~2047u);
  static u8* last = end;
  ASAN_UNPOISON_MEMORY_REGION(last, static_cast<size_t>(end - last));
  std::memcpy(image, data + 4, len);
  ASAN_POISON_MEMORY_REGION(image + len, static_cast<size_t>(end - (image + len)));
  last = image;
  g_image_size = len;
  g_next = static_cast<u8*>(OSGetMEM2ArenaLo());
  return {image, data + 4 + len, size - 4 - len};
}
