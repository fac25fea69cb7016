// Menu page 21: the channel list. Opening runs the day's schedule step and
// lists up to seven programmes of the current region; deciding plays the
// chosen episode in page 29 and marks it watched when the player ends.
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_tv.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kBack = 0x66c98b47u, kFrame = 0x66e2cdd4u, kWhite = 0xffffffffu, kMark = 0xffff6040u;
constexpr s32 kTexCursor = 29, kTexStar = 22;
constexpr s32 kRowY = 140, kPitch = 23;
// Indices into the tables below. Sprite 10 is the cursor and 11 the row highlight, 12 to 18 are
// the marks; fonts 3 to 9 hold genres, 10 to 16 names, and 17 and 18 the description. Reordering a
// table means changing these.
constexpr s32 kSprCursor = 10, kSprMark = 12, kFntGenre = 3, kFntName = 10, kFntTxt = 17;
// Rows are centred on kRowY + kPitch * i, so the list's top edge sits 12 above the first centre,
// at 128, and each row spans 23.
constexpr s32 kListX = 90, kListW = 460, kTop = kRowY - 12, kBottom = kRowY - 12 + kPitch * TV_LIST_ROWS;
constexpr s32 kDescTop = 334, kDescBottom = 396;
}  // namespace

// The parts that slide in: their table x is their left edge (origin x -1),
// as the slide-in measures from it.
const s32 slide_part_no_21[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19};
#define STRIPE(i) {kListX, s16(kRowY + kPitch * (i)), kListW, kPitch - 3, 0, 0, 0, 0, 0x20ffffffu, 48, 0, 41, 0}
#define MARK(r) {s16(kListX + 12), s16(kRowY + kPitch * (r)), 16, 16, 0, 0, 32, 32, kMark, 255, kTexStar, 44, 0}
// x is the left edge for the parts in slide_part_no_21 and the centre for the others: the list
// panel is at 90, while the highlight of the same width is at 90 + 460 / 2 = 320.
const _EASY_SPR_TBL spr_tbl_21[20] = {
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kListX, (kDescTop + kDescBottom) / 2, kListW, kDescBottom - kDescTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    STRIPE(0), STRIPE(1), STRIPE(2), STRIPE(3), STRIPE(4), STRIPE(5), STRIPE(6),
    {kListX + 133, (kTop + kBottom) / 2, 2, kBottom - kTop, 0, 0, 0, 0, 0x60ffffffu, 96, 0, 41, 0},
    {kListX - 14, kRowY, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + kListW / 2, kRowY, kListW, kPitch - 2, 0, 0, 0, 0, 0x60ffe080u, 96, 0, 42, 0},
    MARK(0), MARK(1), MARK(2), MARK(3), MARK(4), MARK(5), MARK(6),
    {40, 104, 560, 4, 0, 0, 0, 0, 0x80e2cdd4u, 128, 0, 41, 0},
};
#undef MARK
#undef STRIPE
#define TXT(x, y, s) {s16(x), s16(y), 18, 18, kWhite, 255, 0, 50, s, {}}
const _EASY_FNT_TBL fnt_tbl_21[19] = {
    TXT(60, 60, "メイン画面"), TXT(60, 82, "ネットＴＶ＠"), TXT(400, 82, ""),
    TXT(110, kRowY + 0 * kPitch, ""), TXT(110, kRowY + 1 * kPitch, ""), TXT(110, kRowY + 2 * kPitch, ""),
    TXT(110, kRowY + 3 * kPitch, ""), TXT(110, kRowY + 4 * kPitch, ""), TXT(110, kRowY + 5 * kPitch, ""),
    TXT(110, kRowY + 6 * kPitch, ""),
    TXT(246, kRowY + 0 * kPitch, ""), TXT(246, kRowY + 1 * kPitch, ""), TXT(246, kRowY + 2 * kPitch, ""),
    TXT(246, kRowY + 3 * kPitch, ""), TXT(246, kRowY + 4 * kPitch, ""), TXT(246, kRowY + 5 * kPitch, ""),
    TXT(246, kRowY + 6 * kPitch, ""),
    TXT(110, 347, ""), TXT(110, 370, ""),
};
#undef TXT
#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define BOX(x0, y0, x1, y1) FRAME(x0, y0, x1, y0), FRAME(x0, y1, x1, y1), FRAME(x0, y0, x0, y1), FRAME(x1, y0, x1, y1)
#define SEP(i) FRAME(kListX, kTop + kPitch * (i), kListX + kListW, kTop + kPitch * (i))
const _EASY_LINE_TBL line_tbl_21[17] = {
    BOX(kListX, kTop, kListX + kListW, kBottom),
    BOX(kListX, kDescTop, kListX + kListW, kDescBottom),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6),
    FRAME(kListX + 10, 358, kListX + kListW - 10, 358),
    FRAME(40, 104, 600, 104),
    FRAME(40, 106, 600, 106),
};
#undef SEP
#undef BOX
#undef FRAME

