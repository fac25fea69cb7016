// Menu page 28: buying. The goods of one shop row with their prices, the
// item's details and how many the party holds, the quantity, and the
// purchase paid from the purse, the bank covering a shortfall after asking.
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_view.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

using namespace ruv_item_layout;

namespace {
constexpr s32 kMsgAsk = 720003, kMsgBought = 720004, kMsgPoints = 720005, kMsgPointsEnd = 720008;
constexpr s32 kMsgEarned = 720009, kMsgShort = 720013, kMsgBank = 720061, kMsgNoBank = 720063, kMsgBroke = 720066;
constexpr s32 kSeBought = 103;
constexpr s32 kSlotName = 5, kSlotTotal = 10, kSlotQ = 12, kSlotPoints = 15;

enum : s32 { kRows, kDetails, kSlide, kFadeIn, kList, kQuantity, kFadeOut };

struct RUV_28_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  RuvShopView v;
  RuvBuyList l;
  s32 proc;
};
}  // namespace

namespace {
void se(s32 id) { PlaySe(0, id); }

void back_to_list(RUV_28_WORK* p) {
  p->l.q = 1;
  p->proc = kList;
  ruv_buy_view_details(&p->v, &p->l);
}

void purchase(RUV_28_WORK* p) {
  RuvBuyList& l = p->l;
  const s32 k = l.scroll + l.row;
  if (k < 0 || k >= l.num) return;
  const s32 id = l.item_type[k];
  const s64 t = s64(l.q) * l.item_num[k];
  // Nothing is taken for goods the bag cannot hold.
  if (RUV_BAG_MAX - ruv_bag_count(id) < l.q) {
    se(RUV_SE_REFUSED);
    return;
  }
  se(RUV_SE_DECIDE);
  if (GameEnv.money < t) {
    scp_message(kMsgShort);
    if (ruv_funds() < t) {
      if (!flag_bit(RUV_FLAG_SHORT)) {
        flag_bit_set(RUV_FLAG_SHORT);
        scp_message(kMsgBroke);
      }
      scp_message_close();
      se(RUV_SE_CANCEL);
      back_to_list(p);
      return;
    }
    scp_message(kMsgBank);
    if (scp_message_YN() != 1) {
      scp_message(kMsgNoBank);
      scp_message_close();
      back_to_list(p);
      return;
    }
  }
  if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id)) scp_message_val_str_set(kSlotName, row->name);
  scp_message_val_int_set(kSlotQ, l.q);
  scp_message_val_int_set(kSlotTotal, s32(t));  // t is within the funds here
  scp_message(kMsgAsk);
  if (scp_message_YN() != 1) {
    scp_message_close();
    return;
  }
  se(kSeBought);
  scp_message(kMsgBought);
  if (!flag_bit(RUV_FLAG_POINTS)) {
    scp_message_val_int_set(kSlotTotal, 100);
    scp_message_val_int_set(kSlotPoints, 1);
    for (s32 m = kMsgPoints; m <= kMsgPointsEnd; ++m) scp_message(m);
    flag_bit_set(RUV_FLAG_POINTS);
  }
  scp_message_wait();
  scp_message_val_int_set(kSlotPoints, ruv_buy_points(t));
  scp_message(kMsgEarned);
  scp_message_close();
  ruv_buy_pay(id, l.q, t);
  ruv_shop_result(p->w, 0x4);
  back_to_list(p);
}

void quantity_input(RUV_28_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    back_to_list(p);
    ruv_buy_view_quantity(&p->v, false);
    return;
  }
  if (trg & RUV_KEY_DECIDE) {
    purchase(p);
    ruv_buy_view_quantity(&p->v, p->proc == kQuantity);
    return;
  }
  const s32 dir = (rpt & RUV_KEY_RIGHT) ? 1 : (rpt & RUV_KEY_LEFT) ? -1 : 0;
  if (!dir) return;
  const s32 k = p->l.scroll + p->l.row;
  const s32 q = ruv_q_step(p->l.q, dir, ruv_buy_max(ruv_funds(), p->l.item_num[k], ruv_bag_count(p->l.item_type[k])));
  if (q == p->l.q) return;
  se(RUV_SE_MOVE);
  p->l.q = q;
  ruv_buy_view_details(&p->v, &p->l);
}

void list_input(RUV_28_WORK* p) {
  const u32 trg = MPadData[0].trg;
  if (trg & RUV_KEY_DECIDE) {
    if (p->l.num == 0) return;
    se(RUV_SE_DECIDE);
    p->proc = kQuantity;
    ruv_buy_view_quantity(&p->v, true);
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->proc = kFadeOut;
    return;
  }
  const s32 scroll = p->l.scroll;
  if (!ruv_list_move(&p->l.row, &p->l.scroll, RUV_BUY_ROWS, p->l.num)) return;
  if (p->l.scroll != scroll) ruv_buy_view_rows(&p->v, &p->l);
  ruv_buy_view_details(&p->v, &p->l);
}

void ctrl_menu_28(_TsSys* tp) {
  auto* p = static_cast<RUV_28_WORK*>(tp->work);
  ruv_shop_clamp();
  ruv_buy_goods(&p->l, p->w->view_party_no, p->w->mode == 0);
  ruv_buy_view_build(&p->v, &p->alpha_scale);
  p->cur_tp = ruv_cursor_anime(p->v.spr_ctrl[RUV_BUY_SPR_CURSOR]);
  for (;;) {
    switch (p->proc) {
      case kRows:
        ruv_buy_view_rows(&p->v, &p->l);
        p->proc = kDetails;
        break;
      case kDetails:
        ruv_buy_view_details(&p->v, &p->l);
        p->proc = kSlide;
        break;
      case kSlide:
        if (ruv_buy_view_slide(&p->v)) p->proc = kFadeIn;
        break;
      case kFadeIn:
        if (ruv_fade_in(&p->alpha_scale)) {
          ruv_buy_view_faded_in(&p->v, &p->alpha_scale);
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
        if (ruv_fade_out(&p->alpha_scale)) ruv_sub_page_end(tp);
        break;
      default:
        break;
    }
    TsWait(1);
  }
}

void dest_menu_28(_TsSys* tp) {
  auto* p = static_cast<RUV_28_WORK*>(tp->work);
  if (!p) return;
  ruv_task_end(&p->cur_tp);
  ruv_buy_view_free(&p->v);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

_TsSys* init_menu_28(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_28, dest_menu_28, sizeof(RUV_28_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_28_WORK*>(tp->work);
  p->v.w = w;
  ruv_list_page_bar(w, &p->alpha_scale, true);
  if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = "ショップメイン";
  if (_EASY_FNT* f = w->fnt_ctrl5[0]) f->str = "買う";
  if (_EASY_FNT* f = w->fnt_ctrl5[1]) f->str = "やめる";
  gh_trace("menu page 28 start shop %d", w->view_party_no);
  return tp;
}
