// Menu pages 27 and 26: selling from the bag (tab "ぜんいん") and from each
// member's carried items; left and right move between the tabs.
#include <climits>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_sell.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_view.h"
#include "platform/snd_if.h"
#include "ui/ruv_05.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

using namespace ruv_item_layout;

namespace {
constexpr s32 kRows = RUV_SELL_ROWS;
constexpr s32 kRail = 259, kSpan = 258;
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * kRows;  // 393
constexpr s32 kRailX = 328, kRailTop = 114;
constexpr s32 kSprKnob = 4, kSprCursor = 13, kSprBar = 14, kSprIcon = 15, kSprQuantity = 27;
constexpr s32 kFntValues = 8, kFntText = 13;
constexpr s32 kValX = 576, kTitleX = 470, kQuantityX = 480;
constexpr s32 kMsgAsk = 720017, kMsgSold = 720018, kMsgFull = 720019, kMsgFullEnd = 720020;
constexpr s32 kSlotName = 5, kSlotTotal = 10, kSlotQ = 12;
// The value must differ from -1, which means the bag, and from the party indexes, which start at
// 0.
constexpr s32 kLeave = -2;

// The page runs from kBuild down to kList, and moves between kList and kQuantity until a cancel, a
// tab change or a refused sale leads to kFadeOut. kBuild has to stay 0, since no code here sets
// proc before the first pass.
enum : s32 { kBuild, kSlide, kFadeIn, kList, kQuantity, kFadeOut };

struct RUV_27_WORK {
  _RUV_WORK* w;
  // The task that animates the cursor; it is started in build and has to be ended before its
  // sprite is freed.
  _TsSys* cur_tp;
  // The tabs reached by left [0] and right [1], worked out once when the page is created.
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[28];
  _EASY_FNT* fnt_ctrl[19];
  _EASY_FNT* fnt_list_ctrl[kRows];
  _EASY_FNT* fnt_list_ctrl2[kRows];
  _EASY_LINE* line_ctrl[27];
  char fnt_data[5][32];  // purse, bank, count held, quantity, total
  char fnt_data2[kRows][32];
  char names[kRows][32];
  char text[6][33];
  RuvSellList* l;
  s32 member;  // party index, -1 the bag
  // The quantity to sell. It goes back to 1 whenever the quantity step is entered, cancelled or
  // completed with a sale.
  s32 q;
  s32 proc;
  s32 next;  // the tab to go to, or kLeave
};
}  // namespace

// The back panels, the rail and the list stripes. The knob, its end pieces, the cursor, the icons
// and the quantity cursor do not take part in the slide.
const s32 slide_part_no_27[10] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12};

// The kSpr constants index this table: knob 4, stripes 7 to 12, cursor 13, bar 14, twelve icons 15
// to 26, quantity cursor 27. That last one has alpha 0 and stays hidden until quantity_cursor
// turns it on.
const _EASY_SPR_TBL spr_tbl_27[28] = {
    {kPanelX, (106 + 222) / 2, kPanelW, 116, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (240 + kBottom) / 2, kPanelW, kBottom - 240, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kRailX - 6, kRailTop + kRail / 2, 12, kRail, 0, 0, 16, 64, kWhite, 160, 42, 41, 0},
    {kRailX, kRailTop - 6, 12, 12, 0, 64, 16, 16, kWhite, 255, 42, 42, 0},
    {kRailX, kRailTop, 10, kRail, 16, 0, 16, kRail, kWhite, 255, 42, 43, 0},
    {kRailX, kRailTop + kRail + 6, 12, 12, 0, 80, 16, 16, kWhite, 255, 42, 42, 0},
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    RUV_ITEM_STRIPE(0), RUV_ITEM_STRIPE(1), RUV_ITEM_STRIPE(2), RUV_ITEM_STRIPE(3), RUV_ITEM_STRIPE(4), RUV_ITEM_STRIPE(5),
    {44, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + 4 + 126, RUV_LIST_Y, 252, RUV_LIST_PITCH, 0, 0, 0, 0, 0x60ffe080u, 96, 0, 42, 0},
    RUV_ITEM_ICON(0), RUV_ITEM_ICON(1), RUV_ITEM_ICON(2), RUV_ITEM_ICON(3), RUV_ITEM_ICON(4), RUV_ITEM_ICON(5),
    RUV_ITEM_ICON(6), RUV_ITEM_ICON(7), RUV_ITEM_ICON(8), RUV_ITEM_ICON(9), RUV_ITEM_ICON(10), RUV_ITEM_ICON(11),
    {kQuantityX, 186, 20, 20, 0, 0, 32, 32, kWhite, 0, kTexCursor, 45, 0},
};

