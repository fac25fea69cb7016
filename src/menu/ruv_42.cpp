// Menu page 42: the point exchange. The shop-point rows' items with their
// prices in points, shown as the buying list shows its goods; the quantity
// is limited by the points held and the bag, and the exchange takes the
// points after asking.
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_page.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_items.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kMsgAsk = 720025, kMsgDone = 720026, kMsgShort = 720030;
constexpr s32 kSeDone = 103;
constexpr s32 kSlotName = 5, kSlotQ = 12, kSlotTotal = 15;

s64 points_held() { return GameEnv.coupon; }

void exchange(RuvBuyPage* p) {
  RuvBuyList& l = p->l;
  const s32 k = ruv_buy_page_entry(p);
  if (k < 0) return;
  const s32 id = l.item_type[k];
  const s64 t = s64(l.q) * l.item_num[k];
  // Nothing is taken for items the bag cannot hold.
  if (RUV_BAG_MAX - ruv_bag_count(id) < l.q) {
    PlaySe(0, RUV_SE_REFUSED);
    gh_trace("points exchange refused: item %d, %d held", id, ruv_bag_count(id));
    return;
  }
  if (GameEnv.coupon < t) {
    PlaySe(0, RUV_SE_REFUSED);
    scp_message(kMsgShort);
    scp_message_close();
    ruv_buy_page_back_to_list(p);
    return;
  }
  PlaySe(0, RUV_SE_DECIDE);
  if (const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(id)) scp_message_val_str_set(kSlotName, row->name);
  scp_message_val_int_set(kSlotQ, l.q);
  scp_message_val_int_set(kSlotTotal, s32(t));  // t is within the points held here
  scp_message(kMsgAsk);
  if (scp_message_YN() != 1) {
    scp_message_close();
    return;
  }
  PlaySe(0, kSeDone);
  scp_message(kMsgDone);
  scp_message_close();
  ruv_points_pay(id, l.q, t);
  ruv_shop_result(p->w, 0x4);
  ruv_buy_page_back_to_list(p);
}

[[noreturn]] void leave_42(_TsSys* tp) { ruv_page_hand_back(tp, 0); }

void goods_42(RuvBuyPage* p) { ruv_points_goods(&p->l); }

const RuvBuyPageOps kOps42 = {goods_42, points_held, exchange, false, leave_42};

void ctrl_menu_42(_TsSys* tp) { ruv_buy_page_run(tp); }

void dest_menu_42(_TsSys* tp) { ruv_buy_page_free(tp); }
}  // namespace

_TsSys* init_menu_42(_RUV_WORK* w) {
  _TsSys* tp = ruv_buy_page_create(w, ctrl_menu_42, dest_menu_42, &kOps42, true, "交換する");
  if (!tp) return nullptr;
  gh_trace("menu page 42 start points %d", GameEnv.coupon);
  return tp;
}
