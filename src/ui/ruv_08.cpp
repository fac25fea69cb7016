// Menu page 08: the move-pack destinations.
#include "ui/ruv_08.h"
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "script/scp_map.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_items.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
// Shows the move-pack destinations and warps the party to the chosen one. init_menu_08 sets the
// bottom bar, then the page task builds its objects and runs fade-in, input and fade-out by proc.
// Input changes page, col and row through ruv_08_step and new_page; those three values select the
// destination, and cursor() and counter() bring the screen into line with them. The list rules are
// in ruv_08_list.cpp, which also writes the names into the buffers that the list fonts point at.
constexpr u32 kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u, kHigh = 0x60ffe080u, kWhite = 0xffffffffu;
constexpr u32 kLabel = 0xffccffccu;
constexpr s32 kX = 93, kColStep = 229, kY = 140, kLeft = 60, kRight = 580, kTop = kY - RUV_LIST_PITCH / 2, kBottom = kTop + 10 * RUV_LIST_PITCH;
constexpr s32 kSprCursor = 6, kSprHigh = 7, kCursorMirrorX = 484;
}  // namespace

const s32 slide_part_no_08[6] = {0, 1, 2, 3, 4, 5};

#define STRIPE(j) {kLeft, s16(kY + 2 * RUV_LIST_PITCH * j), kRight - kLeft, RUV_LIST_PITCH, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
// Index 0 is the panel, 1 to 5 the stripes behind every second row, 6 the cursor and 7 the
// highlight. build treats 0 to 5 and 6 to 7 as groups, so the order matters.
const _EASY_SPR_TBL spr_tbl_08[8] = {
    {kLeft, (kTop + kBottom) / 2, kRight - kLeft, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    STRIPE(0), STRIPE(1), STRIPE(2), STRIPE(3), STRIPE(4),
    {70, kY, 24, 24, 0, 0, 32, 32, kWhite, 255, 29, 45, 0},
    {kX - 10 + 110, kY, 220, RUV_LIST_PITCH, 0, 0, 0, 0, kHigh, 96, 0, 42, 0},
};
#undef STRIPE
const _EASY_SPR_TBL spr_tbl_08_list = {kX - 12, kY, 16, 16, 0, 0, 32, 32, kWhite, 0, 22, 44, 0};

const _EASY_FNT_TBL fnt_tbl_08[6] = {
    {400, 390, 18, 18, kLabel, 255, 0, 50, "残り個数", {}},
    {540, 100, 18, 18, kWhite, 255, 0x200, 50, "", {}},
    {546, 100, 18, 18, kWhite, 255, 0, 50, "／", {}},
    {600, 100, 18, 18, kWhite, 255, 0x200, 50, "", {}},
    {kLeft + 10, 390, 18, 18, kWhite, 255, 0, 50, "", {}},
    {600, 390, 18, 18, kWhite, 255, 0x200, 50, "", {}},
};
const _EASY_FNT_TBL fnt_tbl_08_list = {kX, kY, 18, 18, kWhite, 255, 0, 50, "", {}};

#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define SEP(i) FRAME(kLeft, kTop + RUV_LIST_PITCH * (i), kRight, kTop + RUV_LIST_PITCH * (i))
const _EASY_LINE_TBL line_tbl_08[16] = {
    FRAME(kLeft, kTop, kRight, kTop), FRAME(kLeft, kBottom, kRight, kBottom),
    FRAME(kLeft, kTop, kLeft, kBottom), FRAME(kRight, kTop, kRight, kBottom),
    FRAME(kX + kColStep - 12, kTop, kX + kColStep - 12, kBottom),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6), SEP(7), SEP(8), SEP(9),
    FRAME(kLeft, 380, kRight, 380), FRAME(kLeft, 412, kRight, 412),
};
#undef SEP
#undef FRAME

