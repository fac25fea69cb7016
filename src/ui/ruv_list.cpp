// The list pages' shared pieces.
#include "ui/ruv_list.h"
#include <cstring>
#include <initializer_list>
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

// Works out the scroll knob's length and travel, places the knob, stripes and cursor from the row
// and scroll offset, and turns pad input into list movement. With 40 entries, 10 rows and a rail
// and span of 200, the knob is 50 long and travels 5 per scrolled row. ruv_list_sprites makes the
// objects that ruv_list_page_step then wipes and fades in; input belongs to the frames where that
// returns RUV_LIST_INPUT.
s32 ruv_list_knob_len(s32 n, s32 rows, s32 rail) {
  const f32 k = n > rows ? f32(rows) / f32(n) : 1.0f;
  const s32 len = s32(f32(rail) * k);
  return len > RUV_KNOB_MIN ? len : RUV_KNOB_MIN;
}

f32 ruv_list_knob_step(s32 n, s32 rows, s32 span, s32 len) {
  // The test also keeps the divisor at 1 or more. At the last offset, n - rows, the knob has
  // travelled span - len and its end meets the span's.
  return n > rows ? f32(span - len) / f32(n - rows) : 0.0f;
}

void ruv_list_knob(_EASY_SPR* knob, const _EASY_SPR_TBL& row, s32 len, f32 step, s32 scroll) {
  if (!knob) return;
  knob->spr.size[1] = f32(len) / 2.0f;
  knob->spr.vw = len;
  knob->inf.pos[1] = knob->inf.destination[1] = f32(row.py) + f32(scroll) * step;
}

void ruv_list_stripes(_EASY_SPR* const* spr, const _EASY_SPR_TBL* rows, s32 first, s32 count, s32 scroll) {
  // Stripes lie two rows apart, so the offset's parity alone places them and each entry keeps its
  // shade: scroll 3 shifts by 23, scroll 4 by 0.
  const f32 shift = (scroll & 1) ? f32(RUV_LIST_PITCH) : 0.0f;
  for (s32 i = first; i < first + count; ++i)
    if (_EASY_SPR* s = spr[i]) s->inf.pos[1] = s->inf.destination[1] = f32(rows[i].py) + shift;
}

void ruv_list_cursor(_EASY_SPR* cur, _EASY_SPR* hl, s32 n, s32 row) {
  for (_EASY_SPR* s : {cur, hl}) {
    if (!s) continue;
    s->inf.alpha_max = n > 0 ? 255.0f : 0.0f;
    if (n <= 0) s->inf.alpha_now = 0.0f;
    s->inf.destination[1] = f32(RUV_LIST_Y + RUV_LIST_PITCH * row);
    // The highlight jumps to its row, while the cursor keeps its old position and eases over
    // through the EASY_MOVE set in ruv_list_sprites.
    if (s == hl || n <= 0) s->inf.pos[1] = s->inf.destination[1];
  }
}

bool ruv_list_move(s32* row, s32* scroll, s32 rows, s32 n) {
  const u32 rpt = MPadData[0].rpt;
  const s32 dir = (rpt & RUV_KEY_UP) ? -1 : (rpt & RUV_KEY_DOWN) ? 1 : 0;
  const s32 r0 = *row, s0 = *scroll;
  if (ruv_cur_ctrl(dir, row, scroll, rows, n) < 0) return false;
  // At a list end that does not wrap nothing changes, so no sound plays.
  if (*row == r0 && *scroll == s0) return false;
  PlaySe(0, RUV_SE_MOVE);
  return true;
}

void ruv_list_page_bar(_RUV_WORK* w, f32* alpha_scale, bool empty_sides) {
  for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  for (s32 k = 7; k <= 9; ++k) {
    _EASY_FNT* f = w->fnt_ctrl[k];
    if (!f) continue;
    if (k != 8 && empty_sides) {
      f->str = "";
      continue;
    }
    if (k == 8) f->str = w->mode == 0 ? "ＲＵＶメニュー" : nullptr;
    f->inf.alpha_max = f->inf.alpha_now = 255.0f;
    f->inf.alpha_scale = alpha_scale;
    f->inf.flg |= EASY_ALPHA_SCALE;
  }
}

s32 ruv_list_page_step(s32* proc, f32* alpha_scale, _EASY_SPR** spr, const _EASY_SPR_TBL* spr_rows, const s32* parts,
                       s32 n, _EASY_LINE** line, const _EASY_LINE_TBL* line_rows, s32 m) {
  // The step read on entry is returned, so input starts on the call after the fade-in ends.
  const s32 step = *proc;
  switch (step) {
    case 1:
      *proc = 2;
      break;
    case 2:
      if (ruv_slide_in_ctrl(spr, spr_rows, parts, n, line, line_rows, nullptr, m)) *proc = 3;
      break;
    case 3:
      if (!ruv_fade_in(alpha_scale)) break;
      // Until here the wiped parts stay off the page alpha, or they would be invisible during the
      // wipe.
      ruv_page_faded_in(spr, parts, n, line, m, alpha_scale);
      *proc = RUV_LIST_INPUT;
      break;
    case RUV_LIST_INPUT:
      break;
    default:
      // Nothing here leaves the input step: the caller sets proc to RUV_LIST_FADE_OUT to get here.
      if (!ruv_fade_out(alpha_scale)) return RUV_LIST_FADE_OUT;
      return RUV_LIST_DONE;
  }
  return step;
}

void ruv_list_sprites(_EASY_SPR** spr, const _EASY_SPR_TBL* rows, s32 n, const s32* parts, s32 m, s32 knob, s32 cursor,
                      f32* alpha_scale) {
  ruv_spr_make_all(spr, rows, n, alpha_scale);
  for (s32 i = 0; i < m; ++i)
    if (_EASY_SPR* s = spr[parts[i]]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  if (spr[knob]) spr[knob]->spr.org[1] = -1.0f;
  if (spr[cursor]) spr[cursor]->inf.flg |= EASY_MOVE;
}

s32 ruv_list_input(s32* row, s32* scroll, s32 rows, s32 n) {
  if (MPadData[0].trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return RUV_LIST_CANCEL;
  }
  return ruv_list_move(row, scroll, rows, n) ? RUV_LIST_MOVED : 0;
}
