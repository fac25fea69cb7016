// The sample scene's field menu under scripted input into the enemy book's
// 3D viewer: entry 1 (compressed pack) turning in its idle motion, right to
// entry 2 (no motion entry: the model's own), entry 3 (no effect entry) and
// entry 15 (no pack, two items), then back to the list and closed. The
// trace shows the requests, builds, read-aheads and releases in order; the
// viewer's pictures are pinned.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Y opens the menu; left to the cards, down twice to "ダークローグブック",
// decided; entry 1 decided; right three times; B back to the list, B to
// the menu, B closes.
const char kViewerInput[] =
    "120 pad0 Y\n145 pad0 LEFT\n155 pad0 DOWN\n165 pad0 DOWN\n175 pad0 A\n215 pad0 A\n290 pad0 RIGHT\n"
    "340 pad0 RIGHT\n400 pad0 RIGHT\n420 pad0 B\n460 pad0 B\n490 pad0 B\n";

TEST(BookViewerScene, ModelsStepAndLoadInTurn) {
  const fs::path dir = gh_test::temp_dir("book_viewer");
  const std::string shots =
      "--screenshot 280 --screenshot 330 --screenshot 415 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kViewerInput, 510, shots}), 0);
  const std::vector<std::string> want = {
      "menu page 33 start", "menu page 39 start 1",
      "enemy viewer load 1 entry 1 start", "enemy viewer load 1 entry 1 built",
      "enemy viewer prefetch 2 read", "enemy viewer prefetch 40 read",
      "enemy viewer release m001_idle.mot",
      "enemy viewer load 2 entry 2 start", "enemy viewer load 2 entry 2 built",
      "enemy viewer prefetch 3 read", "enemy viewer prefetch 1 read",
      "enemy viewer release m002_idle.mot",
      "enemy viewer load 3 entry 3 start", "enemy viewer load 3 entry 3 built",
      "enemy viewer prefetch 15 missing", "enemy viewer prefetch 2 read",
      "enemy viewer release m100_idle.mot",
      "enemy viewer load 4 entry 15 start", "enemy viewer load 4 entry 15 missing",
      "enemy viewer prefetch 18 missing", "enemy viewer prefetch 3 read",
      "menu page 33 start", "menu ret 1"};
  std::vector<std::string> got;
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.rfind("enemy viewer ", 0) == 0 || l.rfind("menu page 39", 0) == 0 || l == "menu page 33 start" ||
        l.rfind("menu ret", 0) == 0)
      got.push_back(l);
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  }
  EXPECT_EQ(got, want);
  // Entry 1's figure in its idle motion under the fixed light beside its
  // panel (スライム, one item); entry 2's cloaked character at half size
  // in its own motion, no items; entry 15 without a model, its panel with
  // two item icons and 999 defeated.
  if (!gh_test::expect_run_shots(dir.string(), {{280, 0x2649234ce1202b4eull}, {330, 0x47d8315c0d61b066ull}, {415, 0x8281fdb9776f91aaull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
