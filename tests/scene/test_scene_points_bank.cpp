// The point exchange and the bank from tst01's field menu under scripted
// input (scene tspoints: the points explained and 300 points): two of
// 回復薬 for 200 points, then 50 deposited from the tens digit; the bank
// opened again shows the new amounts. The transcript is
// tests/scene/points_bank.expected; page 42's quantity step and page 23's
// question on the tens digit are pinned.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, PointsExchangedAndMoneyDepositedFromTheFieldMenu) {
  const fs::path dir = gh_test::temp_dir("points_bank");
  const std::string input = gh_test::scene_input("points_bank_tspoints.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tspoints", {}, {}, input, 750,
                                     "--screenshot 345 --screenshot 650 --screenshot-dir " + dir.string()}),
            0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "points_bank"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"menu start 0 0", "menu page 42 start points 300", "points exchanged item 52 x2 for 200: points 100",
       "menu page 23 start", "bank open: purse 12345 balance 67890, 5 digits", "bank deposit 50: yes",
       "bank written: money 12295 bank 67940", "menu page 23 start", "bank open: purse 12295 balance 67940, 5 digits"}));
  // 345: page 42, 回復薬 selected in the quantity step: points held 300,
  // 100 each, two for 200, three in the bag and one carried; なし (the row
  // naming no item) at 500 and 力の種 at 250 beside it. 650: page 23, the
  // cursor on the purse's tens digit (12295) and the mark under the
  // account's (67940), "５０ＭＴ　あずけますか？" in the window below with
  // はい and いいえ.
  if (!gh_test::expect_run_shots(dir.string(), {{345, 0x97589d2249f537cbull}, {650, 0xa9bc70fb48a4faadull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
