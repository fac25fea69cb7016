// The default run: the map viewer places the party leader at its list's
// start position (the origin) on the sample field, where the control pass
// keeps it on the floor and its standing motion loops (each loop replays its
// motion effect); with a scripted stick it walks the field.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "tests/support/startup_fixture.h"

namespace {
TEST(ObjRun, TheLeaderStandsOnTheSampleFieldWithItsMotionLooping) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("obj_run");
  const auto lines = gh_test::run_gamehost_trace(dir, 300);
  ASSERT_FALSE(lines.empty());
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  const int created = at("obj created 2000 model 2001 live 1");
  ASSERT_GE(created, 0);
  EXPECT_GT(created, at("obj data ready 2001"));
  EXPECT_GT(at("effect play 101 at 0.0 0.0 0.0"), created);  // the motion set where it was placed
  // Motion 101 of the party pack has 24 frames: the loop comes every 25
  // control passes, about 9 times in the rest of the run.
  const auto loops = std::count(lines.begin(), lines.end(), "effect play 101 at 0.0 0.0 0.0");
  EXPECT_GE(loops, 5);
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  fs::remove_all(dir);
}

// The stick of a controller pad walks the leader (the camera's yaw is 0
// until the camera step follows it): north into the wall, along it to the
// east over the sliding floor into the door pair, which opens, up the ramp
// and onto the platform, and east into exit 1, which is recorded as pending.
TEST(ObjRun, TheLeaderWalksAlongAWallThroughTheDoorsIntoExit1) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("obj_walk");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 220,
                                             "1-220    pad0  -\n"
                                             "100-110  pad0  -  stick=0,127\n"    // north
                                             "111-150  pad0  -  stick=90,90\n"    // north-east
                                             "151-156  pad0  -  stick=90,-90\n"   // south-east
                                             "157-220  pad0  -  stick=127,0\n",   // east
                                             {}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  const int wall = at("leader moved 1 to 10.0 0.0 36.0");  // four whole unit steps a frame, up to the wall
  EXPECT_GT(wall, at("leader moved 1 to 10.0 0.0 24.0"));
  EXPECT_GT(at("leader moved 1 to 20.0 0.0 36.0"), wall);  // then along it
  const int door = at("door task start: part 3 kind 1 animation 0 mode 1");
  EXPECT_GT(door, at("leader moved 1 to 40.0 0.0 36.0"));
  EXPECT_GT(at("door task start: part 4 kind 1 animation 1 mode 1"), door);
  EXPECT_GT(at("leader moved 1 to 120.1 -20.0 30.3"), door);  // up the ramp past the low wall
  const int exit = at("leader touched door 0 exit 1 pending 1");
  EXPECT_GT(exit, at("leader moved 1 to 155.4 -20.0 19.0"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "leader touched door 0 exit 1 pending 1"), 1);
  auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("leader", 0) == 0; });
  ASSERT_NE(last, lines.rend());
  EXPECT_EQ(*last, "leader moved 1 to 155.4 -20.0 19.0");  // held at the exit, not taken
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  fs::remove_all(dir);
}
}  // namespace
