// The friendship and licence test scenes (tspillar, tslicence), loaded by
// the real loader against the export list and answered by scripted input;
// their transcripts are the ones written by hand.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

// A classic controller on remote 0: A on every 12th frame of each range
// {from, to}, and the single presses `at`.
struct Keys {
  std::vector<std::pair<int, int>> a_every_12;
  std::vector<std::pair<int, const char*>> at;
};
std::string input_of(const Keys& k) {
  std::string s = "1 wpad0 - ext=classic\n";
  for (const auto& [from, to] : k.a_every_12)
    for (int f = from; f <= to; f += 12) s += std::to_string(f) + " wpad0 - classic=A\n";
  for (const auto& [f, key] : k.at) s += std::to_string(f) + " wpad0 - classic=" + key + "\n";
  return s;
}
}  // namespace

// Levels, offers and pillars, pages acknowledged with A; B acknowledges
// the second offer's pages and answers it no; at the replacement B cancels
// once, then two steps down from the start word (the last) pick choice 4.
TEST(SceneRun, FriendshipTalksAndPillars) {
  const fs::path dir = gh_test::temp_dir("pillar");
  const std::string input = input_of({{{40, 328}, {412, 496}, {560, 1020}},
                                      {{340, "B"}, {352, "B"}, {364, "B"}, {376, "B"}, {388, "B"}, {400, "B"}, {508, "B"},
                                       {540, "DOWN"}, {544, "DOWN"}, {550, "A"}}});
  ASSERT_EQ(gh_test::run_scene(dir, {"tspillar", {}, {}, input, 1020, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "pillar"));
  fs::remove_all(dir);
}

// The five desk talks, every page acknowledged with A.
TEST(SceneRun, LicenceDeskTalks) {
  const fs::path dir = gh_test::temp_dir("licence");
  ASSERT_EQ(gh_test::run_scene(dir, {"tslicence", {}, {}, input_of({{{20, 1260}}, {}}), 1260, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "licence"));
  fs::remove_all(dir);
}
