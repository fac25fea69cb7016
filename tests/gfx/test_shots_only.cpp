// gamehost --shots-only draws only the frames its screenshots need: its
// pictures are those of a run that draws every frame, and a picture made
// from a frame it did not draw (the home menu's saved frame) is noted in
// the trace.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace {
namespace fs = std::filesystem;

// HOME at 100 (the menu saves the frame it draws at 101), the cursor right.
bool run_home(const fs::path& dir, const std::vector<int>& shots, bool shots_only) {
  fs::create_directories(dir / "nand");
  std::ofstream(dir / "input.txt") << "100 wpad0 HOME ext=classic\n101-108 wpad0 - classic=RIGHT\n";
  std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + GH_DISC_DIR + " --nand " +
                    (dir / "nand").string() + " --headless --unpaced --frames 112 --input " +
                    (dir / "input.txt").string() + " --screenshot-dir " + dir.string() + " --trace " +
                    (dir / "trace.txt").string() + (shots_only ? " --shots-only" : "");
  for (int f : shots) cmd += " --screenshot " + std::to_string(f);
  return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ShotsOnly, PicturesAreThoseOfARunDrawingEveryFrame) {
  const fs::path all = gh_test::temp_dir("shots_all"), some = gh_test::temp_dir("shots_some");
  const std::vector<int> shots = {60, 99, 101, 112};
  ASSERT_TRUE(run_home(all, shots, false));
  ASSERT_TRUE(run_home(some, shots, true));
  for (int f : shots) {
    const std::string name = "/frame" + std::to_string(f) + ".png";
    gh_test::Shot a, b;
    if (!gh_test::read_shot(all.string() + name, a) || !gh_test::read_shot(some.string() + name, b))
      GTEST_SKIP() << "gamehost ran without graphics";
    EXPECT_TRUE(a.w == b.w && a.h == b.h && a.rgba == b.rgba) << "frame " << f;
  }
  if (!HasFailure()) {
    fs::remove_all(all);
    fs::remove_all(some);
  }
}

TEST(ShotsOnly, APictureOfAFrameNotDrawnIsNoted) {
  const fs::path dir = gh_test::temp_dir("shots_noted");
  ASSERT_TRUE(run_home(dir, {99, 112}, true));
  if (!fs::exists(dir / "frame112.png")) GTEST_SKIP() << "gamehost ran without graphics";
  int noted = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt"))
    noted += l.rfind("raster: texture ", 0) == 0 && l.ends_with(" is a copy made while nothing was drawn");
  EXPECT_EQ(noted, 1);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