// Slots 8 to 12 are the five values and 13 to 18 the six description lines; build points them at
// the work block's buffers, so inserting a row means moving kFntValues and kFntText too.
const _EASY_FNT_TBL fnt_tbl_27[19] = {
    {kTitleX, 68, 20, 20, kWhite, 255, 0, 50, "持ち物を売る", {}},
    RUV_ITEM_TXT(0, 0, 0, ""),
    RUV_ITEM_TXT(kQuantityX + 16, 186, 0, "×"),
    {388, 117, 18, 18, kLabel, 255, 0, 50, "所持金", {}},
    {388, 140, 18, 18, kLabel, 255, 0, 50, "バンク", {}},
    {388, 163, 18, 18, kLabel, 255, 0, 50, "所持数", {}},
    {388, 186, 18, 18, kLabel, 255, 0, 50, "売却数", {}},
    {388, 209, 18, 18, kLabel, 255, 0, 50, "合計額", {}},
    RUV_ITEM_TXT(kValX, 117, 0x200, ""), RUV_ITEM_TXT(kValX, 140, 0x200, ""), RUV_ITEM_TXT(kValX, 163, 0x200, ""),
    RUV_ITEM_TXT(kValX, 186, 0x200, ""), RUV_ITEM_TXT(kValX, 209, 0x200, ""),
    RUV_ITEM_TXT(382, 255, 0, ""), RUV_ITEM_TXT(382, 278, 0, ""), RUV_ITEM_TXT(382, 301, 0, ""),
    RUV_ITEM_TXT(382, 324, 0, ""), RUV_ITEM_TXT(382, 347, 0, ""), RUV_ITEM_TXT(382, 370, 0, ""),
};
const _EASY_FNT_TBL fnt_tbl_27_list = {80, RUV_LIST_Y, 18, 18, kWhite, 255, 0, 50, "", {}};
const _EASY_FNT_TBL fnt_tbl_27_list2 = {303, RUV_LIST_Y, 18, 18, kWhite, 255, 0x200, 50, "", {}};

const _EASY_LINE_TBL line_tbl_27[27] = {
    RUV_ITEM_BOX(kListX, kTop, kListX + kListW, kBottom),
    RUV_ITEM_SEP(1), RUV_ITEM_SEP(2), RUV_ITEM_SEP(3), RUV_ITEM_SEP(4), RUV_ITEM_SEP(5), RUV_ITEM_SEP(6),
    RUV_ITEM_SEP(7), RUV_ITEM_SEP(8), RUV_ITEM_SEP(9), RUV_ITEM_SEP(10), RUV_ITEM_SEP(11),
    RUV_ITEM_BOX(kPanelX, 106, kPanelX + kPanelW, 222),
    RUV_ITEM_BOX(kPanelX, 240, kPanelX + kPanelW, kBottom),
    RUV_ITEM_MSEP(128), RUV_ITEM_MSEP(151), RUV_ITEM_MSEP(174), RUV_ITEM_MSEP(197),
};