namespace {
const char* menu_title(const _RUV_WORK* w) { return w->mode == 0 ? "ＲＵＶメニュー" : ""; }

// Both lines are cleared first, so an entry past the end or without a sheet row shows blank. The
// fonts point at these buffers, so rewriting them is enough to change the screen.
void show_txt(RUV_21_WORK* p) {
  const s32 k = p->row + p->scroll;
  p->txt[0][0] = p->txt[1][0] = 0;
  if (k < p->num)
    if (const TV_PARAM_SHEET_TAG* r = tv_row(p->tv_type[k])) {
      ruv_sheet_text(p->txt[0], r->txt);
      ruv_sheet_text(p->txt[1], r->txt2);
    }
}
// Uses the on-screen row, without the scroll: row 3 gives y 140 + 23 * 3 = 209. x keeps its
// current destination.
void cursor_to_row(RUV_21_WORK* p) {
  if (_EASY_SPR* c = p->spr_ctrl[kSprCursor])
    easy_cmn_pos_reset(&c->inf, 2, c->inf.destination[0], f32(spr_tbl_21[kSprCursor].py + kPitch * p->row));
  if (_EASY_SPR* h = p->spr_ctrl[kSprCursor + 1])
    easy_cmn_pos_reset(&h->inf, 2, h->inf.destination[0], f32(spr_tbl_21[kSprCursor + 1].py + kPitch * p->row));
}
}  // namespace

void ruv_21_build(RUV_21_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_21, 20, nullptr);
  // Every sprite fades with the page; the cursor and the marks, which do not
  // slide, from the start, the sliding parts once they are in (so the page
  // faded out for the player leaves nothing over the set or the stage).
  for (s32 i = 0; i < 20; ++i)
    if (_EASY_SPR* s = p->spr_ctrl[i]) {
      s->inf.alpha_scale = as;
      if (i >= kSprCursor && i < kSprMark + TV_LIST_ROWS) s->inf.flg |= EASY_ALPHA_SCALE;
      // The cursor and its row's highlight glide to the row chosen.
      if (i == kSprCursor || i == kSprCursor + 1) s->inf.flg |= EASY_MOVE;
    }
  for (s32 k : slide_part_no_21)
    if (_EASY_SPR* s = p->spr_ctrl[k]) s->spr.org[0] = -1.0f;
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_21, 19, as);
  ruv_line_make_all(p->line_ctrl, line_tbl_21, 17, nullptr);
  TvPrgUpdata();
  p->num = tv_list_build(p->tv_type, p->tv_num);
  for (s32 r = 0; r < p->num; ++r) {
    const TV_PARAM_SHEET_TAG* row = tv_row(p->tv_type[r]);
    // A missing sheet row or a type above 5 leaves the genre blank.
    const char* g = row && row->type <= 5 ? genre_tbl[row->type] : "";
    std::strncpy(p->genre[r], g, sizeof p->genre[r] - 1);
    if (row) ruv_sheet_text(p->name[r], row->name);
    if (_EASY_FNT* f = p->fnt_ctrl[kFntGenre + r]) f->str = p->genre[r];
    if (_EASY_FNT* f = p->fnt_ctrl[kFntName + r]) f->str = p->name[r];
  }
  for (s32 i = 0; i < 2; ++i)
    if (_EASY_FNT* f = p->fnt_ctrl[kFntTxt + i]) f->str = p->txt[i];
  show_txt(p);
  // With no programmes the cursor and highlight are made invisible by zeroing both the maximum and
  // the current alpha.
  if (p->num == 0)
    for (s32 i = kSprCursor; i < kSprCursor + 2; ++i)
      if (_EASY_SPR* s = p->spr_ctrl[i]) s->inf.alpha_max = s->inf.alpha_now = 0.0f;
  ruv_length_scale = 0.0f;
}

// The marks: shown for a listed programme whose episode on air is not yet
// watched.
void ruv_21_marks(RUV_21_WORK* p) {
  for (s32 r = 0; r < TV_LIST_ROWS; ++r) {
    const s32 id = p->tv_type[r];
    const u32 e = r < p->num ? tv_on_air(id) : 0;
    // Rows past the end of the list count as seen, so their marks are faded out as well.
    const bool seen = r >= p->num || (e && tv_watched(id, e));
    _EASY_SPR** m = &p->spr_ctrl[kSprMark];
    if (seen) easy_spr_ctrl_cmd_set(m, r, EASY_FADE_OUT);
    else easy_spr_ctrl_cmd_unset(m, r, EASY_FADE_OUT);
  }
}

// Runs once per frame in state 4. Decide wins over cancel, and either one ends the call before
// movement is looked at. chosen tells the fade-out state whether to open the player or leave the
// page.
void ruv_21_input(RUV_21_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    // With an empty list or a programme id of 0 the press is ignored without a sound.
    if (p->row + p->scroll < p->num && p->tv_type[p->row + p->scroll]) {
      PlaySe(0, RUV_SE_DECIDE);
      p->chosen = 1;
      p->proc = 5;
    }
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    p->chosen = 0;
    p->proc = 6;
    return;
  }
  const s32 row = p->row, scroll = p->scroll;
  if (rpt & RUV_KEY_UP) ruv_cur_ctrl(-1, &p->row, &p->scroll, TV_LIST_ROWS, p->num);
  else if (rpt & RUV_KEY_DOWN) ruv_cur_ctrl(1, &p->row, &p->scroll, TV_LIST_ROWS, p->num);
  if (p->row != row) cursor_to_row(p);
  // When the list scrolls under a cursor that stays put, the selected entry still changes, so the
  // description is refreshed on either change.
  if (p->row != row || p->scroll != scroll) {
    PlaySe(0, RUV_SE_MOVE);
    show_txt(p);
  }
}

