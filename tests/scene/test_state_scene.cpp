// The game-state test scene through the loader and the export list: its
// transcript is the hand-written one.
#include <gtest/gtest.h>
#include <filesystem>
#include "tests/support/scene_run.h"

namespace fs = std::filesystem;

namespace {
TEST(SceneRun, GameStateOperationsByNameGiveTheHandWrittenTranscript) {
  const fs::path dir = gh_test::temp_dir("tsstate");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsstate", {}, {}, "", 150, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tsstate"));
  fs::remove_all(dir);
}
}  // namespace
