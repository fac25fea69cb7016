// The shop id the menu's shop pages read, the shop front's choice of shop,
// and the buying rules (no objects).
#include "menu/ruv_shop.h"
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/p_param_util.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"
#include "ui/ruv_main.h"

// Read by ruv_shop_choose in shop mode only; shop 1 until set_shop_id is called.
s32 ruv_shop_id = 1;

void set_shop_id(s32 id) {
  ruv_shop_id = id;
  gh_trace("shop id %d", id);
}

s32 ruv_shop_choose(bool shop_mode) {
  s32 id = 0;
  if (shop_mode) {
    id = ruv_shop_id;
  } else {
    const s32 level = GameEnv.pc_param_work[1].save.lv;
    const NETSHOP_PARAM_SHEET_TAG* best = nullptr;
    // With level 12 and type-2 rows of lv 10, 15, 15 and 20, the first 15 wins: 10 is too low, and
    // the strict comparison keeps the earlier of two equals.
    for (const NETSHOP_PARAM_SHEET_TAG& r : param_util::rows_of<NETSHOP_PARAM_SHEET_TAG>(netshop_param_sheet))
      if (r.type == 2 && r.lv >= level && r.lv < 100 && (!best || r.lv < best->lv)) best = &r;
    id = best ? best->id : 0;
  }
  // An id without a row is only traced and still returned; ruv_buy_goods then leaves the list
  // empty.
  gh_trace("shop row %d%s", id, ruv_shop_row(id) ? "" : " (none: an empty shop)");
  return id;
}

const NETSHOP_PARAM_SHEET_TAG* ruv_shop_row(s32 id) { return find_NETSHOP_PARAM_SHEET(id); }

void ruv_shop_clamp() {
  GameEnv.money = std::clamp(GameEnv.money, 0, RUV_MONEY_MAX);
  GameEnv.bank = std::clamp(GameEnv.bank, 0, RUV_MONEY_MAX);
  GameEnv.coupon = std::clamp(GameEnv.coupon, 0, RUV_COUPON_MAX);
}

// Widened before the multiplication so a large price cannot overflow. 99 gives 594 / 5 = 118,
// rounded down.
s64 ruv_buy_price(u32 buy, bool net) { return net ? s64(buy) * 6 / 5 : s64(buy); }

void ruv_buy_goods(RuvBuyList* l, s32 shop_id, bool net) {
  std::memset(l, 0, sizeof *l);
  l->q = 1;
  const NETSHOP_PARAM_SHEET_TAG* row = ruv_shop_row(shop_id);
  if (!row) return;
  // Goods that name no item row (ids past the bag's 255 among them) are
  // left out: the bag could not take them, so nothing may be paid for them.
  for (u16 id : row->item_id) {
    const ITEM_PARAM_SHEET_TAG* item = id ? ruv_item_row(id) : nullptr;
    if (!item) continue;
    l->item_type[l->num] = id;
    // The type and the price share one index, so num may only grow in the second of the two
    // writes.
    l->item_num[l->num++] = ruv_buy_price(item->buy, net);
  }
}

s32 ruv_buy_max(s64 funds, s64 price, s32 held) {
  // With held 97, funds 1000 and price 300, the bag allows 2 and the funds 3, so 2 is returned. A
  // price of 0 or less skips the division.
  s64 most = RUV_BAG_MAX - std::clamp(held, 0, RUV_BAG_MAX);
  if (price > 0) most = std::min(most, std::max<s64>(funds, 0) / price);
  return s32(most);
}

s32 ruv_q_step(s32 q, s32 dir, s32 max) {
  if (dir > 0) q = q + 1 > max ? 1 : q + 1;
  else if (dir < 0) q = q <= 1 ? max : q - 1;
  // With max 0 both directions still end at 1, so a quantity of 1 does not prove that one can be
  // bought.
  return std::max(q, 1);
}

s32 ruv_buy_points(s64 total) { return s32(std::clamp<s64>(total / 100, 0, RUV_COUPON_MAX)); }

s64 ruv_funds() { return s64(GameEnv.money) + s64(GameEnv.bank); }

// Expects q and total already kept within ruv_buy_max; the funds are not tested here. With purse
// 500, bank 1000 and total 800, the purse pays 500, the bank 300, and 8 points are added.
RuvPaid ruv_buy_pay(s32 id, s32 q, s64 total) {
  RuvPaid paid{};
  map_item_add(id, q);
  s64 money = s64(GameEnv.money) - total;
  // Taken before GameEnv.money is overwritten below.
  paid.purse = std::min<s64>(total, GameEnv.money);
  if (money < 0) {
    paid.bank = -money;
    GameEnv.bank = s32(std::max<s64>(s64(GameEnv.bank) + money, 0));
    money = 0;
  }
  GameEnv.money = s32(money);
  paid.points = ruv_buy_points(total);
  GameEnv.coupon = s32(std::min<s64>(s64(GameEnv.coupon) + paid.points, RUV_COUPON_MAX));
  gh_trace("shop bought item %d x%d: purse %lld bank %lld points %d", id, q, static_cast<long long>(paid.purse),
           static_cast<long long>(paid.bank), paid.points);
  return paid;
}

s32 ruv_party_carried(s32 id) {
  s32 n = 0;
  for (s32 i = 0; i < 3; ++i)
    if (GameEnv.party_id[i] != 0) n += check_btl_item_num(GameEnv.party_id[i], id);
  return n;
}

void ruv_shop_result(const _RUV_WORK* w, s32 bits) {
  if (w->mode == 0) return;
  ruv_ret.action = 1;
  // The bits are added to those already set, so several results can stand together.
  ruv_ret.act_type = s16(ruv_ret.act_type | bits);
}
