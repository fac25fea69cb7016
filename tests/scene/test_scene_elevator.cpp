// The elevator floors tst03 and tst04 in scripted runs: the party walks
// into an elevator on tst03 and rides up to tst04, and into the gondola on
// tst04 and down to tst03; transcripts and ride lines, and pictures of the
// car mid-ride and of the party standing in it on arrival.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// North from the start (10, 20) into exit 11: the up car at x 15.
TEST(SceneRun, ElevatorUpFromTst03ToTst04) {
  const fs::path dir = gh_test::temp_dir("elv_tst03");
  const std::string shots = "--screenshot 170 --screenshot 240 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst03", {}, {}, "120-132 pad0 - stick=-127,0\n", 280, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "elevator_tst03"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"elevator kinds 2", "elevator party in 1", "elevator ride 11 mode 0",
                                       "se play 244", "elevator carried 30", "elevator se stop 244",
                                       "scene request scp_src/tst04 mode 3", "elevator arrival 11 placed",
                                       "elevator out 11", "elevator ride 11 mode 1", "se play 246",
                                       "elevator carried 30", "elevator party out 1"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // Frame 170: the car rising out of tst03 with the leader in it, the
  // screen fading; 240: on tst04 the leader stands in the arrived car.
  if (!gh_test::expect_run_shots(dir.string(), {{170, 0x76583e2da1999008ull}, {240, 0xacfaf5c4ec8af67cull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// East along the floor, then north into exit 14: the gondola down to tst03,
// whose arrival sound comes 60 frames into the ride (a handle: the disc
// has the sound).
TEST(SceneRun, GondolaFromTst04ToTst03) {
  const fs::path dir = gh_test::temp_dir("elv_tst04");
  ASSERT_EQ(gh_test::run_scene(dir, {"tst04", {}, {}, "100-146 pad0 - stick=0,127\n147-170 pad0 - stick=-127,0\n", 330, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "elevator_tst04"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"elevator party in 1", "elevator ride 14 mode 0", "se play 405",
                                       "elevator carried 30", "elevator se stop 405", "elevator arrival 14 placed",
                                       "elevator ride 14 mode 1", "elevator carried 30", "elevator party out 1",
                                       "delayed se played 406 1"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  if (!HasFailure()) fs::remove_all(dir);
}
// The default run's elevator run (scripts/run.sh): from tst02, where the
// companion joins, through exit 15 to tst03, up by elevator to tst04 and
// down by gondola to tst03, a party of two all the way.
TEST(SceneRun, ElevatorRunFromTst02) {
  const fs::path dir = gh_test::temp_dir("elv_run");
  const std::string shots = "--screenshot 410 --screenshot 518 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, gh_test::scene_input("elevator_run.txt"), 660, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "elevator_run"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"elevator kinds 0", "elevator kinds 2", "elevator arrival 15 no part",
                                       "elevator party in 2", "elevator ride 11 mode 0", "elevator carried 30",
                                       "elevator arrival 11 placed", "elevator ride 11 mode 1", "elevator party out 2",
                                       "elevator party in 2", "elevator ride 14 mode 0", "elevator arrival 14 placed",
                                       "elevator ride 14 mode 1", "elevator party out 2"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // Frame 410: on tst04 the two stand in the arrived car; 518: by the
  // gondola on tst04 the follower, half faded, shows the leader through it.
  if (!gh_test::expect_run_shots(dir.string(), {{410, 0x406ae928c92e22e4ull}, {518, 0xc9daf59ada3ef4d4ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
