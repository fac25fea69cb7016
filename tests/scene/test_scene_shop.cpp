// The shop pages under scripted input (scene tsshop): scene shop 6's front,
// two of item 63 bought with the purse short (the bank covers it after
// 720061, the points explained the first time), one sold back from the bag
// tab, the leader's set item 64 sold from the member tab; the call answers
// 3. The transcript is tests/scene/shop.expected; the front, the quantity
// step, the bag tab sorted by kind and the member tab are pinned.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFrames = 1080;

TEST(SceneRun, TsshopBuysAndSellsInASceneShop) {
  const fs::path dir = gh_test::temp_dir("tsshop");
  const std::string shots = "--screenshot 130 --screenshot 195 --screenshot 682 --screenshot 860 --screenshot-dir " +
                            dir.string();
  // The input (tests/scene/shop_tsshop.txt) buys, then sells from the bag
  // tab and the leader's tab.
  const std::string input = gh_test::scene_input("shop_tsshop.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tsshop", {}, {}, input, kFrames, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "shop"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"shop id 6", "shop row 6", "menu page 22 start shop 6", "menu page 28 start shop 6",
       "shop bought item 63 x2: purse 50 bank 160 points 2", "menu page 27 start tab -1",
       "shop sold item 63 x1 from the bag for 50", "shop tab -1 -> 0", "menu page 26 start tab 0",
       "shop sold item 64 x1 from member 1 for 150", "scene tsshop shop 6: 3", "scene tsshop done"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // 130: the front of shop 6, "商品を買う" under the cursor, the purse 50
  // and no points, no news, "とじる" in the bar; 195: the buying list (薬草
  // 50, 回復薬Ａ 105 selected), purse 50, bank 1000, quantity 2 and 210 with
  // the quantity cursor, two in the bag; 682: the bag tab by kind (回復薬,
  // 回復薬Ａ selected, 力の種, 石, Zebra), four held; 860: the leader's tab
  // with the set 回復薬Ｂ at 150, "ぜんいん" and the second member beside it.
  if (!gh_test::expect_run_shots(dir.string(), {{130, 0x813cbd3eeee85398ull}, {195, 0xa0a9a0fe108acf6dull},
                                                 {682, 0x0a89c4e5cad6b7e3ull}, {860, 0xf7fc07a7f7d70cc6ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The net shop from the field menu: tst01 (its map row has f_netshop)
// entered with the points explained (tsst15); Y opens the top menu, right
// twice to "ネット", A on "ショップ": the front of the net shop row for the
// leader's level.
TEST(SceneRun, TheFieldMenuOpensTheNetShopFront) {
  const fs::path dir = gh_test::temp_dir("netshop");
  const char input[] = "170 pad0 Y\n200 pad0 RIGHT\n220 pad0 RIGHT\n240 pad0 A\n";
  ASSERT_EQ(gh_test::run_scene(dir, {"tsst15", {}, {}, input, 320,
                                     "--screenshot 310 --screenshot-dir " + dir.string()}),
            0);
  EXPECT_TRUE(gh_test::lines_in_order(dir / "transcript.txt",
                                      {"flag 3776 on", "jump scp_src/tsst15 -> scp_src/tst01 link 0"}));
  EXPECT_TRUE(
      gh_test::lines_in_order(dir / "trace.txt", {"menu start 0 0", "shop row 10", "menu page 22 start shop 10"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // 310: "ショップ", "商品を買う" under the cursor and "持ち物を売る", the
  // purse 12345 MT and no points, row 10's news (開店しました, 回復薬が
  // 入りました) and its note, "RUVメニュー" in the bar (not "とじる").
  if (!gh_test::expect_run_shots(dir.string(), {{310, 0x1988e0103ab14ff8ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
