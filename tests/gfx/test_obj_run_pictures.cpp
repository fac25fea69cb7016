// The default run past its start-up warning screen (A on the remote skips
// it): the sample field from its camera track with the party leader
// standing on it, drawn by the object pass.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(DefaultRun, TheLeaderIsDrawnOnTheSampleField) {
  const fs::path dir = gh_test::temp_dir("obj_run_shot");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 140, "100 wpad0 A\n", {140}));
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    EXPECT_EQ(l.rfind("dev: ", 0), std::string::npos) << l;
    EXPECT_EQ(l.rfind("gx: ", 0), std::string::npos) << l;
  }
  gh_test::Shot shot;
  if (!gh_test::read_shot((dir / "frame140.png").string(), shot)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_EQ(shot.w, 640u);
  ASSERT_EQ(shot.h, 480u);
  // The leader's trunk, grey-violet, fills the left of the picture; the
  // field's background colour above the far side.
  EXPECT_GT(shot.at(40, 150)[2], 110);
  EXPECT_GT(shot.at(40, 150)[0], 80);
  EXPECT_EQ(shot.at(600, 50)[0], 40);
  EXPECT_EQ(shot.at(600, 50)[2], 90);
  gh_test::expect_shot_hash(shot, 0x499bc41d1ed47200ull, "frame 140");
  fs::remove_all(dir);
}
