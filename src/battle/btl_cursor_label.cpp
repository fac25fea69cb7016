// Where the lock-on cursor's line starts and its name label stands: pure
// placement over the sheets' name fields (no drawing), for the fuzz target.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "battle/btl_hud.h"

s32 lockon_alpha = 128;
s32 lockon_width = 2;

namespace {
constexpr s32 kCharWidth = 8;  // label pixels a byte
constexpr s32 kScreenW = 640;
}  // namespace

s32 lockon_near_side(s32 x, f32 scale, s32 ax) {
  const f32 l = f32(x) - 24.0f * scale, r = f32(x) + 24.0f * scale;
  return std::fabs(l - f32(ax)) <= std::fabs(r - f32(ax)) ? -1 : 1;
}

s32 lockon_name_copy(char out[LOCKON_NAME_BYTES + 1], const char* field) {
  s32 n = 0;
  while (n < LOCKON_NAME_BYTES && field[n]) {
    const u8 c = u8(field[n]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead && (n + 1 >= LOCKON_NAME_BYTES || !field[n + 1])) break;
    n += lead ? 2 : 1;
  }
  std::memcpy(out, field, size_t(n));
  out[n] = 0;
  return n;
}

s32 lockon_label_x(s32 x, f32 scl, s32 gx, s32 bytes) {
  const s32 width = kCharWidth * bytes;
  if (lockon_near_side(x, scl, gx) > 0) {
    const s32 point = s32(f32(x) + 24.0f * scl) - lockon_width;
    return std::max(point - width, 0);
  }
  const s32 point = s32(f32(x) - 24.0f * scl) + lockon_width;
  return std::min(point, kScreenW - width);
}
