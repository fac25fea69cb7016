// The sample scene tst01's friend, licence desk and job giver, talked to by
// scripted input (tests/scene/friends_tst01.txt); the transcript is the one
// written by hand, and the run prints no development line.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"

TEST(SceneRun, Tst01FriendPillarAndLicenceDesk) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("tst01_friends");
  const std::string input = gh_test::scene_input("friends_tst01.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 903, ""}), 0);  // 10 after the last talk ends
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "friends_tst01"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  fs::remove_all(dir);
}
