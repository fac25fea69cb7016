// The default run past its start-up warning screen (A on the remote skips
// it): the sample field seen by the follow camera from behind the party
// leader standing on it, drawn by the object pass.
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
  // The follow camera stands behind the leader: its dark trunk and brown
  // base stand in the middle of the picture on the yellow floor, the
  // field's background colour at its sides.
  EXPECT_LT(shot.at(320, 150)[0], 60);
  EXPECT_LT(shot.at(320, 150)[2], 70);
  EXPECT_GT(shot.at(320, 280)[0], shot.at(320, 280)[2] + 30);
  EXPECT_EQ(shot.at(340, 340)[0], 255);
  for (u32 x : {40u, 600u}) {
    EXPECT_EQ(shot.at(x, 50)[0], 40);
    EXPECT_EQ(shot.at(x, 50)[2], 90);
  }
  gh_test::expect_shot_hash(shot, 0x8dbf10a7509eefb1ull, "frame 140");
  fs::remove_all(dir);
}
