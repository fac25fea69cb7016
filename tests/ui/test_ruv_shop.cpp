// The shop pages' rules on the disc's sheets and on small ones: the shop
// front's choice of shop, the buying prices, limits, payment and points,
// the selling lists and sales, and what hostile saves and sheets leave them
// reading.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_pages.h"
#include "menu/ruv_shop.h"
#include "tests/game/test_party_fixture.h"
#include "tools/lib/disc_writer.h"
#include "ui/ruv_items.h"
#include "ui/ruv_main.h"

namespace {
using party_test::Sheets;

using party_test::disc_param_bin;
struct ShopSheets : Sheets {
  ShopSheets() : Sheets(disc_param_bin()) {
    for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
    for (s32 i = 1; i <= 3; ++i) pc_param_update(i);
  }
  ~ShopSheets() { ruv_shop_id = 1; }
  static _PC_SAVE& save(s32 id) { return GameEnv.pc_param_work[id].save; }
  static void carry(s32 id, s32 slot, u8 item, u8 flag = 0) {
    save(id).equip.btl_item[slot][0] = item;
    save(id).equip.btl_item[slot][1] = flag;
  }
};

// A selling list in game memory, as the pages have it.
struct SellList {
  RuvSellList* l = static_cast<RuvSellList*>(_vq_malloc(sizeof(RuvSellList)));
  SellList() { std::memset(l, 0, sizeof *l); }
  ~SellList() { _vq_free(l); }
  std::vector<s32> ids() const { return {l->item_type, l->item_type + l->num}; }
};
}  // namespace

// The disc's type-2 rows: id 10 lv 10, 11 and 12 both lv 15, 13 lv 20; the
// type-1 rows 1, 2 and 6 are scene shops only.
TEST(ShopRules, TheShopFrontChoosesItsShop) {
  ShopSheets s;
  struct Case {
    const char* what;
    bool shop_mode;
    s32 level, want;
  } cases[] = {
      {"level 12: the lv-15 row", false, 12, 11},
      {"level 15: the same row", false, 15, 11},
      {"level 16: the lv-20 row", false, 16, 13},
      {"level 10: lv 10 itself", false, 10, 10},
      {"level 1: type-1 rows are never the net shop", false, 1, 10},
      {"level 21: no row, an empty shop", false, 21, 0},
      {"shop mode ignores the level", true, 16, 2},
  };
  ruv_shop_id = 2;
  for (const Case& c : cases) {
    GameEnv.pc_param_work[1].save.lv = c.level;
    EXPECT_EQ(ruv_shop_choose(c.shop_mode), c.want) << c.what;
  }
  EXPECT_EQ(ruv_shop_row(0), nullptr);
  // An empty shop lists nothing.
  RuvBuyList l;
  ruv_buy_goods(&l, 0, true);
  EXPECT_EQ(l.num, 0);
  EXPECT_EQ(l.q, 1);
  ruv_buy_goods(&l, 2, false);
  ASSERT_EQ(l.num, 5);
  EXPECT_EQ(l.item_type[1], 63);
  EXPECT_EQ(l.item_num[1], 105);  // a scene shop's price is buy
  // Goods naming no item row (past the bag's ids) are left out.
  const_cast<NETSHOP_PARAM_SHEET_TAG*>(ruv_shop_row(2))->item_id[1] = 300;
  ruv_buy_goods(&l, 2, false);
  EXPECT_EQ(l.num, 4);
  EXPECT_EQ(l.item_type[1], 64);
  ruv_buy_goods(&l, 11, true);
  ASSERT_EQ(l.num, 3);
  EXPECT_EQ(l.item_num[0], 126);  // the net shop's 1.2 x 105
}

TEST(ShopRules, PricesLimitsStepsAndPoints) {
  EXPECT_EQ(ruv_buy_price(105, true), 126);
  EXPECT_EQ(ruv_buy_price(105, false), 105);
  EXPECT_EQ(ruv_buy_price(4, true), 4);  // 4.8 rounded down
  EXPECT_EQ(ruv_buy_price(0xffffffffu, true), 5153960754ll);  // past 32 bits
  EXPECT_EQ(ruv_buy_points(12345), 123);
  EXPECT_EQ(ruv_buy_points(99), 0);
  EXPECT_EQ(ruv_buy_points(99ll * 0xffffffffu), 99999);
  struct Max {
    const char* what;
    s64 funds, price;
    s32 held, want;
  } maxes[] = {
      {"the funds limit", 1000, 300, 0, 3},
      {"the bag limit", 100000, 10, 95, 4},
      {"99 held: nothing fits", 100000, 10, 99, 0},
      {"short of one", 50, 300, 0, 0},
      {"a price of 0: the bag alone", 0, 0, 10, 89},
      {"a damaged count past 99", 1000, 1, 120, 0},
  };
  for (const Max& m : maxes) EXPECT_EQ(ruv_buy_max(m.funds, m.price, m.held), m.want) << m.what;
  struct Step {
    s32 q, dir, max, want;
  } steps[] = {{1, 1, 3, 2}, {3, 1, 3, 1}, {1, -1, 3, 3}, {2, -1, 3, 1}, {1, 1, 0, 1}, {1, -1, 0, 1}, {1, -1, 1, 1}};
  for (const Step& s : steps) EXPECT_EQ(ruv_q_step(s.q, s.dir, s.max), s.want) << s.q << " " << s.dir << " " << s.max;
}