namespace {
void se(s32 id) { PlaySe(0, id); }

s32 chara_of(const RUV_27_WORK* p) { return p->member >= 0 ? p->w->party_id[p->member] : 0; }

// Rebuilds the list from the bag or from one member's save. The fit must follow, because a sale
// can shorten the list and leave row and scroll beyond its end.
void collect(RUV_27_WORK* p) {
  if (!p->l) return;
  if (p->member < 0) ruv_sell_bag(p->l);
  else ruv_sell_member(p->l, ruv_05_save(p->w, p->member));
  ruv_list_fit(&p->l->row, &p->l->scroll, p->l->num, kRows);
}

// Fills all twelve visible rows, blank ones too, so that nothing remains from a longer list. With
// 10 entries and scroll 3, rows 0 to 6 show entries 3 to 9, and rows 7 to 11 get empty texts and
// hidden icons.
void rows(RUV_27_WORK* p) {
  const RuvSellList* l = p->l;
  const s32 num = l ? l->num : 0, scroll = l ? l->scroll : 0;
  for (s32 r = 0; r < kRows; ++r) {
    const s32 k = scroll + r;
    p->names[r][0] = p->fnt_data2[r][0] = 0;
    const ITEM_PARAM_SHEET_TAG* row = k < num ? ruv_item_row(l->item_type[k]) : nullptr;
    _EASY_SPR* icon = p->spr_ctrl[kSprIcon + r];
    if (row) {
      ruv_sheet_text(p->names[r], row->name);
      if (icon) ruv_spr_tex_name(icon, ruv_item_icon(row->icon_no));
      // A price of zero or less is shown as a word saying the item cannot be sold.
      if (l->item_price[k] <= 0) ruv_fmt_zen(p->fnt_data2[r], sizeof p->fnt_data2[r], "%s", "売れない");
      else ruv_fmt_zen(p->fnt_data2[r], sizeof p->fnt_data2[r], "%lld", static_cast<long long>(l->item_price[k]));
    }
    set_alpha(icon ? &icon->inf : nullptr, row ? 255.0f : 0.0f);
  }
  const s32 len = ruv_list_knob_len(num, kRows, kRail);
  ruv_list_knob(p->spr_ctrl[kSprKnob], spr_tbl_27[kSprKnob], len, ruv_list_knob_step(num, kRows, kSpan, len), scroll);
  // The scroll is passed along so that the stripes can move with the entries and not stay with the
  // screen rows.
  ruv_list_stripes(p->spr_ctrl, spr_tbl_27, 7, 6, scroll);
}

// Redraws what depends on the selected entry and on q. With nothing selected k is -1: the
// description is cleared, and the count, quantity and total read 0 while purse and bank are still
// shown.
void details(RUV_27_WORK* p) {
  const RuvSellList* l = p->l;
  const s32 k = l ? ruv_sell_current(l) : -1;
  ruv_list_cursor(p->spr_ctrl[kSprCursor], p->spr_ctrl[kSprBar], k < 0 ? 0 : l->num, l ? l->row : 0);
  ruv_item_text(p->text, k < 0 ? nullptr : ruv_item_row(l->item_type[k]));
  const s64 price = k < 0 ? 0 : l->item_price[k];
  const long long vals[5] = {GameEnv.money, GameEnv.bank, k < 0 ? 0 : l->item_num[k], k < 0 ? 0 : p->q,
                             static_cast<long long>(k < 0 ? 0 : price * p->q)};
  for (s32 i = 0; i < 5; ++i) ruv_fmt_zen(p->fnt_data[i], sizeof p->fnt_data[i], "%lld", vals[i]);
}

void quantity_cursor(RUV_27_WORK* p, bool on) {
  if (_EASY_SPR* q = p->spr_ctrl[kSprQuantity]) set_alpha(&q->inf, on ? 255.0f : 0.0f);
}

void build(RUV_27_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_27, 28, slide_part_no_27, 10, kSprKnob, kSprCursor, as);
  ruv_shop_list_objects(p->spr_ctrl, 28, kSprCursor, kSprBar, p->fnt_list_ctrl, p->fnt_list_ctrl2, kRows,
                        fnt_tbl_27_list, fnt_tbl_27_list2, p->names, p->fnt_data2, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_27, 19, as);
  for (s32 i = 0; i < 5; ++i)
    if (p->fnt_ctrl[kFntValues + i]) p->fnt_ctrl[kFntValues + i]->str = p->fnt_data[i];
  for (s32 i = 0; i < 6; ++i)
    if (p->fnt_ctrl[kFntText + i]) p->fnt_ctrl[kFntText + i]->str = p->text[i];
  ruv_line_make_all(p->line_ctrl, line_tbl_27, 27, nullptr);
  // The animation needs the cursor sprite, so it starts after ruv_list_sprites has made it.
  p->cur_tp = ruv_cursor_anime(p->spr_ctrl[kSprCursor]);
  ruv_length_scale = 0.0f;
}

