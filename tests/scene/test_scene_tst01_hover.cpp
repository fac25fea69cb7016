// The sample scene tst01's board seller and the hover board, with scripted
// input (tests/scene/hover_tst01.txt, also scripts/run.sh's hover run): the
// seller gives the board, the hover button puts the party on boards, the
// hum runs only while the rider moves, and tst02 drops the ride. The
// transcript is tests/scene/hover_tst01.expected.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, Tst01HoverBoardFromTheSellerToTst02) {
  const fs::path dir = gh_test::temp_dir("tst01_hover");
  const std::string input = gh_test::scene_input("hover_tst01.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 110 --screenshot 477 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 510, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "hover_tst01"));
  // The board's lines in their order: on, the show's motions, boards
  // handed out, the hum paused while standing, resumed on the move, paused
  // as the move through the exit stops the rider, the ride dropped by tst02.
  const std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  const std::vector<std::string> order = {"hover on 1",        "hover motion 2000 169", "hover hum paused 0",
                                          "hover motion 2000 101", "hover boards 1",    "hover hum resumed",
                                          "transcript 481 move scp_src/tst01 -> scp_src/tst02 link 3",
                                          "hover hum paused", "hover dropped"};
  size_t at = 0;
  for (const std::string& want : order) {
    while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "no \"" << want << "\" in order";
    ++at;
  }
  for (const std::string& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Frame 110: the sample at rest under its place names, as a player first
  // sees it: the leader in the middle with its bonbon, the villager and
  // ゴロウ beyond it, the guard on the right, Nel at the left edge, the
  // house, the common objects; no row of the test module's. Frame 477: the
  // camera turned to look south over the platform: the leader on its blue
  // board in front of the platform's house, the desk and the job giver
  // beyond it.
  if (!gh_test::expect_run_shots(dir.string(), {{110, 0xc1438d533ccd0b3eull}, {477, 0x4af403ca9f55c5fbull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
