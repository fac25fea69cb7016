// gamehost with the model test scene in place of the map viewer: the disc's
// fallback character set up from its pack and drawn under a camera, its
// shadow on a floor band.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, ModelSceneDrawsTheDiscCharacter) {
  fs::path dir = gh_test::temp_dir("scene_model");
  const std::string shots = "--screenshot-dir " + dir.string() + " --screenshot 80";
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsmdl", 80, shots);
  ASSERT_FALSE(trace.empty());
  std::vector<std::string> lines = gh_test::read_lines(trace);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "scene tsmdl model m031 objects 6"), lines.end());
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  gh_test::Shot s;
  if (!gh_test::read_shot((dir / "frame80.png").string(), s)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_EQ(s.w, 640u);
  // The character stands in the middle of the screen over an empty frame.
  u32 lit = 0;
  for (u32 y = 140; y < 340; ++y)
    for (u32 x = 240; x < 400; ++x) lit += s.at(x, y)[0] > 100;
  EXPECT_GT(lit, 2000u);
  // Its queued shadow lies on the grey floor band before its base.
  EXPECT_EQ(s.at(100, 380)[0], 0x80);
  EXPECT_EQ(s.at(320, 380)[0], 0);
  gh_test::expect_shot_hash(s, 0x7f3313a74da37459ull, "model scene");
  fs::remove_all(dir);
}
