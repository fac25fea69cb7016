// Fuzzes the name label's text and place: the input's first 64 bytes are
// the name and second name fields, each in a heap block of exactly its 32
// bytes (ASan sees any read past the field), the rest the cursor's screen
// x, its scale and the aimer's x. The copies must stay within the field,
// be terminated, never end on a lead byte, and the label must end by the
// screen's right edge at the left corner and start on it at the right one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "battle/btl_hud.h"

namespace {
bool lead(u8 c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
s32 take(const uint8_t*& p, size_t& n, s32 bytes) {
  s32 v = 0;
  for (s32 i = 0; i < bytes && n; ++i, ++p, --n) v = v << 8 | *p;
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (s32 k = 0; k < 2; ++k) {
    char* field = static_cast<char*>(std::malloc(LOCKON_NAME_BYTES));
    const size_t n = size < size_t(LOCKON_NAME_BYTES) ? size : size_t(LOCKON_NAME_BYTES);
    std::memset(field, 'A', LOCKON_NAME_BYTES);
    std::memcpy(field, data, n);
    data += n, size -= n;
    char out[LOCKON_NAME_BYTES + 1];
    std::memset(out, 0x7F, sizeof out);
    const s32 len = lockon_name_copy(out, field);
    if (len < 0 || len > LOCKON_NAME_BYTES || out[len] != 0 || std::memcmp(out, field, size_t(len)) != 0) std::abort();
    // Walking the copy by characters ends exactly at its end.
    s32 i = 0;
    while (i < len) i += lead(u8(out[i])) ? 2 : 1;
    if (i != len) std::abort();
    const s32 x = take(data, size, 2) % 1400 - 380;
    const f32 scl = f32(take(data, size, 1)) / 100.0f;
    const s32 gx = take(data, size, 2) % 1400 - 380;
    const s32 at = lockon_label_x(x, scl, gx, len);
    const s32 width = 8 * len;
    if (lockon_near_side(x, scl, gx) < 0 ? at + width > 640 : at < 0) std::abort();
    std::free(field);
  }
  return 0;
}
