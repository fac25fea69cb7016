// The developer parameter menu's friends editor: one line per friend id
// 1..21, the friend's name right-aligned in 12 bytes and the stored
// friendship byte (point + 1); editing moves the point by one within -1..7.
#include <cstdio>
#include <cstring>
#include "engine/sjistoucs2.h"
#include "game/debug_menu_impl.h"
#include "game/p_param.h"
#include "script/scp_if.h"

namespace {
constexpr s32 kFriendLines = 21;
constexpr size_t kNameBytes = 12;

DebugMenuList friend_list;

// The bytes of the whole Shift-JIS characters of s (at most `size` bytes,
// up to a NUL) that fit in `limit` bytes.
size_t sjis_fit(const char* s, size_t size, size_t limit) {
  size_t n = 0;
  while (n < size && s[n]) {
    const size_t w = sjis_is_lead(u8(s[n])) ? 2 : 1;
    if (n + w > limit || n + w > size) break;
    n += w;
  }
  return n;
}
}  // namespace

void debug_friend_page_reset() { friend_list = DebugMenuList{}; }

void debug_friend_line(char (&out)[kMenuLabelBytes], s32 id) {
  // A friend without a row of the friend sheet has an empty name.
  char name[kNameBytes + 1] = "";
  if (const COLONY_PARAM_SHEET_TAG* row = find_COLONY_PARAM_SHEET(id)) {
    const size_t n = sjis_fit(row->name, sizeof row->name, kNameBytes);
    std::memcpy(name, row->name, n);
    name[n] = 0;
  }
  std::snprintf(out, sizeof out, " %12s[%d]", name, scp_friend_point_get(id) + 1);
}

bool debug_edit_friends(s32 mode) {
  char text[kFriendLines][kMenuLabelBytes];
  for (s32 k = 0; k < kFriendLines; ++k) debug_friend_line(text[k], k + 1);
  const s32 i = debug_edit_lines(text, kFriendLines, friend_list, mode);
  if (mode == 0)
    if (const s32 d = debug_edit_dir()) scp_friend_point_add(i + 1, d);
  return debug_edit_keys(mode);
}
