// The litter and crowd square tst05 with scripted input (tests/scene/
// litter_tst05.txt, also scripts/run.sh's litter run): the round scattered
// over the spots, the party on boards checks a jewel, a paper and two cans
// (each sucked up, counted, its walls gone), then rides into the crowd,
// which is startled and scrambles. Transcript, the game's lines in order,
// and pictures of the counter over the scattered litter and after the
// count.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;
// The trace is UTF-8; narrow literals here are Shift-JIS.

TEST(SceneRun, Tst05LitterRoundAndCrowd) {
  const fs::path dir = gh_test::temp_dir("tst05_litter");
  const std::string input = gh_test::scene_input("litter_tst05.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 195 --screenshot 372 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst05", {}, {}, input, 382, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "litter_tst05"));
  // Sweeper row 500 places 11 pieces (7 paper, 3 cans, a jewel) on 12
  // spots; the four checks count their kinds and print the counter again.
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"mob placed 100 1", "mob placed 105 1", "gomi scattered 504 0", utf8(u8"strlist line 1 紙くず     　 0／ 7"),
       "battle timer start 82 82 1", "hover boards 1", "common 154 uid 504 own", "gomi counted 154",
       utf8(u8"strlist line 1 紙くず     　 1／ 7"), "common 154 uid 505 own", "gomi counted 154",
       utf8(u8"strlist line 1 紙くず     　 2／ 7"), "mob scrambled 103", "common 154 uid 506 own", "gomi counted 154",
       "common 154 uid 507 own", "gomi counted 156", utf8(u8"strlist line 3 宝石         　 1")}));
  const std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  int startled = 0;
  for (const std::string& l : lines) {
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    startled += l.rfind("mob startled ", 0) == 0;
  }
  EXPECT_GE(startled, 4);
  // Frame 195: the counter (quota 5, paper 0 of 7, no cans, no jewel) over
  // the square, the leader at the west end facing the litter in the middle
  // row and the crowd beyond, the clock at 1:20 with its pie nearly full;
  // 372: on its board among the crowd, its bonbon beside it, the counter at
  // paper 3, cans 0, jewel 1, the clock at 1:14; yellow exclamation marks
  // (a bar over a dot) over four startled members of the crowd.
  if (!gh_test::expect_run_shots(dir.string(), {{195, 0xb78db90746863ccfull}, {372, 0x1a29ef2e7e7e3431ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