void ruv_21_free(RUV_21_WORK* p) {
  // The cursor animation was started on a sprite, so its task ends before the sprites are freed.
  if (p->cur_tp) TsDoneOne(p->cur_tp);
  p->cur_tp = nullptr;
  ruv_spr_free_all(p->spr_ctrl, 20);
  ruv_fnt_free_all(p->fnt_ctrl, 19);
  ruv_line_free_all(p->line_ctrl, 17);
}

_TsSys* init_menu_21(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_21, dest_menu_21, sizeof(RUV_21_WORK));
  if (!tp) return nullptr;
  for (s32 i : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, i, EASY_FADE_OUT);
  for (s32 i : {7, 9})
    if (w->fnt_ctrl[i]) w->fnt_ctrl[i]->str = "";
  auto* p = static_cast<RUV_21_WORK*>(tp->work);
  ruv_bar_label(w, 8, menu_title(w), &p->alpha_scale);
  gh_trace("menu page 21 start");
  return tp;
}

// The page's task, a state machine that takes one step per frame: marks (0), slide in (2), fade in
// (3), input (4), then fade out (5 and 6). After that it either opens the player and waits (1),
// going back to 0, or hands control back (7).
void ctrl_menu_21(_TsSys* tp) {
  auto* p = static_cast<RUV_21_WORK*>(tp->work);
  _RUV_WORK* w = p->w;
  ruv_21_build(p);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  // Picks the state after the marks: 2 on opening, 3 after the player, so the slide-in plays only
  // once.
  s32 after_marks = 2;
  p->proc = 0;
  for (;;) {
    switch (p->proc) {
      case 0:
        ruv_21_marks(p);
        p->proc = after_marks;
        break;
      case 2:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_21, slide_part_no_21, 11, p->line_ctrl, line_tbl_21, nullptr, 17))
          p->proc = 3;
        break;
      case 3:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_21, 11, p->line_ctrl, 17, &p->alpha_scale);
          p->proc = 4;
        }
        break;
      case 4: ruv_21_input(p); break;
      case 5:
        // Only the route to the player hides this menu text; cancelling enters at 6 and leaves it
        // shown.
        if (_EASY_FNT* f = w->fnt_ctrl[6]) f->inf.alpha_max = 0.0f;
        p->proc = 6;
        [[fallthrough]];
      case 6:
        if (!ruv_fade_out(&p->alpha_scale)) break;
        if (!p->chosen) {
          p->proc = 7;
          break;
        }
        {
          const s32 k = p->row + p->scroll;
          const TV_PARAM_SHEET_TAG* r = tv_row(p->tv_type[k]);
          const s32 g = r ? r->type : 0;
          w->view_party_no = -1;
          w->use_act_type = p->tv_type[k];
          // Types outside 1 to 5 leave use_act_no as it was.
          if (g >= 1 && g <= 5) w->use_act_no = p->tv_num[k];
          // Types 1, 4 and 5 play in mode 1; types 2 and 3, and a missing sheet row, give mode 0.
          w->use_act_mode = g == 1 || g == 4 || g == 5 ? 1 : 0;
          gh_trace("menu page 21 play programme %d episode %d mode %d", w->use_act_type, w->use_act_no,
                   w->use_act_mode);
          ruv_bg_plus_onoff(w, 2, 1);
          w->sub_ctrl_ts2 = init_menu_29(w);
          p->proc = 1;
        }
        break;
      case 1:
        // The player runs as a task of its own; this page waits until sub_ctrl_ts2 is null again.
        if (w->sub_ctrl_ts2) break;
        ruv_bar_label(w, 8, menu_title(w), &p->alpha_scale);
        if (_EASY_FNT* f = w->fnt_ctrl[6]) f->inf.alpha_max = 255.0f;
        // Input does not run while the player is open, so row and scroll still point at the
        // episode that was played.
        tv_mark_watched(p->tv_type[p->row + p->scroll], p->tv_num[p->row + p->scroll]);
        after_marks = 3;
        // Going through state 0 again fades out the mark of the episode just watched.
        p->proc = 0;
        break;
      case 7: ruv_page_hand_back(tp, 0);
    }
    TsWait(1);
  }
}

// Fonts and sprites point into the work area, so they are freed before it. Clearing tp->work makes
// a repeated call return early.
void dest_menu_21(_TsSys* tp) {
  auto* p = static_cast<RUV_21_WORK*>(tp->work);
  if (!p) return;
  ruv_21_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
