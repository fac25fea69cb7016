// The shop pages (22 the shop front, 28 buying, 27 and 26 selling from the
// bag and from a member): what they compute from the game state and the
// sheets alone, without objects (menu/ruv_shop.cpp, ruv_shop_sell.cpp,
// ruv_shop_points.cpp). The point exchange (page 42) reuses the buying list
// and its quantity rules.
#pragma once
#include "base/types.h"
#include "menu/ruv_if.h"
#include "ui/ruv_items.h"

struct _RUV_WORK;
struct _TsSys;
struct _PC_SAVE;
struct NETSHOP_PARAM_SHEET_TAG;

inline constexpr s32 RUV_MONEY_MAX = 999999999, RUV_COUPON_MAX = 99999, RUV_BAG_MAX = 99;
inline constexpr s32 RUV_SHOP_GOODS = 12;
// Story flags: the points have been explained; the shortfall notice shown.
inline constexpr u32 RUV_FLAG_POINTS = 3776, RUV_FLAG_SHORT = 3777;

// ---- the shop front ----
// The shop a shop front opening uses: ruv_shop_id in shop mode; for the net
// shop the type-2 row with the smallest lv at or above character 1's level
// and below 100, the first in sheet order on equal lv; 0 when none.
s32 ruv_shop_choose(bool shop_mode);
// The row of a shop id, null without one (an empty shop).
const NETSHOP_PARAM_SHEET_TAG* ruv_shop_row(s32 id);
// money, bank and coupon of GameEnv held to their ranges (a damaged save).
void ruv_shop_clamp();

// ---- buying ----
struct RuvBuyList {
  s32 num;
  s32 item_type[32];  // item id per entry
  s64 item_num[32];   // price per entry
  s32 row, scroll, q;
};
// An item's price: buy in a scene shop, 1.2 x buy rounded down in the net shop.
s64 ruv_buy_price(u32 buy, bool net);
// The goods of a shop row that name an item row (none without a shop
// row); the cursor and q reset.
void ruv_buy_goods(RuvBuyList* l, s32 shop_id, bool net);
// The most of one item that may be taken: min(funds / price, 99 - held),
// the funds no limit for a price of 0 or less; never below 0.
s32 ruv_buy_max(s64 funds, s64 price, s32 held);
// The quantity stepped: dir > 0 up, past max back to 1; dir < 0 down, from 1
// to max; never below 1.
s32 ruv_q_step(s32 q, s32 dir, s32 max);
// The points of a payment: 1 % of it.
s32 ruv_buy_points(s64 total);
// The purchase applied: the bag count grows by q (within 0..99), the purse
// pays and the bank covers the rest, the points added (at most 99999).
struct RuvPaid {
  s64 purse, bank;
  s32 points;
};
RuvPaid ruv_buy_pay(s32 id, s32 q, s64 total);
// How many slots of the party members (party_id slots 0..2) hold the item.
s32 ruv_party_carried(s32 id);
// The purse and the bank together.
s64 ruv_funds();

// ---- the point exchange ----
inline constexpr s32 RUV_POINT_GOODS = 32;
// The shop-point rows of ids 1..tag_max in order, as entries {the item whose
// name the row gives (the item sheet's first row when none matches), the
// row's points}; a row of negative points is not offered, and past 32
// entries the rows are ignored (development lines).
void ruv_points_goods(RuvBuyList* l);
// The exchange applied: the bag count grows by q (within 0..99), coupon
// loses the total (never below 0).
void ruv_points_pay(s32 id, s32 q, s64 total);

// ---- selling ----
inline constexpr s32 RUV_SELL_ROWS = 12;
// One entry per item id (a member's list has at most 18).
struct RuvSellList {
  s32 num;
  s32 item_type[RUV_ITEM_IDS];
  s64 item_price[RUV_ITEM_IDS];
  s32 item_num[RUV_ITEM_IDS];   // the count held
  s32 item_slot[RUV_ITEM_IDS];  // a member's slot, -1 for the bag
  s32 row, scroll;
};
// The bag's items with a count above 0 (above 99 as 99) and a sell price,
// in the order of GameEnv.opt_item_sort.
void ruv_sell_bag(RuvSellList* l);
// A member's sellable slots: those not set on the bonbon first, then the set
// ones, each in slot order; empty without a record.
void ruv_sell_member(RuvSellList* l, const _PC_SAVE* save);
// The entry under the cursor, or -1.
s32 ruv_sell_current(const RuvSellList* l);
// True when the purse can take t.
bool ruv_sell_fits(s64 t);
// The sales: from the bag, or from character chara's slots (the selected
// slot first, then unset slots of the same id, then set ones); the purse
// takes t.
void ruv_sell_from_bag(s32 id, s32 q, s64 t);
void ruv_sell_from_member(s32 chara, s32 slot, s32 q, s64 t);
// The shop mode's result: action 1 and the bits into act_type.
void ruv_shop_result(const _RUV_WORK* w, s32 bits);
