// Full-width digits for Shift-JIS strings (see n_easy.h).
#include <cstring>
#include "ui/n_easy.h"

char han2zen_buff[256];

void strnum_han2zen(char* str, s32 max, s32 flg) {
  if (!str || max < 1) return;
  // The output stays within max - 1 bytes and the buffer's terminator.
  const s32 room = max - 1 < s32(sizeof han2zen_buff) - 1 ? max - 1 : s32(sizeof han2zen_buff) - 1;
  s32 n = 0;
  bool leading = true;  // no digit other than 0 yet in this run
  auto put = [&](u8 a, u8 b, s32 count) {
    if (n + count > room) return false;
    han2zen_buff[n++] = char(a);
    if (count == 2) han2zen_buff[n++] = char(b);
    return true;
  };
  for (s32 i = 0; i < s32(sizeof han2zen_buff) - 1 && str[i]; ++i) {
    const u8 c = u8(str[i]);
    bool ok;
    if (c >= '0' && c <= '9') {
      if ((flg & 1) && leading && c == '0') {
        ok = put(0x81, 0x40, 2);  // full-width space
      } else {
        ok = put(0x82, u8(c + 0x1F), 2);
        leading = false;
      }
    } else {
      ok = (c == ' ' && (flg & 2)) ? put(' ', ' ', 2) : put(c, 0, 1);
      leading = true;
    }
    if (!ok) break;
  }
  han2zen_buff[n] = 0;
  std::memcpy(str, han2zen_buff, size_t(n) + 1);
}
