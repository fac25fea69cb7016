// The synthetic disc's sheets hold what the game-state operations name: the
// items of the full friendships and the one-word box, friends 1 to 21, the
// people rank the set-up gives, and one-word rows of the test field.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "tools/lib/disc_writer.h"
#include "tests/script/scp_state_fixture.h"

using namespace state_test;

namespace {
class StateDisc : public StateTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    const char* disc = std::getenv("GH_DISC_DIR");
    loaded = std::make_unique<StateSheets>(
        read_whole_file(std::filesystem::path(disc ? disc : GH_DISC_DIR) / "system/param.bin"));
    party({1, 2, 3, 0});
    map("t01");
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_max = err_print_buf_cur = 0;
  }
};

TEST_F(StateDisc, EveryNamedItemHasItsRow) {
  set_tomo5_sub();
  EXPECT_EQ(scp_item_calc("ミネラルウォーター", 1), 1);
  EXPECT_EQ(scp_item_check("ひとことボックス"), 0);
  for (int i = 0; i < err_print_buf_max; ++i) ADD_FAILURE() << err_print_buf[i];
  EXPECT_EQ(scp_item_check("紹介状"), 1);
  EXPECT_EQ(scp_people_rank_get(1), 4);
}

TEST_F(StateDisc, FriendsOneToTwentyOneAndTheirParameters) {
  for (s32 k = 1; k <= 21; ++k) {
    ASSERT_NE(scp_friend_name_get(k), nullptr) << k;
    if (k == 21) EXPECT_STREQ(scp_friend_param_name_get(k), "デバッグ");
    else EXPECT_STRNE(scp_friend_param_name_get(k), "デバッグ") << k;
  }
  EXPECT_EQ(scp_friend_name_get(22), nullptr);
}

TEST_F(StateDisc, TheTestFieldHasWords) {
  scp_party_full_hpfp();
  for (s32 stat : {6, 7, 8, 9}) scp_pc_param_set(1, stat, 1, 0);
  game_day_set(GameEnv.headline, 1);
  EXPECT_EQ(scp_item_calc("ひとことボックス", 1), 1);
  EXPECT_EQ(scp_single_word_check(), 1);
  EXPECT_EQ(stock_id, 2);
  EXPECT_EQ(scp_single_word_set(), 1);
  EXPECT_EQ(scp_single_word_check(), 1);
  EXPECT_EQ(stock_id, 3);
  EXPECT_EQ(scp_item_use_var("ミネラルウォーター", 1), 1);
}
}  // namespace
