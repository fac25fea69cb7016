// The default run enters the sample field in the map viewer with the player,
// who walks and runs by the scripted stick. Each step of the expected road
// must follow the one before it in the trace.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace {
TEST(WalkT01, TheLeaderIsPlacedFollowedByTheCameraAndWalksThenRuns) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("walk_t01");
  std::ifstream in(GH_SOURCE_DIR "/tests/scene/walk_t01.txt");
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty());
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 400, input, {}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  // Each step: a line that starts with the text, found after the previous step.
  const std::vector<std::string> road = {
      "map installed map/test/t01/t01",
      "obj created 2000 model 2001",
      "leader script task for 2000",
      "trace camera on 2000",
      "stub scp_cam_obj 2000 1",
      "scene scene268 objects ready",
      "effect play 102 at ",  // walking
      "effect play 103 at ",  // running
  };
  auto from = lines.begin();
  for (const auto& step : road) {
    from = std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(step, 0) == 0; });
    ASSERT_NE(from, lines.end()) << "missing, or out of order: " << step;
  }
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  fs::remove_all(dir);
}
}  // namespace
