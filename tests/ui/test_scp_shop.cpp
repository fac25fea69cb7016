// The shop and the save menu opened by a script: the shop id given to the
// menu, the call holding the script until its page closes, and flag 38 of
// the save request.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "game/game_env.h"
#include "menu/ruv_if.h"
#include "script/scp_shop.h"
#include "ui/ruv_main.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "script/scp_event.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/ui/msg_fixture.h"

namespace {
using ScpShop = MsgTest;

TEST_F(ScpShop, TheShopHoldsTheScriptUntilItsPageCloses) {
  static s32 ret = -1;
  EXPECT_EQ(ruv_shop_id, 1);
  const size_t at = trace_size();
  script([] { ret = scp_start_shop(6); });
  frame();
  EXPECT_FALSE(done_);
  for (int i = 0; i < 600 && !done_; ++i) frame(0x10);  // the shop front left at once
  EXPECT_TRUE(done_);
  EXPECT_EQ(ret, 0);  // nothing bought or sold
  EXPECT_EQ(ruv_shop_id, 6);
  const auto lines = trace_from(at, "menu ");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "menu start 33 0");
  EXPECT_EQ(trace_from(at, "shop 6: 0").size(), 1u);
}

// What the pages report when they close (act_type) gives the calls'
// results: the shop 1 for bit 2 plus 2 for bit 0 or 2; the save 1 for
// bit 1 or 2.
TEST_F(ScpShop, TheResultsComeFromWhatThePageDid) {
  struct Case {
    bool save;
    s16 act;
    s32 want;
  } cases[] = {{false, 0, 0}, {false, 1, 2}, {false, 4, 3}, {false, 5, 3}, {false, 2, 0},
               {true, 0, 0},  {true, 1, 0},  {true, 2, 1},  {true, 4, 1}};
  for (const Case& c : cases) {
    static s32 ret;
    ret = -1;
    if (c.save) script([] { ret = scp_start_save(); });
    else script([] { ret = scp_start_shop(2); });
    frame();
    ASSERT_FALSE(done_);
    // The page closes having done c.act.
    ruv_ret.act_type = c.act;
    ruv_ret.ret = 1;
    EXPECT_TRUE(frames_until([] { return done_; }));
    EXPECT_EQ(ret, c.want) << (c.save ? "save " : "shop ") << c.act;
    for (int i = 0; i < 30; ++i) frame();  // the menu's own end
  }
}

TEST_F(ScpShop, FlagThirtyEightIsSetForTheSavePageAndKeptOnlyWhenItWasSet) {
  for (bool before : {false, true}) {
    static s32 ret = -1;
    static bool during = false;
    if (before) flag_bit_set(38);
    else flag_bit_clr(38);
    script([] { ret = scp_start_save(); });
    frame();
    during = flag_bit(38);
    EXPECT_TRUE(frames_until([] { return done_; }));
    EXPECT_TRUE(during) << before;
    EXPECT_EQ(ret, 0) << before;
    EXPECT_EQ(flag_bit(38), before);
  }
}
}  // namespace

namespace {
// Ball desks by uid through the check search (no common row: the table's
// handler): 1003 after its first use greets, offers only two words and,
// with the second taken, shows 830065 and starts battle 204; 1005 and a desk
// before its first use only greet; a uid without a row greets nothing and
// closes.
TEST_F(ScpShop, BallDesksGreetAndOfferTheirWords) {
  // The desk's battle (row 204) is not fought here: without its row it
  // meets the set-up error at once and the talk goes on.
  if (ENEMY_ENCOUNTER_SHEET_TAG* row = find_ENEMY_ENCOUNTER_SHEET(204)) row->id = -204;
  Player1 = obj_create(1);
  Player1->stat = OBJ_STAT_LEADER;
  Player1->r = 4.0f;
  struct Case {
    s32 uid;
    bool used;
    s32 greeting;       // 0: none
    const char* words;  // the choice's trace line, or null: no choice
  } cases[] = {
      {1003, true, 830061, "msg choice 2 words -> 1"},  // "バトルスタート"
      {1003, false, 830018, nullptr},
      {1005, true, 830108, nullptr},
      {1010, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    if (c.used) flag_bit_set(164);
    const CommonWall desk(Player1, c.uid, 10);
    const size_t at = trace_size();
    script([] { scp_pc_check_obj(); });
    for (int i = 0; i < 300 && !done_; ++i) frame(i == 0 ? 0x4 : 0x8);
    ASSERT_TRUE(done_) << c.uid;
    EXPECT_EQ(trace_from(at, "common 10 uid " + std::to_string(c.uid) + " table").size(), 1u) << c.uid;
    if (c.greeting) {
      EXPECT_EQ(trace_from(at, "msg start " + std::to_string(c.greeting)).size(), 1u) << c.uid;
    }
    const auto choices = trace_from(at, "msg choice");
    if (c.words) {
      ASSERT_FALSE(choices.empty()) << c.uid;
      EXPECT_EQ(choices[0], c.words) << c.uid;
    } else {
      EXPECT_TRUE(choices.empty()) << c.uid;
    }
  }
  const auto lines = trace_from(0, "");
  const auto msg = std::find(lines.begin(), lines.end(), "msg start 830065 flg 0");
  ASSERT_NE(msg, lines.end());
  EXPECT_NE(std::find(msg, lines.end(), "battle start 204 1 1"), lines.end());
  EXPECT_EQ(trace_from(0, "battle start").size(), 1u);
}
}  // namespace
