// Readers of the home-button menu's data (docs/formats/home_menu.md).
#include "sdk/hbm_data.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "base/byte_order.h"
#include "sdk/hbm.h"
#include "sdk/tpl.h"

namespace {
constexpr char kButtonMagic[4] = {'H', 'B', 'M', 'B'};

// Splits the text into lines ('\n', an optional '\r' before it dropped); the
// last line needs no end. Calls f(line) for each non-empty one; stops at the
// first false.
template <class F>
bool each_line(std::string_view text, F&& f) {
  // For "a\r\n\nb" f gets "a" and then "b". Only the unread rest is kept, so the loop ends when it
  // is empty, with or without a final '\n'.
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The npos case needs its own branch: npos + 1 wraps to 0, which would give the whole text
    // back and loop for ever.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && !f(line)) return false;
  }
  return true;
}

bool parse_int(std::string_view s, s64 lo, s64 hi, s64* out) {
  // Nine digits at most keep v at or below 999999999, so the sum below cannot overflow. Signs and
  // blanks are refused as non-digits, while leading zeros pass: "007" is 7.
  if (s.empty() || s.size() > 9) return false;
  s64 v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

// Fills a local layout and copies it out only after the last row has passed, so a refusal leaves
// *out as it was. The TPL is bound before the rows are checked and stays bound even then.
bool hbm_read_layout(void* pack, u64 size, u32 label_count, HbmLayout* out) {
  s32 tpl_size = 0, tab_size = 0;
  const auto find = hbm_game_services().find_in_pack;
  if (!find) return false;
  void* tpl = find(pack, size, "pictures.tpl", &tpl_size);
  const u8* tab = static_cast<const u8*>(find(pack, size, "buttons.bin", &tab_size));
  if (!tpl || !tab || tab_size < 8 || std::memcmp(tab, kButtonMagic, 4) != 0) return false;
  const u32 count = load_be32(tab + 4);
  // The 64-bit product is held against the entry's real size before a row is read: 3 buttons need
  // 8 + 3 * 16 = 56 bytes.
  if (count == 0 || count > kHbmMaxButtons || 8 + u64{count} * kHbmButtonRowSize > u64(tab_size)) return false;
  auto* pal = static_cast<TPLPalette*>(tpl);
  // Asking first lets the same pack be read again without a second bind.
  if (!TPLIsBound(pal, u32(tpl_size)) && !TPLBind(pal, u32(tpl_size))) return false;
  const u32 pictures = pal->numDescriptors;
  HbmLayout l{};
  l.tpl = pal;
  l.picture_count = pictures;
  l.button_count = count;
  for (u32 i = 0; i < count; ++i) {
    const u8* r = tab + 8 + i * kHbmButtonRowSize;
    HbmButton& b = l.buttons[i];
    // The cast to s16 restores the sign of the big-endian value: bytes FF 9C load as 65436 and
    // become -100.
    b.left = s16(load_be16(r)), b.top = s16(load_be16(r + 2));
    b.right = s16(load_be16(r + 4)), b.bottom = s16(load_be16(r + 6));
    b.picture = load_be16(r + 8), b.label = load_be16(r + 10);
    b.choice = s32(load_be32(r + 12));
    // Empty or flipped rectangles are refused; one that touches the border, such as left -416 with
    // right 416, passes.
    if (b.left >= b.right || b.bottom >= b.top || b.left < -kHbmHalfW || b.right > kHbmHalfW ||
        b.bottom < -kHbmHalfH || b.top > kHbmHalfH)
      return false;
    // The index is compared with the descriptor count before TPLGet sees it.
    const TPLDescriptor* d = b.picture < pictures ? TPLGet(pal, b.picture) : nullptr;
    if (!d || !TPLGetHeader(d) || b.label >= label_count ||
        b.choice < HBM_CLOSE || b.choice > HBM_BUTTON4)
      return false;
  }
  *out = l;
  return true;
}

bool hbm_read_labels(const void* csv, u64 size, s32 region, HbmLabels* out) {
  if (!csv || region < 0 || region >= s32(kHbmLanguages)) return false;
  HbmLabels l{};
  const bool ok = each_line({static_cast<const char*>(csv), size}, [&](std::string_view line) {
    if (l.count >= kHbmMaxButtons) return false;
    std::string_view fields[kHbmLanguages + 1];
    u32 n = 0;
    for (;;) {
      const size_t comma = line.find(',');
      // Tested before the store, so a ninth field is refused instead of being written past the
      // array.
      if (n == kHbmLanguages + 1) return false;
      fields[n++] = line.substr(0, comma);
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    s64 row;
    // Both bounds are l.count, so rows must be numbered 0, 1, 2 in file order, without gaps or
    // repeats.
    if (n != kHbmLanguages + 1 || !parse_int(fields[0], l.count, l.count, &row)) return false;
    for (u32 k = 1; k <= kHbmLanguages; ++k) {
      // All seven columns are checked, not just the wanted one, so a table's acceptance does not
      // depend on the region.
      if (fields[k].empty() || fields[k].size() > kHbmLabelMax) return false;
      for (char c : fields[k])
        if (c < 0x20 || c > 0x7e) return false;
    }
    const std::string_view t = fields[1 + region];
    // Copies no terminator: l started zeroed and a label has at most 31 of its 32 bytes, so a zero
    // follows.
    std::memcpy(l.text[l.count], t.data(), t.size());
    ++l.count;
    return true;
  });
  if (!ok || l.count == 0) return false;
  *out = l;
  return true;
}

bool hbm_read_config(const void* text, u64 size, HbmConfig* out) {
  if (!text) return false;
  // Negative values mean "not given yet". Accepted values are positive, so one still negative at
  // the end shows a missing key. A repeated key takes its last value.
  HbmConfig c{-1, -1.0f};
  const bool ok = each_line({static_cast<const char*>(text), size}, [&](std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    s64 v;
    if (key == "fade_frames") {
      if (!parse_int(value, 1, 600, &v)) return false;
      c.fade_frames = s32(v);
      return true;
    }
    if (key == "cursor_speed") {  // thousandths of the half width
      if (!parse_int(value, 1, 250, &v)) return false;
      c.cursor_speed = f32(v) / 1000.0f;
      return true;
    }
    return false;
  });
  if (!ok || c.fade_frames < 0 || c.cursor_speed < 0) return false;
  *out = c;
  return true;
}