// Purse 50 and bank 1000 paying 300: the purse empties, the bank pays 250.
TEST(ShopRules, ThePurseFirstTheBankCoversTheRestPointsStopAt99999) {
  ShopSheets s;
  GameEnv.money = 50, GameEnv.bank = 1000, GameEnv.coupon = 99990;
  GameEnv.item[63] = 98;
  const RuvPaid paid = ruv_buy_pay(63, 1, 300);
  EXPECT_EQ(GameEnv.money, 0);
  EXPECT_EQ(GameEnv.bank, 750);
  EXPECT_EQ(paid.purse, 50);
  EXPECT_EQ(paid.bank, 250);
  EXPECT_EQ(paid.points, 3);
  EXPECT_EQ(GameEnv.coupon, 99993);
  EXPECT_EQ(GameEnv.item[63], 99);
  GameEnv.money = 1000000;
  ruv_buy_pay(52, 1, 1000000);
  EXPECT_EQ(GameEnv.coupon, 99999);
  EXPECT_EQ(GameEnv.money, 0);
  EXPECT_EQ(GameEnv.bank, 750);
  // The party's carried count: every member's slots holding the item.
  s.carry(1, 0, 63), s.carry(2, 3, 63), s.carry(2, 4, 63);
  EXPECT_EQ(ruv_party_carried(63), 3);
}

// Hostile save values are held to their ranges before any page reads them.
TEST(ShopRules, DamagedMoneyBankAndPointsAreClamped) {
  ShopSheets s;
  for (s32 v : {-1, INT_MAX}) {
    GameEnv.money = GameEnv.bank = GameEnv.coupon = v;
    ruv_shop_clamp();
    EXPECT_EQ(GameEnv.money, v < 0 ? 0 : RUV_MONEY_MAX);
    EXPECT_EQ(GameEnv.bank, v < 0 ? 0 : RUV_MONEY_MAX);
    EXPECT_EQ(GameEnv.coupon, v < 0 ? 0 : RUV_COUPON_MAX);
    EXPECT_LE(ruv_funds(), 2ll * RUV_MONEY_MAX);
  }
}

// The disc's goods 52 回復薬, 63 回復薬Ａ and 64 回復薬Ｂ differ only in their
// last two-byte character; 55 sells for 0 and is never listed; damaged bag
// counts: -1 not listed, 120 as 99.
TEST(ShopRules, TheBagListByEachOrder) {
  ShopSheets s;
  GameEnv.item[64] = 5, GameEnv.item[63] = 2, GameEnv.item[52] = 120, GameEnv.item[55] = 3, GameEnv.item[1] = -1;
  GameEnv.item[54] = 1, GameEnv.item[56] = 1;
  SellList l;
  struct Case {
    s32 sort;
    std::vector<s32> ids;
  } cases[] = {
      {0, {52, 63, 64, 56, 54}},  // 回復薬 < 回復薬Ａ < 回復薬Ｂ < 石 < 力の種 (Shift-JIS codes)
      {1, {52, 63, 64, 54, 56}},  // types 0, 0, 0, 3, 4
      {2, {52, 54, 56, 63, 64}},
      {7, {}},
  };
  for (const Case& c : cases) {
    GameEnv.opt_item_sort = c.sort;
    ruv_sell_bag(l.l);
    EXPECT_EQ(l.ids(), c.ids) << c.sort;
  }
  GameEnv.opt_item_sort = 2;
  ruv_sell_bag(l.l);
  EXPECT_EQ(l.l->item_num[0], 99);
  EXPECT_EQ(l.l->item_price[0], 20);
  EXPECT_EQ(l.l->item_slot[0], -1);
  // Selling from a count past 99 sells from 99.
  ruv_sell_from_bag(52, 4, 80);
  EXPECT_EQ(GameEnv.item[52], 95);
}

