// The shop pages driven frame by frame on the real start-up: a scene shop's
// purchase paid by purse and bank with the points explained once, the
// shortfall notices, the front's cursor, and selling from the bag and a
// member's tab with the tab ring.
#include <algorithm>
#include <string>
#include <vector>
#include "game/game_env.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "menu/ruv_shop.h"
#include "script/scp_shop.h"
#include "tests/ui/msg_fixture.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kDecide = 0x8, kCancel = 0x10, kUp = 0x1100, kDown = 0x2200, kLeft = 0x4400, kRight = 0x8800;

class ShopPages : public MsgTest {
 public:
  size_t from = 0;
  void SetUp() override {
    MsgTest::SetUp();
    ruv_main_test_reset();
    ruv_common_test_reset();
    for (s32& p : GameEnv.party_id) p = 0;
    GameEnv.party_id[0] = 1;
    GameEnv.pc_param_work[1].save.lv = 12;
    pc_param_update(1);
    from = trace_size();
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    frame();
    ruv_shop_id = 1;
    MsgTest::TearDown();
  }
  int count(const std::string& prefix) { return int(trace_from(from, prefix).size()); }
  // Presses `key` every other frame until `until` holds (at most max frames).
  template <class F>
  bool press_until(u32 key, F until, int max = 600) {
    for (int i = 0; i < max; ++i) {
      if (until()) return true;
      frame(i % 2 ? 0 : key, 0, i % 2 ? 0 : key);
    }
    return until();
  }
  void idle(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
};

// Shop 6 (items 1 at 50 and 63 at 105): purse 50 and bank 1000 buy one 63;
// the bank covers 55 after 720061; the points are explained the first
// time only, also after a save and load; the call answers that something
// was bought.
TEST_F(ShopPages, AScenePurchasePaidByPurseAndBank) {
  GameEnv.money = 50, GameEnv.bank = 1000;
  static s32 ret = -1;
  script([] { ret = scp_start_shop(6); });
  ASSERT_TRUE(press_until(kDecide, [&] { return count("menu page 28 start shop 6") == 1; }));
  idle(40);
  frame(0, 0, kDown);
  idle(2);
  ASSERT_TRUE(press_until(kDecide, [&] { return count("shop bought") == 1; }));
  EXPECT_EQ(count("shop bought item 63 x1: purse 50 bank 55 points 1"), 1);
  EXPECT_EQ(GameEnv.money, 0);
  EXPECT_EQ(GameEnv.bank, 945);
  EXPECT_EQ(GameEnv.coupon, 1);
  EXPECT_EQ(GameEnv.item[63], 1);
  EXPECT_TRUE(flag_bit(RUV_FLAG_POINTS));
  for (s32 m : {720013, 720061, 720003, 720004, 720005, 720006, 720007, 720008, 720009})
    EXPECT_EQ(count("msg start " + std::to_string(m) + " "), 1) << m;
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
  EXPECT_EQ(ret, 3);
  EXPECT_EQ(count("shop 6: 3"), 1);
  // Saved and loaded: the save image brings the explanation's flag back
  // and the next purchase explains nothing.
  std::vector<u8> image(GAME_ENV_SIZE);
  game_env_to_image(GameEnv, image.data());
  flag_bit_clr(RUV_FLAG_POINTS);
  game_env_from_image(image.data(), GameEnv);
  EXPECT_TRUE(flag_bit(RUV_FLAG_POINTS));
  GameEnv.money = 500;
  from = trace_size();
  script([] { ret = scp_start_shop(6); });
  ASSERT_TRUE(press_until(kDecide, [&] { return count("menu page 28 start shop 6") == 1; }));
  idle(40);
  ASSERT_TRUE(press_until(kDecide, [&] { return count("shop bought") == 1; }));
  EXPECT_EQ(count("msg start 720003 "), 1);
  for (s32 m : {720005, 720006, 720007, 720008}) EXPECT_EQ(count("msg start " + std::to_string(m) + " "), 0) << m;
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
  EXPECT_EQ(ret, 3);
}

// Short of purse and bank: 720013 each time, 720066 the first time only;
// nothing is paid. With the explanation's flag set, a purchase skips it.
TEST_F(ShopPages, ShortOfBothAndTheExplanationOnce) {
  GameEnv.money = 10, GameEnv.bank = 20;
  static s32 ret = -1;
  script([] { ret = scp_start_shop(6); });
  ASSERT_TRUE(press_until(kDecide, [&] { return count("msg start 720013 ") == 2; }, 900));
  EXPECT_EQ(count("msg start 720066 "), 1);
  EXPECT_TRUE(flag_bit(RUV_FLAG_SHORT));
  EXPECT_EQ(GameEnv.money, 10);
  EXPECT_EQ(GameEnv.bank, 20);
  EXPECT_EQ(count("shop bought"), 0);
  GameEnv.money = 500;
  flag_bit_set(RUV_FLAG_POINTS);  // as a loaded game that was explained before
  ASSERT_TRUE(press_until(kDecide, [&] { return count("shop bought") == 1; }, 900));
  EXPECT_EQ(count("msg start 720005 "), 0);
  EXPECT_EQ(GameEnv.money, 450);
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
  EXPECT_EQ(ret, 3);
}

// 99 held: decide is refused with sound 84 and nothing is paid.
TEST_F(ShopPages, NinetyNineHeldIsRefused) {
  GameEnv.money = 500;
  GameEnv.item[1] = 99;
  script([] { scp_start_shop(6); });
  ASSERT_TRUE(press_until(kDecide, [&] { return count("se play 84") >= 1; }, 300));
  EXPECT_EQ(GameEnv.money, 500);
  EXPECT_EQ(count("msg start 720003 "), 0);
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
}

// The net shop's front: level 12 opens shop 11; up from the first choice
// selects the second and down from it the first (the cursor wraps).
TEST_F(ShopPages, TheNetShopFrontAndItsCursor) {
  ruv_ret_work* r = StartRUV(0);
  idle(3);
  _RUV_WORK* w = work();
  ASSERT_NE(w, nullptr);
  w->sub_ctrl_ts = init_menu_22(w);
  w->flg |= RUV_FLG_PAGE;
  w->proc = 4;
  EXPECT_EQ(count("shop row 11"), 1);
  idle(30);
  const size_t at = trace_size();
  frame(0, 0, kUp);
  frame(0, 0, kDown);
  EXPECT_EQ(trace_from(at, "se play 80").size(), 2u);
  // Up again: the second choice, selling.
  frame(0, 0, kUp);
  frame(kDecide);
  ASSERT_TRUE(press_until(0, [&] { return count("menu page 27 start tab -1") == 1; }, 60));
  // The tab ring of one member: bag -> member 0 -> bag, both ways.
  idle(30);
  frame(0, 0, kRight);
  ASSERT_TRUE(press_until(0, [&] { return count("menu page 26 start tab 0") == 1; }, 60));
  idle(30);
  frame(0, 0, kRight);
  ASSERT_TRUE(press_until(0, [&] { return count("menu page 27 start tab -1") == 2; }, 60));
  idle(30);
  frame(0, 0, kLeft);
  ASSERT_TRUE(press_until(0, [&] { return count("menu page 26 start tab 0") == 2; }, 60));
  EXPECT_EQ(count("shop tab -1 -> 0"), 2);  // right and left of the bag
  EXPECT_EQ(count("shop tab 0 -> -1"), 1);
  idle(30);
  ASSERT_TRUE(press_until(kCancel, [&] { return r->ret == 1; }));
}

// Selling from the bag: the quantity wraps from 1 to the count held; all 3
// sold for 3 x 50; a member's set item is sold with its setting cleared.
TEST_F(ShopPages, SellingFromTheBagAndAMember) {
  GameEnv.item[63] = 3;
  GameEnv.opt_item_sort = 2;
  auto& eq = GameEnv.pc_param_work[1].save.equip;
  eq.btl_item[0][0] = 64, eq.btl_item[0][1] = 0x80;
  eq.bonbon_coating[0][0] = 64;
  static s32 ret = -1;
  script([] { ret = scp_start_shop(6); });
  idle(30);
  frame(0, 0, kDown);
  ASSERT_TRUE(press_until(kDecide, [&] { return count("menu page 27 start tab -1") == 1; }));
  idle(30);
  frame(kDecide);  // the quantity step on 63
  frame(0, 0, kLeft);  // 1 -> 3
  ASSERT_TRUE(press_until(kDecide, [&] { return count("shop sold") == 1; }));
  EXPECT_EQ(count("shop sold item 63 x3 from the bag for 150"), 1);
  EXPECT_EQ(GameEnv.item[63], 0);
  EXPECT_EQ(GameEnv.money, 150);
  idle(10);
  frame(0, 0, kRight);
  ASSERT_TRUE(press_until(0, [&] { return count("menu page 26 start tab 0") == 1; }, 60));
  idle(30);
  ASSERT_TRUE(press_until(kDecide, [&] { return count("shop sold") == 2; }));
  EXPECT_EQ(count("shop sold item 64 x1 from member 1 for 150"), 1);
  EXPECT_EQ(eq.btl_item[0][0], 0);
  EXPECT_EQ(eq.bonbon_coating[0][0], 0);
  EXPECT_EQ(GameEnv.money, 300);
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
  EXPECT_EQ(ret, 3);  // a sale's bits 0x5 answer as a purchase does
}

// A purse that cannot take the sale: 720019 and 720020, nothing sold, the
// selling screen left.
TEST_F(ShopPages, AFullPurseSellsNothing) {
  GameEnv.money = RUV_MONEY_MAX - 10;
  GameEnv.item[63] = 1;
  script([] { scp_start_shop(6); });
  idle(30);
  frame(0, 0, kDown);
  ASSERT_TRUE(press_until(kDecide, [&] { return count("msg start 720020 ") == 1; }));
  EXPECT_EQ(count("msg start 720019 "), 1);
  EXPECT_EQ(count("shop sold"), 0);
  EXPECT_EQ(GameEnv.item[63], 1);
  EXPECT_EQ(GameEnv.money, RUV_MONEY_MAX - 10);
  ASSERT_TRUE(press_until(kCancel, [] { return done_; }));
}
}  // namespace
