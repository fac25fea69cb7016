// The second sample scene tst02 left to itself: two wanderers and a patrol
// walk on their own in its copy of the field t02, with no developer line;
// the module links only because every map-move, chapter, pod and walk
// operation it names is exported.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, Tst02WalksOnItsOwn) {
  const fs::path dir = gh_test::temp_dir("tst02");
  const std::string shots = "--screenshot 100 --screenshot 599 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, "", 600, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tst02"));
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Seen from the start at the west end: the three characters near it at
  // frame 100; by frame 599 they have walked into other places.
  if (!gh_test::expect_run_shots(dir.string(), {{100, 0x287fa2b54a0eb140ull}, {599, 0xec435ba1db76e397ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
