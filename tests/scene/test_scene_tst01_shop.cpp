// The sample scene tst01's shopkeeper and scribe under scripted input
// (tests/scene/shop_tst01.txt): the shopkeeper's talk opens scene shop 6,
// two of item 63 are bought (the purse pays; the first purchase explains
// the points and sets flag 3776), one is sold back from the bag tab and the
// leader's healing item from its tab; the shop answers 3 and the talk
// thanks. The scribe's talk then registers word 4 and work 4, each of the
// party's three gaining an artistic point in slot order (a second talk would
// show nothing more: the in-process books tests hold that). The
// transcript is tests/scene/shop_tst01.expected.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, Tst01ShopkeeperAndScribe) {
  const fs::path dir = gh_test::temp_dir("tst01_shop");
  const std::string input = gh_test::scene_input("shop_tst01.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 1550,
                                     "--screenshot 1105 --screenshot-dir " + dir.string()}),
            0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "shop_tst01"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"shop id 6", "menu page 22 start shop 6", "shop bought item 63 x2: purse 210 bank 0 points 2",
       "shop sold item 63 x1 from the bag for 50", "shop tab -1 -> 0", "shop sold item 52 x1 from member 1 for 20",
       "shop 6: 3", "word register 4", "catalogue register 4", "catalogue artistic 1", "catalogue artistic 2",
       "catalogue artistic 3"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // 1105: the leader's tab, its 回復薬 at 20 selected, the purse 12185 and
  // the bank 67890, "ぜんいん" and ミラ beside it.
  if (!gh_test::expect_run_shots(dir.string(), {{1105, 0xa20f10f0d3c1e40dull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
