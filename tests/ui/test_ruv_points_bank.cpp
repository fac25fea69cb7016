// The point exchange (page 42) and the bank (page 23) driven frame by frame
// from the top menu on the real start-up; the bank's moves on their own.
// The disc's shop-point rows: 1 "道具屋" (no item), 2 回復薬 (item 52) for
// 100, 3 力の種 (item 54) for 250.
#include <climits>
#include <string>
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_bank.h"
#include "menu/ruv_if.h"
#include "menu/ruv_shop.h"
#include "menu/ruv_shop_page.h"
#include "tests/game/test_party_fixture.h"
#include "tests/support/last_dev_line.h"
#include "tests/support/utf8.h"
#include "tests/ui/msg_fixture.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace points_bank {
constexpr u32 kDecide = 0x8, kCancel = 0x10, kUp = 0x1100, kDown = 0x2200, kLeft = 0x4400, kRight = 0x8800;

class PointsBank : public MsgTest {
 public:
  size_t from = 0;
  void SetUp() override {
    MsgTest::SetUp();
    ruv_main_test_reset();
    ruv_common_test_reset();
    for (s32& p : GameEnv.party_id) p = 0;
    GameEnv.party_id[0] = 1;
    pc_param_update(1);
    flag_bit_set(RUV_FLAG_POINTS);
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    frame();
    MsgTest::TearDown();
  }
  int count(const std::string& prefix) { return int(trace_from(from, prefix).size()); }
  static void idle(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
  template <class W>
  static W* page() {
    _RUV_WORK* w = work();
    return w && w->sub_ctrl_ts ? static_cast<W*>(w->sub_ctrl_ts->work) : nullptr;
  }
  // The top menu with `init`'s page started as its entry would, until the
  // page reads its input (proc_of tells the page's state).
  template <class F>
  bool open(RuvPageInit init, F reading) {
    if (ruv_ts) {
      DestRUV();
      idle(2);
    }
    StartRUV(0);
    idle(3);
    _RUV_WORK* w = work();
    if (!w) return false;
    from = trace_size();
    w->sub_ctrl_ts = init(w);
    w->flg |= RUV_FLG_PAGE;
    w->proc = 4;
    return frames_until(reading, 200);
  }
  bool open42() {
    return open(init_menu_42, [] { return page<RuvBuyPage>() && page<RuvBuyPage>()->proc == RUV_BUY_LIST; });
  }
  bool open23() {
    return open(init_menu_23, [] { return page<RUV_23_WORK>() && page<RUV_23_WORK>()->proc == RUV_LIST_INPUT; });
  }
  // Presses `key` every other frame until `until` holds.
  template <class F>
  static bool press_until(u32 key, F until, int max = 400) {
    for (int i = 0; i < max; ++i) {
      if (until()) return true;
      frame(i % 2 ? 0 : key);
    }
    return until();
  }
  static bool page_gone() {
    _RUV_WORK* w = work();
    return !w || !w->sub_ctrl_ts;
  }
};

// One opening of page 42 per case, on the disc's rows (row 3 changed where a
// case says so).
TEST_F(PointsBank, ThePointExchange) {
  SHOPP_PARAM_SHEET_TAG* row3 = find_SHOPP_PARAM_SHEET(3);
  ASSERT_NE(row3, nullptr);
  const s32 row3_points = row3->point;
  struct Case {
    const char* what;
    s32 coupon, row, held, row3_points;
    const char* keys;  // in the quantity step: > right, < left, A decide (yes), C cancel
    s32 q;             // q after the keys (0: the list's input resumed)
    s32 coupon_after, held_after;
    int refused, short_msg, asked;  // sound 84, 720030, 720025
  } cases[] = {
      {"250 points, 100 each: q 2, wraps to 1; left from 1 is 2", 250, 1, 0, 250, ">><", 2, 250, 0, 0, 0, 0},
      {"250 points, 100 each: right past 2 wraps to 1", 250, 1, 0, 250, ">>", 1, 250, 0, 0, 0, 0},
      {"99 - h smaller: q stops at 1", 250, 1, 98, 250, "><", 1, 250, 98, 0, 0, 0},
      {"two exchanged for 200", 250, 1, 3, 250, ">A", 0, 50, 5, 0, 0, 1},
      {"short of one: 84 and 720030, back to the list", 50, 1, 0, 250, "A", 0, 50, 0, 1, 1, 0},
      {"99 held: refused, nothing spent", 250, 1, 99, 250, "A", 1, 250, 99, 1, 0, 0},
      {"cancel in the quantity step plays nothing", 250, 1, 0, 250, ">C", 0, 250, 0, 0, 0, 0},
      {"0 points: the bag alone limits, left from 1 is 99", 0, 2, 0, 0, "<A", 0, 0, 99, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row3->point = c.row3_points;
    GameEnv.coupon = c.coupon;
    const s32 id = c.row == 1 ? 52 : 54;
    GameEnv.item[52] = GameEnv.item[54] = 0;
    GameEnv.item[id] = s8(c.held);
    ASSERT_TRUE(open42());
    RuvBuyPage* p = page<RuvBuyPage>();
    ASSERT_EQ(p->l.num, 3);
    for (s32 r = 0; r < c.row; ++r) frame(0, 0, kDown);
    frame(kDecide);
    ASSERT_EQ(p->proc, RUV_BUY_QUANTITY);
    const size_t at = trace_size();
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '>') frame(0, 0, kRight);
      if (*k == '<') frame(0, 0, kLeft);
      if (*k == 'C') frame(kCancel);
      if (*k == 'A') {
        frame(kDecide);
        // Any question answered yes, up to the window's close.
        if (!trace_from(at, "msg start").empty())
          ASSERT_TRUE(press_until(kDecide, [&] { return !trace_from(at, "msg close").empty(); }));
      }
    }
    ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
    EXPECT_EQ(p->proc, c.q ? RUV_BUY_QUANTITY : RUV_BUY_LIST);
    if (c.q) EXPECT_EQ(p->l.q, c.q);
    EXPECT_EQ(GameEnv.coupon, c.coupon_after);
    EXPECT_EQ(GameEnv.item[id], c.held_after);
    EXPECT_EQ(int(trace_from(at, "se play 84").size()), c.refused);
    EXPECT_EQ(int(trace_from(at, "msg start 720030 ").size()), c.short_msg);
    EXPECT_EQ(int(trace_from(at, "msg start 720025 ").size()), c.asked);
    EXPECT_EQ(int(trace_from(at, "msg start 720026 ").size()), c.asked);
    if (std::string(c.keys) == ">C") EXPECT_EQ(trace_from(at, "se play").size(), 1u) << "only the step's 80";
  }
  row3->point = row3_points;
}

