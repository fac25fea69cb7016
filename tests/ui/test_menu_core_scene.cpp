// A scene module opens the menu through the export list under scripted
// input: its transcript is the hand-written one, its trace shows each
// opening with its mode, the field's pause, each page started and handed
// back, the sounds and the result, in order; the pictures of the top menu
// and of the status pages are pinned.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// The menu opens on frame 75: the carousel turned left to the cards and
// back to "ネット", down to "テレビ" and decided; A for each of its three
// messages and the close; left twice to "基本能力", "ステータス" decided;
// right to the first member's page; B back to the top menu and B to close.
// Then B leaves the net shop's front (mode 0x21), B closes the battle forces page (mode 3) and page 09 of one member
// (direct mode 0x01) and of none.
const char kInput[] =
    "112 pad0 LEFT\n124 pad0 RIGHT\n130 pad0 RIGHT\n136 pad0 RIGHT\n142 pad0 DOWN\n148 pad0 DOWN\n"
    "154 pad0 A\n200 pad0 A\n240 pad0 A\n280 pad0 A\n300 pad0 LEFT\n310 pad0 LEFT\n320 pad0 A\n"
    "370 pad0 RIGHT\n420 pad0 B\n450 pad0 B\n506 pad0 B\n585 pad0 B\n652 pad0 B\n717 pad0 B\n";

TEST(MenuCoreScene, OpeningsThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("menu_core");
  const std::string shots = "--screenshot 110 --screenshot 120 --screenshot 365 --screenshot 415 --screenshot 647 "
                            "--screenshot 712 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsmenu", {}, {}, kInput, 767, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "menu_core"));
  const std::vector<std::string> want = {
      // The field menu: opened with 85, the pause from its 15th frame, the
      // carousel's turns, the TV's refusal, "ステータス" (78), page 09, the
      // first member's page 01, cancel (79) back to the top menu, cancel
      // (86) closes it; the pause undone before ret.
      "menu start 0 0", "scene tsmenu field menu", "se play 85", "menu pause on", "se play 80",
      "msg start 720044 flg 0", "msg close", "se play 78", "menu page 09 start", "menu page start 0 0",
      "se play 80", "menu page 01 start 0", "se play 79", "menu page back 0", "se play 86", "menu pause off",
      "menu ret 1", "scene tsmenu field menu ret 1", "SetBtl2DDrawFlg -1", "menu done",
      // The net shop directly: 85, its front left by cancel (79), 86.
      "menu start 33 0", "se play 85", "menu page 22 start shop 1", "se play 79", "menu page back 0", "se play 86",
      "menu ret 1",
      "scene tsmenu net shop ret 1",
      // The GPS shortcut without a field: refused, closed at once.
      "menu start 65 0", "menu refused 65 no GPS here", "scene tsmenu gps ret 1",
      // The battle forces: the battle form of the forces page, cancelled
      // (79), no opening or closing sounds.
      "menu start 3 0", "menu page 02b start 0", "se play 79", "menu page back 0", "menu ret 1",
      "scene tsmenu battle forces ret 1",
      // Page 09 directly, one member then none: 85, the page, 79, 86.
      "menu start 1 0", "se play 85", "menu page 09 start", "se play 79", "menu page back 0", "se play 86",
      "scene tsmenu status of one ret 1", "menu start 1 0", "menu page 09 start", "se play 79", "se play 86",
      "scene tsmenu status of none ret 1", "scene tsmenu done"};
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  auto at = trace.begin();
  for (const std::string& w : want) {
    at = std::find(at, trace.end(), w);
    ASSERT_NE(at, trace.end()) << "missing or out of order: " << w;
  }
  // The net shop, open past 15 frames, pauses the field once; no sounds in the
  // battle form.
  auto between = [&](const std::string& a, const std::string& b, const std::string& line) {
    auto from = std::find(trace.begin(), trace.end(), a);
    auto to = std::find(from, trace.end(), b);
    return std::count(from, to, line);
  };
  EXPECT_EQ(between("scene tsmenu net shop", "scene tsmenu net shop ret 1", "menu pause on"), 1);
  EXPECT_EQ(between("scene tsmenu battle forces", "scene tsmenu battle forces ret 1", "se play 85"), 0);
  EXPECT_EQ(between("scene tsmenu battle forces", "scene tsmenu battle forces ret 1", "se play 86"), 0);
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The top menu on "基本能力" and on the two cards (eight frames after the
  // turn, the carousel still sliding right); page 09 with three
  // members; page 01 at level 99 with seven rank marks; page 09 with one
  // member and with none.
  if (!gh_test::expect_run_shots(dir.string(), {{110, 0x5e92e5e4b3f5e256ull}, {120, 0x2731928460372b4bull}, {365, 0xf730ce94e5c2568eull},
                                                 {415, 0x6b76dd47418b13b5ull}, {647, 0x841cc49e89e0e714ull}, {712, 0xc032f35cb2a44425ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
