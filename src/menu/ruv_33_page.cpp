// The book list pages 33 (enemies), 34 (art catalogue) and 35 (words): one
// family, the members told apart by `book`.
#include <algorithm>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
constexpr s32 kSprArrow = 6, kSprBar = 7;

struct Member {
  const _EASY_SPR_TBL* spr;
  const _EASY_FNT_TBL* fnt;
  const _EASY_LINE_TBL* line;
  const _EASY_SPR_TBL* star;
  const _EASY_FNT_TBL* name;
  s32 star_x;
  void (*fill)(RUV_BOOK_WORK*, s32);
  _TsSys* (*detail)(_RUV_WORK*);
  void (*ctrl)(_TsSys*);
  void (*dest)(_TsSys*);
  const char* page;
};
const Member kMembers[3] = {
    {spr_tbl_33, fnt_tbl_33, line_tbl_33, &spr_tbl_33_list, &fnt_tbl_33_list, 103, update_enemy_page, init_menu_39,
     ctrl_menu_33, dest_menu_33, "33"},
    {spr_tbl_34, fnt_tbl_34, line_tbl_34, &spr_tbl_34_list, &fnt_tbl_34_list, 109, update_raisonne_page, init_menu_38,
     ctrl_menu_34, dest_menu_34, "34"},
    {spr_tbl_35, fnt_tbl_35, line_tbl_35, &spr_tbl_35_list, &fnt_tbl_35_list, 109, update_word_page, init_menu_37,
     ctrl_menu_35, dest_menu_35, "35"},
};
const Member& member(const RUV_BOOK_WORK* p) { return kMembers[std::clamp(p->book, 0, 2)]; }

s32 last_of(const RUV_BOOK_WORK* p) { return std::min(p->count - p->page * RUV_BOOK_PAGE - 1, RUV_BOOK_PAGE - 1); }

void fill(RUV_BOOK_WORK* p) {
  member(p).fill(p, p->page);
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->page + 1);
}

// The bar (and with it the arrow) to the cursor; at the building also its
// current position.
void place_cursor(RUV_BOOK_WORK* p, bool now) {
  const f32 x = f32(206 + 229 * p->column), y = f32(140 + 23 * p->row);
  if (_EASY_SPR* bar = p->spr_ctrl[kSprBar]) {
    bar->inf.destination[0] = x, bar->inf.destination[1] = y;
    if (now) bar->inf.pos[0] = x, bar->inf.pos[1] = y;
  }
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]) {
    a->inf.destination[0] = f32(79 + 484 * p->column);
    if (p->column == 1) a->inf.flg |= EASY_MIRROR_U;
    else a->inf.flg &= ~EASY_MIRROR_U;
  }
}

_TsSys* book_init(_RUV_WORK* w, s32 book) {
  const Member& m = kMembers[book];
  _TsSys* tp = ruv_page_create(w, m.ctrl, m.dest, sizeof(RUV_BOOK_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_BOOK_WORK*>(tp->work);
  p->book = book;
  f32* as = &p->alpha_scale;
  ruv_bar_label(w, 7, "前のページ", as);
  ruv_bar_label(w, 8, w->mode == 0 ? "ＲＵＶメニュー" : nullptr, as);
  ruv_bar_label(w, 9, "次のページ", as);
  for (s32 k = 7; k <= 9; ++k) easy_fnt_ctrl_cmd_unset(w->fnt_ctrl, k, EASY_FADE_OUT);
  ruv_page_bar_arrows(w);
  if (w->view_party_no > 0) --w->view_party_no;
  gh_trace("menu page %s start", m.page);
  return tp;
}

[[noreturn]] void book_ctrl(_TsSys* tp) {
  auto* p = static_cast<RUV_BOOK_WORK*>(tp->work);
  ruv_book_build(p);
  const Member& m = member(p);
  for (;;) {
    TsWait(1);
    s32 step = ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, m.spr, slide_part_no_33, 6, p->line_ctrl,
                                  m.line, 18);
    if (step == RUV_LIST_INPUT) {
      const s32 r = ruv_book_input(p);
      if (r == 0) continue;
      p->chosen = r > 0 ? p->page * RUV_BOOK_PAGE + p->column * 10 + p->row + 1 : 0;
      ruv_page_arrows_out(p->w);
      p->proc = RUV_LIST_FADE_OUT;
    }
    if (step != RUV_LIST_DONE) continue;
    _RUV_WORK* w = p->w;
    if (p->chosen == 0) ruv_page_hand_back(tp, 0);
    w->view_party_no = p->chosen;
    ruv_page_replace(tp, m.detail(w));
  }
}

void book_dest(_TsSys* tp) {
  auto* p = static_cast<RUV_BOOK_WORK*>(tp->work);
  if (!p) return;
  ruv_book_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

void ruv_book_build(RUV_BOOK_WORK* p) {
  const Member& m = member(p);
  f32* as = &p->alpha_scale;
  p->count = ruv_book_count(p->book);
  // A book without rows still has its one, empty, page.
  p->pages = std::max(1, (p->count + RUV_BOOK_PAGE - 1) / RUV_BOOK_PAGE);
  ruv_spr_make_all(p->spr_ctrl, m.spr, 8, as);
  for (s32 k : slide_part_no_33)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;
    }
  for (s32 k : {kSprArrow, kSprBar})
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      easy_cmn_ctrl_cmd_set(&s->inf, EASY_MOVE);
      s->inf.move_spd = 1.5f;
    }
  if (_EASY_SPR* a = p->spr_ctrl[kSprArrow]; a && p->spr_ctrl[kSprBar]) {
    a->inf.ppos = p->spr_ctrl[kSprBar]->inf.pos;
    a->inf.flg |= EASY_PARENT_OWN_X;
  }
  s32 cursor = p->w->view_party_no;
  if (cursor < 0 || cursor >= p->count) cursor = 0;
  p->page = cursor / RUV_BOOK_PAGE;
  p->column = (cursor % RUV_BOOK_PAGE) / 10;
  p->row = cursor % 10;
  place_cursor(p, true);
  ruv_fnt_make_all(p->fnt_ctrl, m.fnt, 4, as);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->pages);
  if (p->fnt_ctrl[1]) p->fnt_ctrl[1]->str = p->fnt_data[0];
  if (p->fnt_ctrl[3]) p->fnt_ctrl[3]->str = p->fnt_data[1];
  for (s32 k = 0; k < RUV_BOOK_PAGE; ++k) {
    const s32 c = k / 10, r = k % 10;
    _EASY_SPR_TBL star = *m.star;
    star.px = s16(m.star_x + 229 * c);
    star.py = s16(140 + 23 * r);
    p->spr_list_ctrl[k] = ruv_spr_make(&star, as);
    _EASY_FNT_TBL name = *m.name;
    name.x = s16(109 + 229 * c);
    name.y = s16(140 + 23 * r);
    if ((p->fnt_list_ctrl[k] = ruv_fnt_make(&name, as))) p->fnt_list_ctrl[k]->str = p->name[k];
  }
  fill(p);
  ruv_line_make_all(p->line_ctrl, m.line, 18, nullptr);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprArrow]);
  ruv_length_scale = 0.0f;
  p->proc = 2;
}