// The entries: row 1 names no item and shows the item sheet's first row;
// a row of negative points is not offered; the exchange's trace line.
TEST_F(PointsBank, TheEntriesFromTheRows) {
  SHOPP_PARAM_SHEET_TAG* row3 = find_SHOPP_PARAM_SHEET(3);
  ASSERT_NE(row3, nullptr);
  const s32 keep = row3->point;
  RuvBuyList l;
  ruv_points_goods(&l);
  ASSERT_EQ(l.num, 3);
  EXPECT_EQ(l.item_type[0], 0);  // "なし", the item sheet's first row
  EXPECT_EQ(l.item_num[0], 500);
  EXPECT_EQ(l.item_type[1], 52);
  EXPECT_EQ(l.item_num[1], 100);
  EXPECT_EQ(l.item_type[2], 54);
  EXPECT_EQ(l.item_num[2], 250);
  row3->point = -5;
  ruv_points_goods(&l);
  EXPECT_EQ(l.num, 2);
  row3->point = keep;
  GameEnv.coupon = 250;
  ruv_points_pay(52, 2, 200);
  EXPECT_EQ(count("points exchanged item 52 x2 for 200: points 50"), 1);
  ASSERT_TRUE(open42());
  EXPECT_STREQ(page<RuvBuyPage>()->v.names[0], "なし");
  EXPECT_STREQ(page<RuvBuyPage>()->v.fnt_data[2], "５０");  // the points held
}

