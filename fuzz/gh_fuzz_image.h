// Shared by the fuzz targets that prepare a file image in place: the input
// is copied into game memory so that it ends where MEM1 ends, and the few
// bytes between the 32-byte aligned image's end and the bank's end are
// poisoned, so that ASan or the page end catches any read past the image.
#pragma once
#include <cstdint>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include "base/types.h"
#include "sdk/os_arena.h"

// Null when the input is too large to place.
inline u8* gh_fuzz_place_image(const uint8_t* data, size_t size) {
  static bool ready = [] {
    OSInitMemory();
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return nullptr;
  auto* end = static_cast<u8*>(OSGetMEM1ArenaHi());
  auto* image = reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(end - size) & ~std::uintptr_t{31});
  static u8* last = end;
  ASAN_UNPOISON_MEMORY_REGION(last, static_cast<size_t>(end - last));
  std::memcpy(image, data, size);
  ASAN_POISON_MEMORY_REGION(image + size, static_cast<size_t>(end - (image + size)));
  last = image;
  return image;
}
