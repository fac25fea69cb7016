// gamehost with the text test scene in place of the map viewer: the message
// table, a Shift-JIS line and a debug menu on screen, no development line.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, TextSceneShowsTheDiscMessageAndADebugMenu) {
  fs::path dir = gh_test::temp_dir("scene_text");
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tstext", 120);
  ASSERT_FALSE(trace.empty());
  std::vector<std::string> lines = gh_test::read_lines(trace);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("scene tstext shows 999302 in 2 lines"));
  EXPECT_TRUE(has("scene tstext menu open 1"));
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  fs::remove_all(dir);
}