// A sheet of 40 rows: a row naming an item past the bag's ids is left out,
// one naming none takes the first row, a negative one is not offered, and
// past 32 entries the rows are ignored with a development line. Hostile
// points and bag counts: the points held to 0..99999, a count of -1 read as
// none, one of 120 leaves nothing to take.
TEST(PointsRules, FortyRowsAndHostileCounts) {
  std::string text = "[item_param.bin]\nrow\nid = 0\nname = none\nrow\nid = 5\nname = potion\n"
                     "row\nid = 300\nname = far\n[shopp_param.bin]\n";
  for (s32 id = 1; id <= 40; ++id) {
    const char* name = id == 2 ? "far" : id == 3 ? "missing" : "potion";
    text += "row\nid = " + std::to_string(id) + "\nname = " + name + "\npoint = " +
            std::to_string(id == 4 ? -1 : id == 1 ? 100 : 1) + "\n";
  }
  party_test::Sheets sheets(text);
  static RuvBuyList l;
  ruv_points_goods(&l);
  ASSERT_EQ(l.num, RUV_POINT_GOODS);
  EXPECT_EQ(l.item_type[0], 5);
  EXPECT_EQ(l.item_type[1], 0);  // row 3, "missing"
  EXPECT_EQ(l.item_num[1], 1);
  for (s32 k = 2; k < l.num; ++k) EXPECT_EQ(l.item_type[k], 5) << k;
  EXPECT_EQ(last_dev_line(), "shop-point rows past 32 ignored (from row 35)");
  for (s32 v : {-1, RUV_COUPON_MAX + 1}) {
    GameEnv.coupon = v;
    ruv_shop_clamp();
    EXPECT_EQ(GameEnv.coupon, v < 0 ? 0 : RUV_COUPON_MAX);
  }
  GameEnv.item[5] = -1;
  EXPECT_EQ(ruv_buy_max(GameEnv.coupon, 100, ruv_bag_count(5)), 99);
  GameEnv.item[5] = 120;
  EXPECT_EQ(ruv_buy_max(GameEnv.coupon, 100, ruv_bag_count(5)), 0);
}

