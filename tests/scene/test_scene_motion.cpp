// gamehost with the motion test scene in place of the map viewer: the disc's
// character walks, blends into its idle, turns its head toward a point and
// blinks once; pictures of the walk and of the turned head with closed eyes.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, MotionSceneWalksBlendsTurnsTheHeadAndBlinks) {
  fs::path dir = gh_test::temp_dir("scene_motion");
  // Frame 132: the walk's frame 12. Frame 206: the idle, the head turned,
  // the one-shot blink at its closed image (drawn two frames after it is set).
  const std::string shots = "--screenshot-dir " + dir.string() + " --screenshot 132 --screenshot 206";
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsmot", 206, shots);
  ASSERT_FALSE(trace.empty());
  const std::vector<std::string> lines = gh_test::read_lines(trace);
  std::vector<std::string> steps;
  for (const std::string& l : lines) {
    if (l.rfind("scene tsmot", 0) == 0) steps.push_back(l);
    EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  }
  // The head aimed at (100, -60, -100) from (0, -50, 0): 45 degrees of yaw,
  // 4 of pitch, in units.
  EXPECT_EQ(steps, (std::vector<std::string>{"scene tsmot model m031 motions 2", "scene tsmot walk frame 120",
                                             "scene tsmot blend frame 168", "scene tsmot idle and head turn frame 180",
                                             "scene tsmot head 728 -8192 0", "scene tsmot blink frame 200"}));
  struct Want {
    u32 frame;
    u64 hash;
  };
  for (const Want& w : {Want{132, 0x96daa879565bd5eaull}, Want{206, 0x38315e47fc66b93eull}}) {
    gh_test::Shot s;
    const std::string path = (dir / ("frame" + std::to_string(w.frame) + ".png")).string();
    if (!gh_test::read_shot(path, s)) GTEST_SKIP() << "gamehost ran without graphics";
    gh_test::expect_shot_hash(s, w.hash, path.c_str());
  }
  fs::remove_all(dir);
}
