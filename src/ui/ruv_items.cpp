// The item pages' shared pieces (see ruv_items.h).
#include "ui/ruv_items.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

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
  for (s32 i = 0; i < 6; ++i) ruv_sheet_text(lines[i], 33, src[i], sizeof row->text);
}

namespace {
// Entries of the two windows, relative to sub_win_pos.
constexpr s16 kEntryX[2] = {-26, -10}, kEntryY0[2] = {-42, -26};
constexpr s16 kCursorY0[2] = {-33, -17};
constexpr s32 kPitch = 33;
_EASY_FNT** fonts(_RUV_WORK* w, s32 win) { return win == 0 ? w->fnt_ctrl3 : w->fnt_ctrl4; }
_EASY_SPR* cursor(_RUV_WORK* w, s32 win) { return win == 0 ? w->spr_ctrl3[1] : w->spr_ctrl4[1]; }
}  // namespace

void ruv_popup_fonts(_RUV_WORK* w) {
  static const char* const kAction[3] = {"つかう", "", "すてる"};
  for (s32 win = 0; win < 2; ++win)
    for (s32 k = 0; k < 3; ++k) {
      _EASY_FNT*& f = fonts(w, win)[k];
      if (f) continue;
      const _EASY_FNT_TBL row = {kEntryX[win], s16(kEntryY0[win] + kPitch * k), 18, 18, 0xffffffffu, 255, 0, 102,
                                 win == 0 ? kAction[k] : "", {}};
      if (!(f = ruv_fnt_make(&row, win == 0 ? &w->alpha_scale3 : &w->alpha_scale4))) continue;
      f->inf.ppos = w->sub_win_pos;
      f->inf.flg |= EASY_PARENT_ADD;
    }
}

void ruv_popup_entry(_RUV_WORK* w, s32 win, s32 k, bool on) {
  if (k < 0 || k >= 3) return;
  if (_EASY_FNT* f = fonts(w, win)[k]) f->inf.alpha_max = f->inf.alpha_now = on ? 255.0f : 128.0f;
}

void ruv_popup_str(_RUV_WORK* w, s32 win, s32 k, const char* s) {
  if (k < 0 || k >= 3) return;
  if (_EASY_FNT* f = fonts(w, win)[k]) f->str = s;
}

void ruv_popup_cursor(_RUV_WORK* w, s32 win, s32 k) {
  if (_EASY_SPR* c = cursor(w, win)) c->inf.pos[1] = c->inf.destination[1] = f32(kCursorY0[win] + kPitch * k);
}

void ruv_popup_at_row(_RUV_WORK* w, s32 row) {
  w->sub_win_pos[0] = 316.0f;
  w->sub_win_pos[1] = f32(RUV_LIST_Y + RUV_LIST_PITCH * row);
  ruv_popup_cursor(w, 0, 0);
}

s32 ruv_popup_move(s32 cur, s32 n) {
  if (n <= 0) return cur;
  const u32 rpt = MPadData[0].rpt;
  const s32 d = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  if (!d) return cur;
  const s32 k = ((cur + d) % n + n) % n;
  if (k != cur) PlaySe(0, RUV_SE_MOVE);
  return k;
}
