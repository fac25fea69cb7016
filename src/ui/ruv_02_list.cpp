// The force lists of pages 02 and 02B (see ruv_02.h).
#include <cstring>
#include "game/p_param.h"
#include "ui/ruv_02.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"

// Turns a character's bit set of known forces into the lists the two pages show, and fetches the
// texts for the selected entry. Membership rests on text: a force belongs to a category when its
// supple text contains that category's word, so it can belong to several. Page 02 collects all
// categories into one list, while 02B first asks which categories are present and then collects
// one at a time.
const char* const force_supple_tbl[RUV_FORCE_CATS] = {"回復フォース", "ボンボンフォース", "攻撃フォース", "補助フォース"};
const s32 force_icon_no_table[RUV_FORCE_CATS] = {16, 14, 15, 17};  // f_icon3, 1, 2, 4
const char* const select_type_chara[19] = {
    "敵", "仲間", "敵全", "仲間全", "自分", "自分外", "タヴリン", "コタヴリン", "vovo", "敵か仲間",
    "敵当", "敵同段", "敵同種", "球形(小)", "球形(中)", "球形(大)", "円柱(小)", "円柱(中)", "円柱(大)"};

bool ruv_force_known(const u8 force[32], s32 id) {
  // id 10 tests bit 2 of force[1].
  return id >= 1 && id < RUV_FORCE_IDS && (force[id >> 3] & (1u << (id & 7)));
}

bool ruv_force_in(const FORCE_PARAM_SHEET_TAG* f, s32 cat) {
  if (!f || cat < 0 || cat >= RUV_FORCE_CATS) return false;
  char t[33];
  ruv_sheet_text(t, f->supple);
  return std::strstr(t, force_supple_tbl[cat]) != nullptr;
}
s32 ruv_force_category(const FORCE_PARAM_SHEET_TAG* f) {
  for (s32 c = 0; c < RUV_FORCE_CATS; ++c)
    if (ruv_force_in(f, c)) return c;
  return -1;
}

s32 ruv_02_collect(const u8 force[32], s32* list, s32 start, s32* start_idx) {
  s32 n = 0;
  *start_idx = -1;
  for (s32 c = 0; c < RUV_FORCE_CATS; ++c)
    for (s32 id = 1; id < RUV_FORCE_IDS; ++id) {
      if (!ruv_force_known(force, id) || !ruv_force_in(find_FORCE_PARAM_SHEET(id), c)) continue;
      // A force can be listed again under a later category; the cursor goes to its first entry.
      if (id == start && *start_idx < 0) *start_idx = n;
      list[n++] = id;
    }
  // At most 4 * 63 = 252 entries come before this 0, which fills RUV_02_LIST exactly.
  list[n] = 0;
  return n;
}

s32 ruv_02b_collect(const u8 force[32], s32* list, s32 cat) {
  s32 n = 0;
  for (s32 id = 1; id < RUV_FORCE_IDS; ++id)
    if (ruv_force_known(force, id) && ruv_force_in(find_FORCE_PARAM_SHEET(id), cat)) list[n++] = id;
  list[n] = 0;
  return n;
}

s32 ruv_02b_pages(const u8 force[32], s32 tbl[RUV_FORCE_CATS]) {
  bool present[RUV_FORCE_CATS] = {};
  s32 found = 0;
  for (s32 id = 1; id < RUV_FORCE_IDS && found < RUV_FORCE_CATS; ++id) {
    if (!ruv_force_known(force, id)) continue;
    // Only a force's first category counts here; known forces of categories 3 and 1 give tbl {1,
    // 3} and the result 2.
    const s32 c = ruv_force_category(find_FORCE_PARAM_SHEET(id));
    if (c >= 0 && !present[c]) present[c] = true, ++found;
  }
  s32 n = 0;
  for (s32 c = 0; c < RUV_FORCE_CATS; ++c)
    if (present[c]) tbl[n++] = c;
  return n;
}

void ruv_02_place(s32 k, s32 count, s32* row, s32* scroll) {
  // With 20 entries, k = 5 gives scroll 5 and row 0, but k = 15 stops the window at scroll 8 and
  // uses row 7, so no blank rows show.
  if (count - k < RUV_02_ROWS) {
    if (count < RUV_02_ROWS) *scroll = 0, *row = k;
    else *scroll = count - RUV_02_ROWS, *row = k - (count - RUV_02_ROWS);
  } else {
    *scroll = k;
    *row = 0;
  }
}

void ruv_02_detail(RUV_02_WORK* p, s32 id) {
  for (auto& d : p->detail) d[0] = 0;
  const FORCE_PARAM_SHEET_TAG* f = id > 0 ? find_FORCE_PARAM_SHEET(id) : nullptr;
  if (!f) return;
  ruv_sheet_text(p->detail[0], f->supple);
  const char* const lines[6] = {f->text, f->text2, f->text3, f->text4, f->text5, f->text6};
  for (s32 i = 0; i < 6; ++i) ruv_sheet_text(p->detail[1 + i], sizeof p->detail[0], lines[i], 32);
  ruv_fmt_zen(p->fnt_data[2], sizeof p->fnt_data[2], "%d", f->fp_use);
  // The target text is font 7 on page 02 and font 6 on 02B, matching the font tables.
  const s32 tfont = p->battle ? 6 : 7;
  if (_EASY_FNT* t = p->fnt_ctrl[tfont])
    t->str = f->target_type >= 0 && f->target_type < 19 ? select_type_chara[f->target_type] : "";
}