namespace {
void se(s32 id) { PlaySe(0, id); }

// The bottom bar's labels: with more than one page the side labels name
// the page steps; with one they are emptied and the icons faded out.
void bar(RUV_08_WORK* p) {
  _RUV_WORK* w = p->w;
  // Exactly 20 destinations still fit on one page, hence the strict comparison.
  const bool pages = ruv_08_count() > RUV_08_ROWS;
  const char* str[3] = {pages ? "前のページ" : "", "キャンセル", pages ? "次のページ" : ""};
  for (s32 i = 0; i < 3; ++i) {
    ruv_bar_label(w, 7 + i, str[i], &p->alpha_scale);
    if (_EASY_FNT* f = w->fnt_ctrl[7 + i]) {
      if (!pages && i != 1) easy_cmn_ctrl_cmd_set(&f->inf, EASY_FADE_OUT);
      else easy_cmn_ctrl_cmd_unset(&f->inf, EASY_FADE_OUT);
    }
  }
  if (pages) ruv_page_bar_arrows(w);
  else
    for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
}

void counter(RUV_08_WORK* p) {
  // page counts from 0, while the number shown counts from 1.
  ruv_fmt_zen(p->fnt_data[0], 7, "%d", p->page + 1);
  ruv_fmt_zen(p->fnt_data[1], 7, "%d", ruv_08_pages());
  ruv_fmt_zen(p->fnt_data[2], 7, "%d", ruv_bag_count(RUV_ITEM_MOVEPACK));
}

void cursor(RUV_08_WORK* p) {
  if (_EASY_SPR* c = p->spr_ctrl[kSprCursor]) {
    // Sets a destination and lets the move flag from build carry the sprite there. Column 1 puts
    // the cursor at 70 + 484 = 554, beyond the right-hand column, and mirrors it to face the list.
    c->inf.destination[0] = f32(spr_tbl_08[kSprCursor].px + (p->col ? kCursorMirrorX : 0));
    c->inf.destination[1] = f32(spr_tbl_08[kSprCursor].py + RUV_LIST_PITCH * p->row);
    if (p->col) c->inf.flg |= EASY_MIRROR_U;
    else c->inf.flg &= ~EASY_MIRROR_U;
  }
  if (_EASY_SPR* h = p->spr_ctrl[kSprHigh]) {
    h->inf.destination[0] = f32(spr_tbl_08[kSprHigh].px + kColStep * p->col);
    h->inf.destination[1] = f32(spr_tbl_08[kSprHigh].py + RUV_LIST_PITCH * p->row);
  }
}

void build(RUV_08_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_08, 8, as);
  for (s32 k = 0; k < 8; ++k)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      if (k <= 5) {
        s->spr.org[0] = -1.0f;
        // The panel and stripes do not follow the page's alpha scale. They are the same six parts
        // that ctrl_menu_08 hands to ruv_page_faded_in through slide_part_no_08.
        s->inf.flg &= ~EASY_ALPHA_SCALE;
      }
      if (k >= kSprCursor) {
        s->inf.flg |= EASY_MOVE;
        s->inf.move_spd = 2.0f;
      }
    }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_08, 6, as);
  for (s32 i = 0; i < RUV_08_ROWS; ++i) {
    _EASY_FNT_TBL f = fnt_tbl_08_list;
    _EASY_SPR_TBL s = spr_tbl_08_list;
    // Entries run across before they run down: i = 5 is column 1, row 2. ruv_08_current numbers
    // them the same way, so the two must change together.
    f.x = s16(kX + kColStep * (i % 2));
    f.y = s16(kY + RUV_LIST_PITCH * (i / 2));
    s.px = s16(f.x - 12);
    s.py = f.y;
    // The font keeps a pointer to the name buffer, so turning a page needs no new font.
    if ((p->fnt_list_ctrl[i] = ruv_fnt_make(&f, as))) p->fnt_list_ctrl[i]->str = p->names[i];
    p->spr_list_ctrl[i] = ruv_spr_make(&s, as);
  }
  ruv_line_make_all(p->line_ctrl, line_tbl_08, 16, nullptr);
  if (p->fnt_ctrl[1]) p->fnt_ctrl[1]->str = p->fnt_data[0];
  if (p->fnt_ctrl[3]) p->fnt_ctrl[3]->str = p->fnt_data[1];
  if (p->fnt_ctrl[5]) p->fnt_ctrl[5]->str = p->fnt_data[2];
  if (const ITEM_PARAM_SHEET_TAG* r = ruv_item_row(RUV_ITEM_MOVEPACK)) ruv_sheet_text(p->item_name, r->name);
  if (p->fnt_ctrl[4]) p->fnt_ctrl[4]->str = p->item_name;
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  // Has to follow the list loop, because it also sets the alpha of the list sprites made there.
  update_movepack_page(p, 0);
  counter(p);
  cursor(p);
}

