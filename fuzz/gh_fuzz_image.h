// Shared by the fuzz targets that prepare a file image in place: the input
// is copied into game memory at the start of a block rounded up to 2048
// bytes (as the file layer loads a file) that ends where MEM1 ends, and the
// bytes between the image's end and the block's end are poisoned, so that
// ASan or the page end catches any read past the file, inside the block or
// beyond it.
#pragma once
#include <cstdint>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include "base/types.h"
#include "sdk/os_arena.h"
#define GH_FUZZ_IMAGE_PLACED 1

// Null when the input is too large to place.
inline u8* gh_fuzz_place_image(const uint8_t* data, size_t size) {
  static bool ready = [] {
    OSInitMemory();
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return nullptr;
  auto* end = static_cast<u8*>(OSGetMEM1ArenaHi());
  auto* image = end - ((size + 2047) & ~size_t{2047});
  static u8* last = end;
  ASAN_UNPOISON_MEMORY_REGION(last, static_cast<size_t>(end - last));
  std::memcpy(image, data, size);
  ASAN_POISON_MEMORY_REGION(image + size, static_cast<size_t>(end - (image + size)));
  last = image;
  return image;
}
