// The default run past its start-up warning screen (A on the remote skips
// it): the sample field from the follow camera with the party leader
// standing on it, drawn by the object pass.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(DefaultRun, TheLeaderIsDrawnOnTheSampleField) {
  const fs::path dir = gh_test::temp_dir("obj_run_shot");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 160, "120 wpad0 A\n", {160}));
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    EXPECT_EQ(l.rfind("dev: ", 0), std::string::npos) << l;
    EXPECT_EQ(l.rfind("gx: ", 0), std::string::npos) << l;
  }
  gh_test::Shot shot;
  if (!gh_test::read_shot((dir / "frame160.png").string(), shot)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_EQ(shot.w, 640u);
  ASSERT_EQ(shot.h, 480u);
  // The leader stands at the origin, 30 inside the south and west walls,
  // seen by the follow camera from behind, beyond the south wall (whose face
  // looks into the field): its dark trunk and brown head in the middle, the
  // backdrop above, the green floor to the left.
  EXPECT_LT(shot.at(320, 240)[0], 60);
  EXPECT_LT(shot.at(320, 240)[1], 60);
  EXPECT_GT(shot.at(320, 208)[0], shot.at(320, 208)[2] + 15);
  for (u32 x : {500u, 600u}) EXPECT_GT(shot.at(x, 100)[2], shot.at(x, 100)[0] + 30);
  EXPECT_GT(shot.at(150, 310)[1], shot.at(150, 310)[0] + 15);
  EXPECT_GT(shot.at(150, 310)[1], shot.at(150, 310)[2] + 15);
  gh_test::expect_shot_hash(shot, 0xedd30f1c37831992ull, "frame 160");  // the room name at the top, shown once the card had gone
  fs::remove_all(dir);
}