// The bank's moves on the working values: the digit count, the cursor's
// range and the caps of 999999999; hostile saves clamped at opening.
TEST(BankRules, DigitsMovesAndCaps) {
  struct Case {
    const char* what;
    s32 money, bank, digits;
    const char* keys;  // U withdraw, D deposit, H a digit higher, L lower; lower case: refused
    s32 purse, balance, digit;
  } cases[] = {
      {"purse 5, balance 0: one digit, up nothing, down 1", 5, 0, 1, "uhDD", 3, 2, 0},
      {"purse 999999990, balance 100, tens: up moves only 9", 999999990, 100, 9, "HU", 999999999, 91, 1},
      {"purse 1234: four digits, 1000 deposited once", 1234, 0, 4, "HHHhDd", 234, 1000, 3},
      {"the balance's cap: only 4 of 10 move", 100, 999999995, 9, "HD", 96, 999999999, 1},
      {"the lower end of the cursor", 10, 10, 2, "lHL", 10, 10, 0},
      {"hostile: -1 and 2^31 - 1 clamped", -1, INT_MAX, 9, "dU", 1, 999999998, 0},
      {"hostile: 2^31 - 1 and -1 clamped", INT_MAX, -1, 9, "uD", 999999998, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnv.money = c.money, GameEnv.bank = c.bank;
    RuvBank b;
    ruv_bank_open(&b);
    EXPECT_EQ(b.digits, c.digits);
    EXPECT_EQ(GameEnv.money, b.purse);
    EXPECT_EQ(GameEnv.bank, b.balance);
    for (const char* k = c.keys; *k; ++k) {
      const bool want = *k >= 'A' && *k <= 'Z';
      const char u = char(want ? *k : *k - 'a' + 'A');
      const bool moved = u == 'U' ? ruv_bank_move(&b, 1) : u == 'D' ? ruv_bank_move(&b, -1)
                                                                     : ruv_bank_digit(&b, u == 'H' ? 1 : -1);
      EXPECT_EQ(moved, want) << *k;
    }
    EXPECT_EQ(b.purse, c.purse);
    EXPECT_EQ(b.balance, c.balance);
    EXPECT_EQ(b.digit, c.digit);
    EXPECT_EQ(ruv_bank_change(&b), b.money_bak - c.purse);
  }
  GameEnv.money = GameEnv.bank = 0;
}

// Page 23 from the top menu: a deposit of 300 asks 999204 with 300 in slot
// 10 while the menu's sprites 12 and 16 and its title are hidden; no, then
// cancel, writes nothing. A withdrawal of 300 asks 999202 and yes writes
// both. Moving money out and back asks nothing.
TEST_F(PointsBank, TheBankAsksAndWritesOnlyOnYes) {
  struct Case {
    const char* what;
    s32 money, bank;
    u32 move;       // pressed three times on the hundreds digit
    u32 answer;     // to the question (0: no question)
    s32 msg;
    s32 money_after, bank_after;
  } cases[] = {
      {"deposit 300, no, cancel", 1234, 0, kDown, kCancel, 999204, 1234, 0},
      {"withdraw 300, yes", 0, 1000, kUp, kDecide, 999202, 300, 700},
      {"out and back: nothing asked", 500, 500, kDown | kUp, 0, 0, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnv.money = c.money, GameEnv.bank = c.bank;
    ASSERT_TRUE(open23());
    RUV_23_WORK* p = page<RUV_23_WORK>();
    _RUV_WORK* w = work();
    frame(0, 0, kLeft);
    frame(0, 0, kLeft);
    EXPECT_EQ(p->b.digit, 2);
    for (int i = 0; i < 3; ++i) {
      if (c.move & kDown) frame(0, 0, kDown);
      if (c.move & kUp) frame(0, 0, kUp);
    }
    const size_t at = trace_size();
    frame(kDecide);
    if (c.answer) {
      ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
      EXPECT_EQ(trace_from(at, "msg start " + std::to_string(c.msg) + " ").size(), 1u);
      EXPECT_EQ(trace_from(at, utf8(u8"msg slot 10 ３００")).size(), 1u);
      EXPECT_EQ(w->spr_ctrl[12]->inf.alpha_max, 0.0f);
      EXPECT_EQ(w->spr_ctrl[16]->inf.alpha_max, 0.0f);
      EXPECT_EQ(w->fnt_ctrl[8]->inf.alpha_max, 0.0f);
      frame(c.answer);
      ASSERT_TRUE(frames_until([&] { return !trace_from(at, "msg close").empty(); }));
      frame();
      EXPECT_EQ(w->spr_ctrl[12]->inf.alpha_max, 255.0f);
      EXPECT_EQ(w->fnt_ctrl[8]->inf.alpha_max, 255.0f);
    } else {
      idle(2);
      EXPECT_TRUE(trace_from(at, "msg start").empty());
    }
    if (c.answer != kDecide) {
      ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
      frame(kCancel);
    }
    ASSERT_TRUE(frames_until(page_gone));
    EXPECT_EQ(GameEnv.money, c.money_after);
    EXPECT_EQ(GameEnv.bank, c.bank_after);
    EXPECT_EQ(trace_from(at, "bank written").size(), c.answer == kDecide ? 1u : 0u);
  }
}
}  // namespace points_bank
