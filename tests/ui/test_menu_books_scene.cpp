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
    "120 pad0 Y\n145 pad0 LEFT\n155 pad0 DOWN\n165 pad0 A\n205 pad0 A\n245 pad0 RIGHT\n260 pad0 B\n300 pad0 B\n"
    "320 pad0 DOWN\n330 pad0 A\n370 pad0 B\n400 pad0 DOWN\n410 pad0 A\n445 pad0 DOWN\n451 pad0 DOWN\n460 pad0 A\n"
    "500 pad0 RIGHT\n530 pad0 B\n570 pad0 B\n600 pad0 B\n";

TEST(MenuBooksScene, ListsAndDetailPagesOfTheSampleState) {
  const fs::path dir = gh_test::temp_dir("menu_books");
  const std::string shots = "--screenshot 200 --screenshot 255 --screenshot 365 --screenshot 440 --screenshot 495 "
                            "--screenshot 525 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kBooksInput, 620, shots}), 0);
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
  if (!gh_test::expect_run_shots(dir.string(), {{200, 0xab5fb78eb357f127ull}, {255, 0x8f9ee7745bbf76c1ull}, {365, 0xbacb24f9a3662768ull},
                                                 {440, 0x169a418c5e1adc84ull}, {495, 0x52b4cd139dfdb2caull}, {525, 0x8c3c23519249f883ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