// Selling all 5 of the last entry: the list shrinks and the cursor stays on it.
TEST(ShopRules, SellingAllKeepsTheCursorInsideTheList) {
  ShopSheets s;
  GameEnv.opt_item_sort = 2;
  GameEnv.item[52] = 1, GameEnv.item[63] = 5;
  SellList l;
  ruv_sell_bag(l.l);
  l.l->row = 1;
  ruv_sell_from_bag(63, 5, 250);
  EXPECT_EQ(GameEnv.money, 250);
  ruv_sell_bag(l.l);
  ruv_list_fit(&l.l->row, &l.l->scroll, l.l->num, RUV_SELL_ROWS);
  EXPECT_EQ(l.l->num, 1);
  EXPECT_EQ(ruv_sell_current(l.l), 0);
  // 13 entries scrolled by one: the last sold, the scroll steps back.
  SellList m;
  m.l->num = 12, m.l->scroll = 1, m.l->row = 11;
  ruv_list_fit(&m.l->row, &m.l->scroll, m.l->num, RUV_SELL_ROWS);
  EXPECT_EQ(m.l->scroll, 0);
  EXPECT_EQ(ruv_sell_current(m.l), 11);
}

// A member carrying three 63s, the one in slot 1 set on the bonbon's
// coating: the unset ones are listed first; selling 2 from an unset entry
// takes both unset ones; selling 3 takes the set one too and clears the
// coating.
TEST(ShopRules, AMembersSetItemGoesLast) {
  struct Case {
    s32 q;
    s32 left;          // 63s left in the slots
    bool still_set;    // the coating still names 63
  } cases[] = {{2, 1, true}, {3, 0, false}, {1, 2, true}};
  for (const Case& c : cases) {
    ShopSheets s;
    s.carry(1, 0, 52), s.carry(1, 1, 63, ITEM_ENTRY_ATTACHED), s.carry(1, 2, 63), s.carry(1, 3, 63), s.carry(1, 4, 55);
    s.save(1).equip.bonbon_coating[0][0] = 63;
    SellList l;
    ruv_sell_member(l.l, &s.save(1));
    ASSERT_EQ(l.ids(), (std::vector<s32>{52, 63, 63, 63})) << "55 sells for 0";
    EXPECT_EQ(l.l->item_slot[1], 2);
    EXPECT_EQ(l.l->item_slot[3], 1);
    EXPECT_EQ(l.l->item_num[1], 3);
    ruv_sell_from_member(1, l.l->item_slot[1], c.q, 50 * c.q);
    EXPECT_EQ(check_btl_item_num(1, 63), c.left) << c.q;
    EXPECT_EQ(s.save(1).equip.bonbon_coating[0][0] == 63, c.still_set) << c.q;
    EXPECT_EQ(GameEnv.money, 50 * c.q);
    EXPECT_EQ(check_btl_item_num(1, 52), 1);
  }
  ShopSheets s;
  SellList l;
  ruv_sell_member(l.l, nullptr);
  EXPECT_EQ(l.l->num, 0);
  ruv_sell_from_member(1, -1, 1, 5);
  ruv_sell_from_member(1, 18, 1, 5);
  ruv_sell_from_member(1, 0, 1, 5);  // an empty slot
  EXPECT_EQ(GameEnv.money, 0);
}

TEST(ShopRules, APurseThatCannotTakeTheSale) {
  ShopSheets s;
  GameEnv.money = RUV_MONEY_MAX - 10;
  EXPECT_TRUE(ruv_sell_fits(10));
  EXPECT_FALSE(ruv_sell_fits(11));
  EXPECT_FALSE(ruv_sell_fits(99ll * 0xffffffffu));
}

TEST(ShopRules, TheShopModesResultBits) {
  _RUV_WORK w{};
  ruv_ret = {};
  ruv_shop_result(&w, 0x4);
  EXPECT_EQ(ruv_ret.action, 0);  // the net shop reports nothing
  w.mode = 0x21;
  ruv_shop_result(&w, 0x4);
  ruv_shop_result(&w, 0x5);
  EXPECT_EQ(ruv_ret.action, 1);
  EXPECT_EQ(ruv_ret.act_type, 0x5);
  ruv_ret = {};
}

// A sheet of 300 item rows with every bag count set, prices of 2^32 - 1:
// the list holds item ids 1..255 only, and the totals stay in 64 bits.
TEST(ShopRules, AnItemSheetOf300RowsAndHugePrices) {
  std::string text = "[item_param.bin]\n";
  for (s32 id = 0; id < 300; ++id)
    text += "row\nid = " + std::to_string(id) + "\nname = i" + std::to_string(id) + "\nsell = 4294967295\n";
  Sheets s(text);
  for (auto& c : GameEnv.item) c = 50;
  SellList l;
  for (s32 sort : {0, 1, 2}) {
    GameEnv.opt_item_sort = sort;
    ruv_sell_bag(l.l);
    EXPECT_LE(l.l->num, RUV_ITEM_IDS) << sort;
    for (s32 k = 0; k < l.l->num; ++k) ASSERT_LT(l.l->item_type[k], RUV_ITEM_IDS) << sort;
  }
  EXPECT_EQ(l.l->num, 256);  // ids 0..255 by id
  EXPECT_EQ(l.l->item_price[0] * 99, 99ll * 0xffffffffu);
}
