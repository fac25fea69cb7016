// The item pages' shared pieces (see ruv_items.h).
#include "ui/ruv_items.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "ui/ruv_list.h"

// Looks up item rows, icons and bag counts, and compares and copies fixed-width texts. The row and
// count lookups check the id against RUV_ITEM_IDS before using it. ruv_sjis_cmp walks two names in
// step through next_code, which asks sjis_lead whether one byte or two make the next code. The
// game state is only read here.
const char* const item_icon_no_table[8] = {"ruv_item03.tpl", "ruv_item01.tpl", "ruv_item02.tpl", "ruv_item03.tpl",
                                           "ruv_item04.tpl", "ruv_item05.tpl", "ruv_item06.tpl", "ruv_item07.tpl"};

const char* ruv_item_icon(s32 icon_no) { return item_icon_no_table[icon_no >= 1 && icon_no <= 7 ? icon_no : 3]; }

const ITEM_PARAM_SHEET_TAG* ruv_item_row(s32 id) {
  return id >= 0 && id < RUV_ITEM_IDS ? find_ITEM_PARAM_SHEET(id) : nullptr;
}

bool ruv_item_map_use(s32 id) { return (id >= 36 && id <= 40) || id == 46 || id == 120 || id == 121; }

s32 ruv_bag_count(s32 id) {
  if (id < 0 || id >= RUV_ITEM_IDS) return 0;
  const s32 n = GameEnv.item[id];
  return n > 0 ? n : 0;
}

namespace {
bool sjis_lead(u8 c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
// The next code of s (n bytes left; a terminator ends it): -1 at the end.
s32 next_code(const char*& s, size_t& n) {
  if (n == 0 || *s == 0) return -1;
  const u8 c = u8(*s);
  // A lead byte at the field's end or before a terminator counts as one code, so the reader never
  // steps over either: 0x82 0xa0 gives 0x82a0, a last 0x82 gives 0x82.
  if (sjis_lead(c) && n >= 2 && s[1] != 0) {
    const s32 code = c << 8 | u8(s[1]);
    s += 2, n -= 2;
    return code;
  }
  ++s, --n;
  return c;
}
}  // namespace

s32 ruv_sjis_cmp(const char* a, size_t na, const char* b, size_t nb) {
  for (;;) {
    const s32 ca = next_code(a, na), cb = next_code(b, nb);
    if (ca != cb) return ca < cb ? -1 : 1;  // the end (-1) before any code: a prefix first
    if (ca < 0) return 0;
  }
}

void ruv_item_text(char (*lines)[33], const ITEM_PARAM_SHEET_TAG* row) {
  for (s32 i = 0; i < 6; ++i) lines[i][0] = 0;
  if (!row) return;
  const char* const src[6] = {row->text, row->text2, row->text3, row->text4, row->text5, row->text6};
  // The size of text bounds all six copies, so no other field may be narrower.
  for (s32 i = 0; i < 6; ++i) ruv_sheet_text(lines[i], 33, src[i], sizeof row->text);
}

