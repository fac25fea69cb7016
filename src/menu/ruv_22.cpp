// Menu page 22: the shop front (the net shop of the top menu, or a scene's
// shop in the menu's shop mode): news, money and points, and the choice of
// buying (page 28) or selling (page 27).
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_shop.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using namespace ruv_item_layout;

namespace {
constexpr s32 kSprCursor = 1, kSprBar = 2;
constexpr s32 kFntNewsTitle = 4, kFntNews = 5, kFntMoney = 8, kFntPoints = 9, kFntCm = 11;
constexpr s32 kNone = -1;

// The page's whole state, allocated with its task. The fonts point into text and fnt_data, so
// dest_menu_22 frees them before this block.
struct RUV_22_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[6];
  _EASY_FNT* fnt_ctrl[13];
  _EASY_LINE* line_ctrl[8];
  char fnt_data[2][32];
  char text[5][65];  // news 1..3, advertisements 1..2
  s32 shop_id;
  // cur is 0 for buying and 1 for selling; choice is the value taken on decide, or kNone after a
  // cancel.
  s32 cur, choice;
  s32 proc;
};
}  // namespace

const _EASY_SPR_TBL spr_tbl_22[6] = {
    {40, 128, 560, 56, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {80, 117, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {200, 117, 200, RUV_LIST_PITCH, 0, 0, 0, 0, 0x60ffe080u, 96, 0, 42, 0},
    {40, 255, 560, 90, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {40, 358, 560, 56, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {335, 128, 250, 50, 0, 0, 0, 0, kStripe, 64, 0, 41, 0},
};
const s32 slide_part_no_22[4] = {0, 3, 4, 5};

const _EASY_FNT_TBL fnt_tbl_22[13] = {
    RUV_ITEM_TXT(96, 117, 0, "商品を買う"),
    RUV_ITEM_TXT(96, 140, 0, "持ち物を売る"),
    {340, 117, 18, 18, kLabel, 255, 0, 50, "所持金", {}},
    {340, 140, 18, 18, kLabel, 255, 0, 50, "買物ポイント", {}},
    {72, 209, 18, 18, kLabel, 255, 0, 50, "最新のニュース", {}},
    RUV_ITEM_TXT(160, 232, 0, ""), RUV_ITEM_TXT(160, 255, 0, ""), RUV_ITEM_TXT(160, 278, 0, ""),
    RUV_ITEM_TXT(528, 117, 0x200, ""), RUV_ITEM_TXT(561, 140, 0x200, ""),
    RUV_ITEM_TXT(534, 117, 0, "ＭＴ"),
    RUV_ITEM_TXT(72, 347, 0, ""), RUV_ITEM_TXT(72, 370, 0, ""),
};

const _EASY_LINE_TBL line_tbl_22[8] = {
    RUV_ITEM_BOX(40, 100, 600, 156),
    RUV_ITEM_FRAME(40, 210, 600, 210), RUV_ITEM_FRAME(40, 300, 600, 300),
    RUV_ITEM_FRAME(40, 330, 600, 330), RUV_ITEM_FRAME(40, 386, 600, 386),
};

namespace {
void se(s32 id) { PlaySe(0, id); }

void title(RUV_22_WORK* p) {
  _RUV_WORK* w = p->w;
  ruv_list_page_bar(w, &p->alpha_scale, true);
  if (w->mode != 0)
    if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = "とじる";
}

// Clamping comes before formatting so that the texts show the clamped amounts. The fonts point at
// fnt_data, so calling this again is enough to refresh them.
void money_texts(RUV_22_WORK* p) {
  ruv_shop_clamp();
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", GameEnv.money);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", GameEnv.coupon);
}

void build(RUV_22_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_22, 6, as);
  for (s32 k : slide_part_no_22)
    if (_EASY_SPR* s = p->spr_ctrl[k]) {
      // ruv_spr_make_all was given the page's alpha scale for all six sprites. The sliding parts
      // must not follow it yet, since the fade-in starts only after the slide; ruv_page_faded_in
      // receives them afterwards.
      s->inf.flg &= ~EASY_ALPHA_SCALE;
      s->spr.org[0] = -1.0f;  // wiped in from the left edge
    }
  if (_EASY_SPR* c = p->spr_ctrl[kSprCursor]) {
    c->inf.flg |= EASY_MOVE;
    c->inf.move_spd = 2.0f;
    if (_EASY_SPR* b = p->spr_ctrl[kSprBar]) {
      // The bar takes its position from the cursor's, so input() moves the cursor alone.
      b->inf.ppos = c->inf.pos;
      b->inf.flg |= EASY_PARENT_OWN_X;
    }
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_22, 13, as);
  ruv_line_make_all(p->line_ctrl, line_tbl_22, 8, nullptr);
  const NETSHOP_PARAM_SHEET_TAG* row = ruv_shop_row(p->shop_id);
  if (row) {
    ruv_sheet_text(p->text[0], row->news);
    ruv_sheet_text(p->text[1], row->news2);
    ruv_sheet_text(p->text[2], row->news3);
    ruv_sheet_text(p->text[3], row->cm);
    ruv_sheet_text(p->text[4], row->cm2);
  }
  for (s32 i = 0; i < 3; ++i)
    if (p->fnt_ctrl[kFntNews + i]) p->fnt_ctrl[kFntNews + i]->str = p->text[i];
  for (s32 i = 0; i < 2; ++i)
    if (p->fnt_ctrl[kFntCm + i]) p->fnt_ctrl[kFntCm + i]->str = p->text[3 + i];
  // Outside mode 0 the news heading is left blank.
  if (p->w->mode != 0 && p->fnt_ctrl[kFntNewsTitle]) p->fnt_ctrl[kFntNewsTitle]->str = "";
  if (p->fnt_ctrl[kFntMoney]) p->fnt_ctrl[kFntMoney]->str = p->fnt_data[0];
  if (p->fnt_ctrl[kFntPoints]) p->fnt_ctrl[kFntPoints]->str = p->fnt_data[1];
  money_texts(p);
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  ruv_length_scale = 0.0f;
}

void input(RUV_22_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    se(RUV_SE_DECIDE);
    p->choice = p->cur;
    p->proc = 5;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->choice = kNone;
    p->proc = 5;
    return;
  }
  const s32 old = p->cur;
  // With two entries both directions wrap: up from 0 gives 1 and down from 1 gives 0.
  if (rpt & RUV_KEY_UP) p->cur = p->cur == 0 ? 1 : p->cur - 1;
  else if (rpt & RUV_KEY_DOWN) p->cur = p->cur == 1 ? 0 : p->cur + 1;
  if (p->cur == old) return;
  se(RUV_SE_MOVE);
  // Choice 0 puts the cursor at the table's y, 117, and choice 1 one list pitch below.
  if (_EASY_SPR* c = p->spr_ctrl[kSprCursor])
    easy_cmn_pos_reset(&c->inf, 2, 0.0f, f32(spr_tbl_22[kSprCursor].py + RUV_LIST_PITCH * p->cur));
}

// Runs when the fade-out has finished. It reads choice rather than cur, because a cancel leaves
// cur unchanged.
void act(_TsSys* tp, RUV_22_WORK* p) {
  _RUV_WORK* w = p->w;
  // The lines below count on the hand-back not returning, because kNone would otherwise select
  // page 27.
  if (p->choice == kNone) ruv_page_hand_back(tp, 0);
  set_alpha(w->fnt_ctrl[6] ? &w->fnt_ctrl[6]->inf : nullptr, 0.0f);
  // The shop travels to the child page in view_party_no, so it is set before that page is created.
  w->view_party_no = p->shop_id;
  w->sub_ctrl_ts2 = p->choice == 0 ? init_menu_28(w) : init_menu_27(w);
  p->proc = 1;
}

// Called each frame while a child page is open, and returns at once until sub_ctrl_ts2 is null.
// Then it sets up the bar again, hides the menu parts this page does not use and rewrites the
// money, which buying or selling may have changed.
void back(RUV_22_WORK* p) {
  _RUV_WORK* w = p->w;
  if (w->sub_ctrl_ts2) return;
  title(p);
  for (s32 k : {7, 9})
    if (_EASY_FNT* f = w->fnt_ctrl[k]) f->str = "";
  set_alpha(w->fnt_ctrl[6] ? &w->fnt_ctrl[6]->inf : nullptr, 255.0f);
  for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  ruv_page_arrows_out(w);
  money_texts(p);
  set_alpha(p->fnt_ctrl[1] ? &p->fnt_ctrl[1]->inf : nullptr, 255.0f);
  // Resumes at the fade-in, since the panels have already slid in.
  p->proc = 3;
}

// The page's task: slide in (2), fade in (3), input (4), fade out (5), then wait for the child
// page (1) and return to 3. A cancel leaves through act() instead. The loop has no exit of its
// own, so the task has to be ended from elsewhere.
void ctrl_menu_22(_TsSys* tp) {
  auto* p = static_cast<RUV_22_WORK*>(tp->work);
  build(p);
  for (;;) {
    switch (p->proc) {
      case 1:
        back(p);
        break;
      case 2:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_22, slide_part_no_22, 4, p->line_ctrl, line_tbl_22, nullptr, 8))
          p->proc = 3;
        break;
      case 3:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_22, 4, p->line_ctrl, 8, &p->alpha_scale);
          p->proc = 4;
        }
        break;
      case 4:
        input(p);
        break;
      case 5:
        if (ruv_fade_out(&p->alpha_scale)) act(tp, p);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

void dest_menu_22(_TsSys* tp) {
  auto* p = static_cast<RUV_22_WORK*>(tp->work);
  if (!p) return;
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, 6);
  ruv_fnt_free_all(p->fnt_ctrl, 13);
  ruv_line_free_all(p->line_ctrl, 8);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

_TsSys* init_menu_22(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_22, dest_menu_22, sizeof(RUV_22_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_22_WORK*>(tp->work);
  // The starting state has to be set here: ctrl_menu_22 does not set it, and state 0 would idle in
  // the default case. shop_id is also needed before the task first runs, as build() looks up its
  // row.
  p->proc = 2;
  p->shop_id = ruv_shop_choose(w->mode != 0);
  title(p);
  gh_trace("menu page 22 start shop %d", p->shop_id);
  return tp;
}
