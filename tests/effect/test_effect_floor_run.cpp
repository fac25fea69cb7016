// The floor effect in a run: the leader of tst02 crossing its patch of
// floor effect 1 (x 20..40) plays entry 504, a puff of dust, every 4
// frames of the walk, at its feet.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, Tst02LeaderRaisesPuffsCrossingThePatch) {
  const fs::path dir = gh_test::temp_dir("tst02_puffs");
  // From the start at the west end, forward and right (east and a little
  // south, past the companion) along z 4.6 over the patch.
  const std::string input = "170-198 pad0 - stick=127,60\n";
  const std::string shots = "--screenshot 187 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, input, 200, shots}), 0);
  std::vector<std::string> puffs;
  std::string frame;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    if (l.rfind("frame ", 0) == 0 && l.size() > 6 && l.ends_with(" begin")) frame = l.substr(6, l.size() - 12);
    if (l.rfind("effect play 504 ", 0) == 0) puffs.push_back(frame + ": " + l);
  }
  EXPECT_EQ(puffs, (std::vector<std::string>{"177: effect play 504 at 20.3 0.0 4.6", "181: effect play 504 at 24.8 0.0 4.6",
                                             "185: effect play 504 at 29.3 0.0 4.6", "189: effect play 504 at 33.8 0.0 4.6",
                                             "193: effect play 504 at 38.3 0.0 4.6"}));
  // 187: under the place names, the leader (its pink bonbon at its hand)
  // on the right by the south wall, past the companion and the walkers,
  // two fading puffs of pale yellow balls at its feet.
  if (!gh_test::expect_run_shots(dir.string(), {{187, 0x094372dfaa156ee6ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