// The order matters: rows and details read the entries, row and scroll that collect has just
// brought up to date.
void refresh(RUV_27_WORK* p) {
  collect(p);
  rows(p);
  details(p);
}

// Starts the way out only; hand_over acts on next once the fade has finished.
void leave(RUV_27_WORK* p, s32 next) {
  p->next = next;
  p->proc = kFadeOut;
  ruv_page_arrows_out(p->w);
}

// Asks, then moves the goods and the money. It relies on a list with a selected entry, which
// list_input checks before it enters kQuantity. The id, slot and total are used before refresh
// rebuilds the list, after which k may mean another item.
void sale(RUV_27_WORK* p) {
  RuvSellList* l = p->l;
  const s32 k = ruv_sell_current(l);
  const s32 id = l->item_type[k];
  // The quantity is widened first, so the product is formed in 64 bits.
  const s64 t = s64(p->q) * l->item_price[k];
  se(RUV_SE_DECIDE);
  if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id)) scp_message_val_str_set(kSlotName, row->name);
  scp_message_val_int_set(kSlotQ, p->q);
  // Just the number in the message is capped: a total of 2147483648 reads 2147483647, while the
  // sale itself gets the full t.
  scp_message_val_int_set(kSlotTotal, s32(t > INT_MAX ? INT_MAX : t));
  scp_message(kMsgAsk);
  // Without a yes the page stays in kQuantity with q unchanged.
  if (scp_message_YN() != 1) {
    scp_message_close();
    return;
  }
  scp_message(kMsgSold);
  // Room for the money is tested before any goods move, so a refusal costs the player nothing. It
  // also ends the page instead of going back to the list.
  if (!ruv_sell_fits(t)) {
    scp_message(kMsgFull);
    scp_message(kMsgFullEnd);
    scp_message_close();
    gh_trace("shop sale refused: the purse is full");
    quantity_cursor(p, false);
    leave(p, kLeave);
    return;
  }
  scp_message_close();
  // Goods in the bag are found by item id, a member's by the slot they are carried in, since the
  // same item may lie in several slots.
  if (p->member < 0) ruv_sell_from_bag(id, p->q, t);
  else ruv_sell_from_member(chara_of(p), l->item_slot[k], p->q, t);
  ruv_shop_result(p->w, 0x5);
  p->q = 1;
  quantity_cursor(p, false);
  // The count held, the purse and perhaps the list itself have changed, so everything is read
  // again.
  refresh(p);
  p->proc = kList;
}

void quantity_input(RUV_27_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->q = 1;
    quantity_cursor(p, false);
    details(p);
    p->proc = kList;
    return;
  }
  if (trg & RUV_KEY_DECIDE) {
    sale(p);
    return;
  }
  const s32 dir = (rpt & RUV_KEY_RIGHT) ? 1 : (rpt & RUV_KEY_LEFT) ? -1 : 0;
  if (!dir) return;
  // The count held is passed as the limit, so the step knows how many can be sold.
  p->q = ruv_q_step(p->q, dir, p->l->item_num[ruv_sell_current(p->l)]);
  details(p);
}

void list_input(RUV_27_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  // False both for an empty list and for one that could not be allocated. Cancel and the tab keys
  // still work then, so the player can leave an empty tab.
  const bool any = p->l && ruv_sell_current(p->l) >= 0;
  if (trg & RUV_KEY_DECIDE) {
    if (!any) return;
    se(RUV_SE_DECIDE);
    p->q = 1;
    quantity_cursor(p, true);
    details(p);
    p->proc = kQuantity;
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    leave(p, kLeave);
    return;
  }
  if (rpt & (RUV_KEY_LEFT | RUV_KEY_RIGHT)) {
    se(RUV_SE_MOVE);
    const s32 next = p->jump[(rpt & RUV_KEY_LEFT) ? 0 : 1];
    gh_trace("shop tab %d -> %d", p->member, next);
    leave(p, next);
    return;
  }
  if (!any) return;
  // The row texts depend on scroll and not on the cursor, so they are rebuilt only when the list
  // has scrolled; the details follow each move.
  const s32 scroll = p->l->scroll;
  if (!ruv_list_move(&p->l->row, &p->l->scroll, kRows, p->l->num)) return;
  if (p->l->scroll != scroll) rows(p);
  details(p);
}

