// Message texts for the message window, and the small text helpers of the
// parameter database.
#include <cstdio>
#include <string>
#include <cstring>
#include "engine/vq_alloc.h"
#include "game/p_param.h"

namespace {
constexpr u32 kLineOffset = sizeof(TEXT_SHEET_TAG);  // 140
TEXT_LINE* line_at(TEXT_SHEET_TAG* block, int k) {
  return reinterpret_cast<TEXT_LINE*>(reinterpret_cast<u8*>(block) + kLineOffset + k * sizeof(TEXT_LINE));
}
// Decoded messages are short; insertions add at most 15 units each.
constexpr u32 kDecodeUnits = 4096;
char16_t g_decode_buf[kDecodeUnits];
}  // namespace

const char* colony_pride_id2char(s32 n) {
  static const char* const names[5] = {"ＨＰ", "ＦＰ", "パワー", "健康度", "集中力"};
  return n >= 1 && n <= 5 ? names[n - 1] : "";
}

s32 check_text_start(const char16_t* text16) {
  s32 at = 0;
  for (s32 i = 0; text16[i]; ++i)
    if (text16[i] == u'「') at = i + 1;
  return at;
}

void text_sheet_fill(TEXT_SHEET_TAG* block, const char16_t* decoded) {
  for (auto& t : block->txt) t = nullptr;
  const char16_t* p = decoded;
  for (int k = 0; k < kTextLines; ++k) {
    TEXT_LINE* line = line_at(block, k);
    line->dmy = 0;
    int n = 0;
    // A line keeps at most 23 characters; the rest of it is cut.
    for (; *p && *p != 10; ++p)
      if (n < kTextLineUnits - 1) line->str[n++] = *p;
    line->str[n] = 0;
    block->txt[k] = line;
    if (*p != 10) break;
    ++p;
  }
}

TEXT_SHEET_TAG* find_TEXT_SHEET(s32 id) {
  if (const u8* rec = param_services.msg_get(id)) {
    auto* block = static_cast<TEXT_SHEET_TAG*>(_vq_malloc(kLineOffset + kTextLines * sizeof(TEXT_LINE)));
    if (!block) return nullptr;
    std::memset(block, 0, kLineOffset + kTextLines * sizeof(TEXT_LINE));
    block->se_id = rec[1];
    param_services.msg_decode(rec, g_decode_buf, kDecodeUnits);
    text_sheet_fill(block, g_decode_buf);
    return block;
  }
  // No such message: one placeholder line naming the number. The typing
  // sound byte gets 0, a defined entry of the window's sound table.
  auto* block = static_cast<TEXT_SHEET_TAG*>(_vq_malloc(kLineOffset + sizeof(TEXT_LINE)));
  if (!block) return nullptr;
  std::memset(block, 0, kLineOffset + sizeof(TEXT_LINE));
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", id);
  char16_t text[kTextLineUnits] = u"メッセージ　";
  size_t n = std::char_traits<char16_t>::length(text);
  for (const char* d = digits; *d && n < kTextLineUnits - 1; ++d) text[n++] = static_cast<char16_t>(*d);
  text[n] = 0;
  text_sheet_fill(block, text);
  return block;
}
