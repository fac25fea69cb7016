// gamehost with the door test scene in place of the map viewer: the sample
// field's plain door pair opened, its sub-field pair opened, both closed;
// the door tasks' trace and pictures before, during and after.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {
bool has(const std::vector<std::string>& lines, const std::string& what) {
  return std::find(lines.begin(), lines.end(), what) != lines.end();
}
s32 count(const std::vector<std::string>& lines, const std::string& part) {
  return s32(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}
}  // namespace

TEST(SceneRun, DoorSceneOpensAndClosesThePlainAndSubFieldPairs) {
  fs::path dir = gh_test::temp_dir("scene_door");
  const std::string shots = "--screenshot-dir " + dir.string() + " --screenshot 96 --screenshot 118 --screenshot 156 --screenshot 276";
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsdoor", 286, shots);
  ASSERT_FALSE(trace.empty());
  const std::vector<std::string> lines = gh_test::read_lines(trace);
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  EXPECT_TRUE(has(lines, "scene tsdoor field set up"));
  // Parts 3 and 4 are the plain pair, 5 and 6 the sub-field pair.
  EXPECT_TRUE(has(lines, "scene tsdoor open plain 0"));
  EXPECT_TRUE(has(lines, "door task start: part 3 kind 1 animation 0 mode 1"));
  EXPECT_TRUE(has(lines, "door task start: part 4 kind 1 animation 1 mode 1"));
  EXPECT_EQ(count(lines, "door sound 243"), 2);  // once to open the pair, once to close it
  EXPECT_TRUE(has(lines, "door task end: part 3 hidden, position back on update 14"));
  EXPECT_TRUE(has(lines, "door task end: part 4 hidden, position back on update 14"));
  EXPECT_TRUE(has(lines, "scene tsdoor open sub-field 0"));
  EXPECT_TRUE(has(lines, "door task start: part 5 kind 9 animation 150 mode 3"));
  EXPECT_TRUE(has(lines, "door task start: part 6 kind 10 animation 151 mode 3"));
  EXPECT_EQ(count(lines, "door sub-field set up"), 4);  // two to open, two to close
  EXPECT_TRUE(has(lines, "door wall removed: part 5 on update 31"));
  EXPECT_TRUE(has(lines, "door wall removed: part 6 on update 31"));
  EXPECT_TRUE(has(lines, "scene tsdoor close plain 0"));
  EXPECT_TRUE(has(lines, "scene tsdoor close sub-field 0"));
  EXPECT_TRUE(has(lines, "door task start: part 3 kind 1 animation 5 mode 2"));
  EXPECT_TRUE(has(lines, "door task end: part 5 shown on update 31"));
  EXPECT_TRUE(has(lines, "door task end: part 6 shown on update 31"));
  // Before, the plain pair sliding, the sub-field pair swinging, after.
  gh_test::Shot before, during, swing, after;
  if (!gh_test::read_shot((dir / "frame96.png").string(), before)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_TRUE(gh_test::read_shot((dir / "frame118.png").string(), during));
  ASSERT_TRUE(gh_test::read_shot((dir / "frame156.png").string(), swing));
  ASSERT_TRUE(gh_test::read_shot((dir / "frame276.png").string(), after));
  gh_test::expect_shot_hash(before, 0x568db009c92b16deull, "doors before");
  gh_test::expect_shot_hash(during, 0x3dcdda7bbf0273ccull, "doors during");
  gh_test::expect_shot_hash(swing, 0xedf3e2225291159dull, "doors swinging");
  gh_test::expect_shot_hash(after, 0x6c754199fa1e4bbeull, "doors after");
  if (!HasFailure()) fs::remove_all(dir);
}
