// The second sample scene tst02 left to itself: two wanderers and a patrol
// walk on their own in its copy of the field t02, with no developer line;
// the module links only because every map-move, chapter, pod and walk
// operation it names is exported.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, Tst02WalksOnItsOwn) {
  const fs::path dir = gh_test::temp_dir("tst02");
  const std::string shots = "--screenshot 120 --screenshot 619 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, "", 620, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tst02"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // Seen from the start at the west end (the walkers' ways as the field
  // has them since its exits 20 and 21): the characters near it at frame
  // 120 (道連れ standing ahead of the leader) under both place names, 試験の村２
  // and 東の道; by frame 619 the walkers
  // have walked into other places.
  if (!gh_test::expect_run_shots(dir.string(), {{120, 0x3a9f8d38ca2a644aull}, {619, 0xc47a533ab5283826ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// Its companion's talk adds a member: the leader alone in the party, A in
// front of 道連れ, A to close its message; character 2 joins (the party
// line) and the talker follows the leader as it walks aside.
TEST(SceneRun, Tst02CompanionJoinsThePartyAfterItsTalk) {
  const fs::path dir = gh_test::temp_dir("tst02_join");
  const std::string input = "120 wpad0 A\n170 wpad0 A\n190-220 pad0 - stick=127,0\n";
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, input, 320, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "join_tst02"));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "tst02 companion follows the leader"), lines.end());
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