s32 ruv_book_input(RUV_BOOK_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    const s32 n = p->page * RUV_BOOK_PAGE + p->column * 10 + p->row + 1;
    if (n > p->count || !ruv_book_known(p->book, n)) return 0;
    PlaySe(0, RUV_SE_DECIDE);
    return 1;
  }
  if (trg & RUV_KEY_CANCEL) {
    PlaySe(0, RUV_SE_CANCEL);
    return -1;
  }
  if (p->count <= 0) return 0;  // the empty page: only cancel acts
  const s32 old_page = p->page, old_i = p->column * 10 + p->row;
  s32 i = old_i, last = last_of(p), page_step = 0;
  if (rpt & RUV_KEY_UP) {
    if (--i < 0) i = (trg & RUV_KEY_UP) ? last : 0;
  } else if (rpt & RUV_KEY_DOWN) {
    if (++i > last) i = (trg & RUV_KEY_DOWN) ? 0 : last;
  } else if (rpt & RUV_KEY_LEFT) {
    if (i / 10 == 0) page_step = -1;
    else i -= 10;
  } else if (rpt & RUV_KEY_RIGHT) {
    if (i / 10 == 1) page_step = 1;
    else if (i + 10 > last) page_step = 1;
    else i += 10;
  } else {
    return 0;
  }
  if (page_step) {
    p->page = ((p->page + page_step) % p->pages + p->pages) % p->pages;
    i = std::min(i, last_of(p));
  }
  p->column = i / 10;
  p->row = i % 10;
  bool moved = false;
  if (p->page != old_page) {
    fill(p);
    if (p->book != RUV_BOOK_ENEMY) {
      for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_unset(p->w->spr_ctrl, k, EASY_FADE_OUT);
      for (s32 k : {7, 9}) easy_fnt_ctrl_cmd_unset(p->w->fnt_ctrl, k, EASY_FADE_OUT);
    }
    moved = true;
  }
  if (i != old_i) {
    place_cursor(p, false);
    moved = true;
  }
  if (moved) PlaySe(0, RUV_SE_MOVE);
  return 0;
}

void ruv_book_free(RUV_BOOK_WORK* p) {
  ruv_page_objects_free(p);
  ruv_spr_free_all(p->spr_list_ctrl, RUV_BOOK_PAGE);
}

_TsSys* init_menu_33(_RUV_WORK* w) { return book_init(w, RUV_BOOK_ENEMY); }
_TsSys* init_menu_34(_RUV_WORK* w) { return book_init(w, RUV_BOOK_CATALOG); }
_TsSys* init_menu_35(_RUV_WORK* w) { return book_init(w, RUV_BOOK_WORD); }
void ctrl_menu_33(_TsSys* tp) { book_ctrl(tp); }
void ctrl_menu_34(_TsSys* tp) { book_ctrl(tp); }
void ctrl_menu_35(_TsSys* tp) { book_ctrl(tp); }
void dest_menu_33(_TsSys* tp) { book_dest(tp); }
void dest_menu_34(_TsSys* tp) { book_dest(tp); }
void dest_menu_35(_TsSys* tp) { book_dest(tp); }
