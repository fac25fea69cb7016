// Menu page 28: buying. The goods of one shop row with their prices, the
// item's details and how many the party holds, the quantity, and the
// purchase paid from the purse, the bank covering a shortfall after asking.
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_page.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kMsgAsk = 720003, kMsgBought = 720004, kMsgPoints = 720005, kMsgPointsEnd = 720008;
constexpr s32 kMsgEarned = 720009, kMsgShort = 720013, kMsgBank = 720061, kMsgNoBank = 720063, kMsgBroke = 720066;
constexpr s32 kSeBought = 103;
constexpr s32 kSlotName = 5, kSlotTotal = 10, kSlotQ = 12, kSlotPoints = 15;

void se(s32 id) { PlaySe(0, id); }

void back_to_list(RuvBuyPage* p) { ruv_buy_page_back_to_list(p); }

// Checks bag room, then purse, then purse and bank together, then asks. Goods and money are first
// touched in ruv_buy_pay, so each earlier return leaves both as they were.
void purchase(RuvBuyPage* p) {
  RuvBuyList& l = p->l;
  const s32 k = ruv_buy_page_entry(p);
  if (k < 0) return;
  const s32 id = l.item_type[k];
  // In this list item_num holds the unit price: 3 pieces at 200 give t = 600.
  const s64 t = s64(l.q) * l.item_num[k];
  // Nothing is taken for goods the bag cannot hold.
  if (RUV_BAG_MAX - ruv_bag_count(id) < l.q) {
    se(RUV_SE_REFUSED);
    return;
  }
  se(RUV_SE_DECIDE);
  if (GameEnv.money < t) {
    scp_message(kMsgShort);
    // With t = 500 and 300 in the purse, funds of 800 lead to the bank question, while funds of
    // 400 end the purchase.
    if (ruv_funds() < t) {
      // The flag makes this extra message a one-time event.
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
  // A no here keeps the player at the quantity, unlike a no to the bank, which goes back to the
  // list.
  if (scp_message_YN() != 1) {
    scp_message_close();
    return;
  }
  se(kSeBought);
  scp_message(kMsgBought);
  if (!flag_bit(RUV_FLAG_POINTS)) {
    // The explanation borrows the total and points slots for its own figures, 100 and 1. The total
    // has already been shown by then, and the points slot is set again below.
    scp_message_val_int_set(kSlotTotal, 100);
    scp_message_val_int_set(kSlotPoints, 1);
    // Runs through four consecutive messages, 720005 to 720008.
    for (s32 m = kMsgPoints; m <= kMsgPointsEnd; ++m) scp_message(m);
    flag_bit_set(RUV_FLAG_POINTS);
  }
  // The messages must be finished before the points slot gets its new value.
  scp_message_wait();
  scp_message_val_int_set(kSlotPoints, ruv_buy_points(t));
  scp_message(kMsgEarned);
  scp_message_close();
  ruv_buy_pay(id, l.q, t);
  ruv_shop_result(p->w, 0x4);
  back_to_list(p);
}

[[noreturn]] void leave_28(_TsSys* tp) { ruv_sub_page_end(tp); }

// Here view_party_no carries the shop number, not a party index as on the selling pages.
void goods_28(RuvBuyPage* p) { ruv_buy_goods(&p->l, p->w->view_party_no, p->w->mode == 0); }

const RuvBuyPageOps kOps28 = {goods_28, ruv_funds, purchase, true, leave_28};

void ctrl_menu_28(_TsSys* tp) { ruv_buy_page_run(tp); }

void dest_menu_28(_TsSys* tp) { ruv_buy_page_free(tp); }
}  // namespace

_TsSys* init_menu_28(_RUV_WORK* w) {
  _TsSys* tp = ruv_buy_page_create(w, ctrl_menu_28, dest_menu_28, &kOps28, false, "買う");
  if (!tp) return nullptr;
  if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = "ショップメイン";
  gh_trace("menu page 28 start shop %d", w->view_party_no);
  return tp;
}
