// The sample scene's field menu under scripted input through the three
// book cards: the word list and a word's page stepped right, the enemy
// book, the art catalogue and a work's page on the work without a picture
// stepped right (wrapping) to the compressed one, back and closed. The
// trace shows each page's start in order; the transcript shows the books
// change nothing; the pages' pictures are pinned.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Y opens the menu; left to the cards, down to "ことば辞典", decided: word
// 1 decided, right to word 3, B back to the list, B to the menu. Down to
// "ダークローグブック", decided, B. Down to "レゾネ", decided; down twice to
// work 3, decided; right wraps to work 1; B back to the list, B, B closes.
const char kBooksInput[] =
    "100 pad0 Y\n125 pad0 LEFT\n135 pad0 DOWN\n145 pad0 A\n185 pad0 A\n225 pad0 RIGHT\n240 pad0 B\n280 pad0 B\n"
    "300 pad0 DOWN\n310 pad0 A\n350 pad0 B\n380 pad0 DOWN\n390 pad0 A\n425 pad0 DOWN\n431 pad0 DOWN\n440 pad0 A\n"
    "480 pad0 RIGHT\n510 pad0 B\n550 pad0 B\n580 pad0 B\n";

TEST(MenuBooksScene, ListsAndDetailPagesOfTheSampleState) {
  const fs::path dir = gh_test::temp_dir("menu_books");
  const std::string shots = "--screenshot 180 --screenshot 235 --screenshot 345 --screenshot 420 --screenshot 475 "
                            "--screenshot 505 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kBooksInput, 600, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "books"));
  const std::vector<std::string> want = {
      "menu page 35 start", "menu page 37 start 1", "menu page 35 start", "menu page back 0", "menu page 33 start",
      "menu page back 0", "menu page 34 start", "menu page 38 start 3", "catalogue picture 3 missing",
      "catalogue picture 1 loaded", "menu page 34 start", "menu page back 0", "menu ret 1"};
  std::vector<std::string> got;
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) {
    if ((l.rfind("menu page ", 0) == 0 && l.rfind("menu page start", 0) != 0) || l.rfind("catalogue ", 0) == 0 ||
        l.rfind("menu ret", 0) == 0)
      got.push_back(l);
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  }
  EXPECT_EQ(got, want);
  // Page 35 (words 1, 3, 7 and 11 named, the rest "？？？", page 1 of 2);
  // page 37 on word 3; page 33 (three enemies and りんかくなし, the star
  // of くんれんボール's 1000 kills, unknowns in both columns, 1 of 3);
  // page 34 (works 1 to 3, seventeen unknowns, 1 of 2); page 38 on work 3,
  // the placeholder kept, and on work 1 with its compressed picture.
  if (!gh_test::expect_run_shots(dir.string(), {{180, 0x8755f3cf25343acaull}, {235, 0x838d3d580789e713ull}, {345, 0xec1791869329b936ull},
                                                 {420, 0xbe9aa1dc89a16346ull}, {475, 0x396c4294f55fc453ull}, {505, 0x5bde9a4cab523e58ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
