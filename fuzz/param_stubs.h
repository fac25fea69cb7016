// What the parameter database takes from other units, for the fuzz targets
// that load sheets: answers that depend only on their argument, and a bump
// allocator in MEM2 (the database keeps block addresses in 32-bit fields),
// reset by each input through fuzz_param_alloc_reset.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "game/p_param.h"
#include "sdk/os_arena.h"
#include "tools/lib/param_writer.h"

void* message_data;
void gh_trace(const char*, ...) {}
void gh_dev_line(const char*, ...) {}
void debug_print_add(const char*) {}
void debug_print_addf(const char*, ...) {}
static u8* g_next;
inline void fuzz_param_alloc_reset() { g_next = static_cast<u8*>(OSGetMEM2ArenaLo()); }
// The sheets the sheet writer makes of `text`, prepared at the start of
// arena 1 as the game prepares its parameter pack (arena 2's bump
// allocator reset).
inline void fuzz_sheets_prepare(const std::string& text) {
  std::vector<u8> pack = param_pack_build(param_parse(text, "fuzz"));
  auto* image = static_cast<u8*>(OSGetMEM1ArenaLo());
  std::memcpy(image, pack.data(), pack.size());
  fuzz_param_alloc_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
}
// The sheets of `text` as a file image placed at the end of MEM1 (reads
// past it caught) and prepared; false when the writer refuses the text or
// the image is too large. Include fuzz/gh_fuzz_image.h first.
#ifdef GH_FUZZ_IMAGE_PLACED
inline bool fuzz_sheets_place(const std::string& text) {
  std::vector<u8> pack;
  try {
    pack = param_pack_build(param_parse(text, "fuzz"));
  } catch (const std::exception&) {
    return false;  // the writer refuses what breaks the format's rules
  }
  u8* image = gh_fuzz_place_image(pack.data(), pack.size());
  if (!image) return false;
  fuzz_param_alloc_reset();
  param_data_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
  return true;
}
#endif
void* _vq_malloc(u32 size) {
  u8* p = g_next;
  g_next += (size + 31) & ~31u;
  return p;
}
namespace fuzz_param_stub {
inline s32 sound_id(u32 crc) { return crc % 7 == 0 ? -1 : static_cast<s32>(crc & 0xff); }
inline s32 motion_number(const char* name) { return name[0] == 'i' ? 0 : -1; }
inline s32 file_exists(const char* path) { return path[0] == 'c'; }
inline const u8* msg_get(s32) { return nullptr; }
inline void msg_decode(const u8*, char16_t* dst, u32 n) { if (n) dst[0] = 0; }
inline s32 msg_prepare(void*, u64) { return 0; }
inline void free_file(void*) {}
inline void sjis_to_utf16(char16_t* dst, u32 n, const char* src) {
  u32 i = 0;
  for (; i + 1 < n && src[i]; ++i) dst[i] = static_cast<u8>(src[i]);
  if (n) dst[i] = 0;
}
inline void party_refresh() {}
}  // namespace fuzz_param_stub
ParamServices param_services = {nullptr, fuzz_param_stub::sound_id, fuzz_param_stub::motion_number,
                                fuzz_param_stub::file_exists, fuzz_param_stub::msg_get,
                                fuzz_param_stub::msg_decode, fuzz_param_stub::msg_prepare,
                                fuzz_param_stub::free_file, fuzz_param_stub::sjis_to_utf16,
                                fuzz_param_stub::party_refresh};