void new_page(RUV_08_WORK* p, s32 d) {
  const s32 n = ruv_08_pages();
  // Wraps both ways: from page 0 of 3, a step of -1 gives 2. ruv_08_pages returns at least 1, so
  // the division is defined.
  const s32 page = ((p->page + d) % n + n) % n;
  // With a single page the step leads back to the same page, and nothing is redrawn.
  if (page == p->page) return;
  p->page = page;
  update_movepack_page(p, page);
  counter(p);
  bar(p);
}

// Decide: true when the warp ran and the page leaves.
bool decide(RUV_08_WORK* p) {
  const s32 id = ruv_08_choice(p);
  // The two failures differ for the player: 0 is silent, while -1, the current map, plays the
  // refusal sound. The page stays open in both cases.
  if (id <= 0) {
    if (id < 0) se(RUV_SE_REFUSED);
    return false;
  }
  se(RUV_SE_DECIDE);
  gh_trace("menu page 08 warp %d", id);
  scp_movepack_jump(id);
  return true;
}

void input(RUV_08_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    if (decide(p)) p->proc = 2;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->proc = 2;
    return;
  }
  // The old position is kept so that one comparison at the end decides on the sound and the cursor
  // update, whichever key was handled.
  const s32 page = p->page, col = p->col, row = p->row;
  // The new-press bit goes along with the repeat, so holding the key stops at the end of the list
  // instead of wrapping.
  if (rpt & RUV_KEY_UP) ruv_08_step(p, -1, trg & RUV_KEY_UP);
  else if (rpt & RUV_KEY_DOWN) ruv_08_step(p, 1, trg & RUV_KEY_DOWN);
  else if (rpt & RUV_KEY_LEFT) {
    // Left in the left column turns the page back and keeps col and row; right in the right column
    // does the reverse.
    if (p->col == 0) new_page(p, -1);
    else p->col = 0;
  } else if (rpt & RUV_KEY_RIGHT) {
    if (p->col == 1) new_page(p, 1);
    else p->col = 1;
  }
  if (page == p->page && col == p->col && row == p->row) return;
  se(RUV_SE_MOVE);
  cursor(p);
}
}  // namespace

_TsSys* init_menu_08(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_08, dest_menu_08, sizeof(RUV_08_WORK));
  if (!tp) return nullptr;
  bar(static_cast<RUV_08_WORK*>(tp->work));
  gh_trace("menu page 08 start %d", ruv_08_count());
  return tp;
}

void ctrl_menu_08(_TsSys* tp) {
  auto* p = static_cast<RUV_08_WORK*>(tp->work);
  build(p);
  for (;;) {
    TsWait(1);
    switch (p->proc) {
      case 0:  // the page starts at its fade-in: it has no wipe-in
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_08, 6, p->line_ctrl, 16, &p->alpha_scale);
          p->proc = 1;
        }
        break;
      case 1:
        input(p);
        break;
      // Lasts a single pass, so the arrows are sent out once before the fade begins.
      case 2:
        ruv_page_arrows_out(p->w);
        p->proc = 3;
        break;
      case 3:
        if (ruv_fade_out(&p->alpha_scale)) {
          gh_trace("menu page 08 back");
          ruv_sub_page_end(tp);
        }
        break;
      default:
        break;
    }
  }
}

void dest_menu_08(_TsSys* tp) {
  auto* p = static_cast<RUV_08_WORK*>(tp->work);
  if (!p) return;
  ruv_page_objects_free(p);
  // The list sprites are released by a call of their own, ahead of the work block that holds their
  // pointers.
  ruv_spr_free_all(p->spr_list_ctrl, RUV_08_ROWS);
  _vq_free(p);
  tp->work = nullptr;
}
