// The game-state test scene through the loader and the export list: its
// transcript is the hand-written one. The one-word box's two messages wait
// for the player: A on the first pad after each page is typed (the first at
// frame 98, the second at 124) acknowledges it and then closes the window.
#include <gtest/gtest.h>
#include <filesystem>
#include "tests/support/scene_run.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kStateInput =
    "110 pad0 A\n"
    "140 pad0 A\n";

TEST(SceneRun, GameStateOperationsByNameGiveTheHandWrittenTranscript) {
  const fs::path dir = gh_test::temp_dir("tsstate");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsstate", {}, {}, kStateInput, 170, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tsstate"));
  fs::remove_all(dir);
}
}  // namespace
