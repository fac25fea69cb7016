// The shop and the save menu opened by a script: the shop id given to the
// menu, the call holding the script until its page closes, and flag 38 of
// the save request.
#include <gtest/gtest.h>
#include "game/game_env.h"
#include "menu/ruv_if.h"
#include "script/scp_shop.h"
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
  EXPECT_TRUE(frames_until([] { return done_; }));
  EXPECT_EQ(ret, 0);  // the stand-in page does nothing
  EXPECT_EQ(ruv_shop_id, 6);
  const auto lines = trace_from(at, "menu ");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "menu start 33 0");
  EXPECT_EQ(trace_from(at, "shop 6: 0").size(), 1u);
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
