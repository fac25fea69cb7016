// gamehost with the text test scene in place of the map viewer: the message
// table, a Shift-JIS line and a debug menu on screen, no development line.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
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

// The scene's frame as gamehost shows it: the message in slot 0, the line in
// slot 2 and the menu. The frame is the same every frame but for the
// menu's marker, which blinks (27 frames a turn): of a turn's frames, one
// with the marker on is held to the hash.
TEST(SceneRun, TextSceneFramePicture) {
  fs::path dir = gh_test::temp_dir("scene_text_shot");
  std::string shots = "--screenshot-dir " + dir.string();
  for (int f = 100; f < 127; ++f) shots += " --screenshot " + std::to_string(f);
  ASSERT_FALSE(gh_test::run_scene_on_disc_copy(dir, "tstext", 126, shots).empty());
  auto lit = [](const gh_test::Shot& s, u32 x0, u32 y0, u32 x1, u32 y1, int channel) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
      for (u32 x = x0; x < x1; ++x) n += s.at(x, y)[channel] > 200;
    return n;
  };
  int on = 0, marked = 0;
  gh_test::Shot shot;
  for (int f = 100; f < 127; ++f) {
    gh_test::Shot s;
    if (!gh_test::read_shot((dir / ("frame" + std::to_string(f) + ".png")).string(), s))
      GTEST_SKIP() << "gamehost ran without graphics";
    if (lit(s, 360, 60, 378, 78, 2) > 5) {  // the marker beside the first row
      if (!on++) {
        marked = f;
        shot = s;
      }
    }
  }
  EXPECT_EQ(on, 14) << "the marker shows 14 frames of 27";
  ASSERT_NE(marked, 0);
  ASSERT_EQ(shot.w, 640u);
  EXPECT_GT(lit(shot, 34, 200, 400, 260, 2), 200u);  // the message: white
  EXPECT_GT(lit(shot, 40, 120, 240, 140, 0), 100u);   // the Shift-JIS line: yellow
  EXPECT_EQ(lit(shot, 40, 120, 240, 140, 2), 0u);
  EXPECT_GT(lit(shot, 380, 60, 460, 78, 0), 50u);     // the menu's first row: yellow, the current one
  EXPECT_GT(lit(shot, 380, 78, 460, 132, 2), 50u);    // the others: white
  gh_test::expect_shot_hash(shot, 0x6f8b73a192b665adull, "text scene");
  fs::remove_all(dir);
}
