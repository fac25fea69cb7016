// The menu's pop-up windows as the item pages use them (see ruv_items.h).
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
// Entries of the two windows, relative to sub_win_pos.
constexpr s16 kEntryX[2] = {-26, -10}, kEntryY0[2] = {-42, -26};
// Each cursor offset lies 9 below its window's first text row (-33 against -42, -17 against -26),
// half the text size of 18.
constexpr s16 kCursorY0[2] = {-33, -17};
constexpr s32 kPitch = 33;
_EASY_FNT** fonts(_RUV_WORK* w, s32 win) { return win == 0 ? w->fnt_ctrl3 : win == 1 ? w->fnt_ctrl4 : w->fnt_ctrl5; }
_EASY_SPR* cursor(_RUV_WORK* w, s32 win) {
  return win == 0 ? w->spr_ctrl3[1] : win == 1 ? w->spr_ctrl4[1] : w->spr_ctrl5[1];
}
s32 entries(s32 win) { return win == 2 ? 2 : 3; }
}  // namespace

void ruv_popup_fonts(_RUV_WORK* w) {
  static const char* const kAction[3] = {"つかう", "", "すてる"};
  for (s32 win = 0; win < 2; ++win)
    for (s32 k = 0; k < 3; ++k) {
      _EASY_FNT*& f = fonts(w, win)[k];
      // Rows that already exist are kept, so a repeated call only fills in the ones that are
      // missing.
      if (f) continue;
      const _EASY_FNT_TBL row = {kEntryX[win], s16(kEntryY0[win] + kPitch * k), 18, 18, 0xffffffffu, 255, 0, 102,
                                 win == 0 ? kAction[k] : "", {}};
      if (!(f = ruv_fnt_make(&row, win == 0 ? &w->alpha_scale3 : &w->alpha_scale4))) continue;
      // The row holds a pointer to sub_win_pos, not a copy, so moving the window moves its texts,
      // and the menu work has to outlive them.
      f->inf.ppos = w->sub_win_pos;
      f->inf.flg |= EASY_PARENT_ADD;
    }
}

void ruv_popup_entry(_RUV_WORK* w, s32 win, s32 k, bool on) {
  if (k < 0 || k >= entries(win)) return;
  if (_EASY_FNT* f = fonts(w, win)[k]) f->inf.alpha_max = f->inf.alpha_now = on ? 255.0f : 128.0f;
}

void ruv_popup_str(_RUV_WORK* w, s32 win, s32 k, const char* s) {
  if (k < 0 || k >= entries(win)) return;
  if (_EASY_FNT* f = fonts(w, win)[k]) f->str = s;
}

void ruv_popup_cursor(_RUV_WORK* w, s32 win, s32 k) {
  if (k < 0 || k >= entries(win)) return;
  // The two-choice window's cursor stands on its choice's row.
  const s32 y = win == 2 ? kWindowFnt5[k].y : kCursorY0[win] + kPitch * k;
  // Position and destination get the same y, so no distance is left between them. For window 0 and
  // k 2 that is -33 + 33 * 2 = 33.
  if (_EASY_SPR* c = cursor(w, win)) c->inf.pos[1] = c->inf.destination[1] = f32(y);
}

// Windows 0 to 2 share sub_win_pos, so this moves them all, but only window 0's cursor goes back
// to its first entry. The row is not range-checked.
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
  // The added n keeps the remainder positive: up from entry 0 of 3 gives (-1 + 3) % 3 = 2. With
  // one entry the result equals cur and no sound plays.
  const s32 k = ((cur + d) % n + n) % n;
  if (k != cur) PlaySe(0, RUV_SE_MOVE);
  return k;
}
