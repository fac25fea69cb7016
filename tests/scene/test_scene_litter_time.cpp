// A litter round that ends by its timer (scene module tsgomitime, no
// input): five pieces scattered over the square's spots with the counter
// and a three-second timer; nothing is picked up; at 0 the round ends, the
// timer closes, the counter goes and each piece leaves its spot. Pictures
// with the counter over the scattered pieces and of the square after.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, LitterRoundEndsByItsTimer) {
  const fs::path dir = gh_test::temp_dir("litter_time");
  const std::string shots = "--screenshot 170 --screenshot 215 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsgomitime", {}, {}, "", 220, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "litter_time"));
  // The timer counts a second each 30 frames; at 0 the scene ends the round
  // and the timer, and all five pieces go on their next pass.
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"gomi scattered 503 2", utf8(u8"strlist line 1 紙くず     　 0／ 3"), "battle timer start 3 3 1",
       "battle timer 2", "battle timer 1", "battle timer 0", "strlist end", "gomi ended", "battle timer end",
       "subfld gone", "subfld gone", "subfld gone", "subfld gone", "subfld gone"}));
  int scattered = 0, gone = 0, counted = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    scattered += l.rfind("gomi scattered ", 0) == 0;
    counted += l.rfind("gomi counted ", 0) == 0;
    gone += l == "subfld gone";
  }
  EXPECT_EQ(scattered, 5);
  EXPECT_EQ(gone, 5);
  EXPECT_EQ(counted, 0);
  // Frame 170: the counter (quota 2, paper 0 of 3, no can, no jewel) over
  // the square, the leader at the west end facing the pieces, its
  // bonbon at its shoulder, the clock in the top right corner at 0:02
  // (its pie two thirds round clockwise from 12 o'clock); 215: the
  // same view with neither counter nor pieces.
  if (!gh_test::expect_run_shots(dir.string(), {{170, 0xb968266cfd555680ull}, {215, 0x20ee6d87a2a68766ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