// Runs inside the task it ends. ruv_sub_page_end does not come back, so the kLeave branch does not
// run on into the tab change.
void hand_over(_TsSys* tp, RUV_27_WORK* p) {
  _RUV_WORK* w = p->w;
  if (p->next == kLeave) {
    w->sub_ctrl_ts2 = nullptr;
    ruv_sub_page_end(tp);
  }
  w->view_party_no = p->next;
  // The next tab's page is created and stored in the menu before this one ends, as nothing after
  // the end call would run.
  w->sub_ctrl_ts2 = ruv_sell_page(w, p->next);
  ruv_sub_page_end(tp);
}

void ctrl_menu_27(_TsSys* tp) {
  auto* p = static_cast<RUV_27_WORK*>(tp->work);
  ruv_shop_clamp();
  // If this fails the page still opens as an empty list: collect, rows, details and list_input all
  // test the pointer, and the quantity step cannot be reached without an entry.
  p->l = static_cast<RuvSellList*>(_vq_malloc(sizeof(RuvSellList)));
  if (p->l) {
    // The block is not cleared by the allocation, and collect fits row and scroll as it finds
    // them, so they need a starting value.
    p->l->row = p->l->scroll = 0;
  } else {
    gh_trace("menu page 27 no memory for the list");
  }
  build(p);
  for (;;) {
    switch (p->proc) {
      case kBuild:
        refresh(p);
        p->proc = kSlide;
        break;
      case kSlide:
        if (ruv_slide_in_ctrl(p->spr_ctrl, spr_tbl_27, slide_part_no_27, 10, p->line_ctrl, line_tbl_27, nullptr, 27))
          p->proc = kFadeIn;
        break;
      case kFadeIn:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_page_faded_in(p->spr_ctrl, slide_part_no_27, 10, p->line_ctrl, 27, &p->alpha_scale);
          p->proc = kList;
        }
        break;
      case kList:
        list_input(p);
        break;
      case kQuantity:
        quantity_input(p);
        break;
      case kFadeOut:
        // The fade runs over several frames, and the tab change or exit waits until it reports
        // that it is done.
        if (ruv_fade_out(&p->alpha_scale)) hand_over(tp, p);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

// The animation task goes first, as it works on the cursor sprite. The texts point into p and the
// list pointer lives there, so p is freed last.
void dest_menu_27(_TsSys* tp) {
  auto* p = static_cast<RUV_27_WORK*>(tp->work);
  if (!p) return;
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, 28);
  ruv_fnt_free_all(p->fnt_ctrl, 19);
  ruv_fnt_free_all(p->fnt_list_ctrl, kRows);
  ruv_fnt_free_all(p->fnt_list_ctrl2, kRows);
  ruv_line_free_all(p->line_ctrl, 27);
  if (p->l) _vq_free(p->l);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

// Creates the page for any tab; the entries of pages 26 and 27 and the tab change in hand_over all
// come through here.
_TsSys* ruv_sell_page(_RUV_WORK* w, s32 member) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_27, dest_menu_27, sizeof(RUV_27_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_27_WORK*>(tp->work);
  // An index outside the party falls back to the bag: with three members 0 to 2 are kept, and 3
  // becomes -1.
  p->member = member < 0 || member >= w->party_num ? -1 : member;
  p->q = 1;
  w->view_party_no = p->member;
  // Uses the checked index, and must come before ruv_page_bar, which is given the result.
  ruv_side_jumps(p->member, w->party_num, p->jump);
  ruv_page_bar(w, p->jump, &p->alpha_scale);
  if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = "ショップメイン";
  gh_trace("menu page %s start tab %d", p->member < 0 ? "27" : "26", p->member);
  return tp;
}

_TsSys* init_menu_27(_RUV_WORK* w) {
  w->view_party_no = -1;
  return ruv_sell_page(w, -1);
}
