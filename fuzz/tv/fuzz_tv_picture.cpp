// Fuzzes the TV set's pictures: the input is taken as the common picture
// pack, then as the programme's pack behind a common pack without the
// names, and every picture the episodes ask for is looked up, checked and
// bound through scp_tv_picture_set (the picture layer's bind stands in and
// only counts). ASan catches a read outside the pack or its entry.
#include <cstdint>
#include <cstring>
#include "fuzz/gh_fuzz_image.h"
#include "engine/vq_alloc.h"
#include "engine/vqfa.h"
#include "game/debug_print.h"
#include "menu/ruv_tv.h"
#include "ui/n_easy.h"

namespace {
s32 shown = 0;
constexpr const char* kNames[] = {"tv_common_001", "tv_common_003", "tv_cat_dream_001", "tv_cat_dream_003",
                                  "tv_art_013", ""};
}  // namespace

s32 scp_picture_set2(void*, s32, s32, s32, s32, s32, s32, s32, s32) { return ++shown; }
void scp_picture_off(s32) {}
void gh_trace(const char*, ...) {}
s32 debug_print_addf(const char*, ...) { return 0; }
// The engine's small blocks from one arena, reset for each input.
alignas(32) static u8 g_arena[1 << 16];
static size_t g_used;
void* _vq_small_alloc(u32 size) {
  const size_t n = (size_t(size) + 31) & ~size_t(31);
  if (g_used + n > sizeof g_arena) return nullptr;
  void* p = g_arena + g_used;
  g_used += n;
  return p;
}
void _vq_free(void*) {}
void _vq_delay_free(void*, u32, s32) {}
s32 vq_is_heap(const void*) { return 0; }
void* linear_heap_alloc(_LinearHeap*, u32, u32) { return nullptr; }
void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size) {
  return pack ? vqfa_search(pack, size, name, entry_size) : nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_used = 0;
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  static u8 empty[16];
  for (s32 k = 0; k < 2; ++k) {
    tv_data[0] = k == 0 ? image : empty;
    tv_data_size[0] = k == 0 ? u32(size) : 0;
    tv_data[1] = k == 1 ? image : nullptr;
    tv_data_size[1] = k == 1 ? u32(size) : 0;
    s32 h = 0;
    for (const char* n : kNames) h = scp_tv_picture_set(n, h);
  }
  tv_data[0] = tv_data[1] = nullptr;
  return 0;
}
