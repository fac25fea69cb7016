// The default run: the map viewer places the party leader at its list's
// start position (the origin) on the sample field, where the control pass
// keeps it on the floor and its standing motion loops (each loop replays its
// motion effect); with a scripted stick it walks the field.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "tests/support/screenshot.h"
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

// The stick of a controller pad walks the leader through the player's
// script and the field loop, the follow camera turning behind it (the stick
// is taken in the camera's frame): from the origin into the field, north to
// the wall (z 35.5: about its radius off z 40) and along it to the east over the
// sliding floor into the door pair, which opens, up the ramp onto the
// platform and into exit 1, which is taken: the map viewer is entered again
// on t02 with the leader at its link 1.
TEST(ObjRun, TheLeaderWalksAlongAWallThroughTheDoorsIntoExit1) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("obj_walk");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 320,
                                             "1-320    pad0  -\n"
                                             "80       wpad0 A\n"                  // past the warning screen
                                             "120-132  pad0  -  stick=-90,-90\n"   // into the field
                                             "133-155  pad0  -  stick=0,-127\n"    // north to the wall
                                             "156-200  pad0  -  stick=-90,-90\n"   // along it to the east
                                             "201-248  pad0  -  stick=-127,0\n"    // up the ramp
                                             "249-253  pad0  -  stick=90,90\n"     // past the house
                                             "254-282  pad0  -  stick=0,127\n",    // into the exit
                                             {170, 220, 256}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  // Positions from the running motion's loops (one each 25 frames or so).
  const int wall = at("effect play 103 at 9.9 0.0 35.5");  // up to the wall
  EXPECT_GT(wall, at("effect play 103 at 8.4 0.0 8.6"));
  EXPECT_GT(at("effect play 103 at 29.3 0.0 35.5"), wall);  // then along it
  const int door = at("door task start: part 3 kind 1 animation 0 mode 1");
  EXPECT_GT(door, at("effect play 103 at 29.3 0.0 35.5"));
  EXPECT_GT(at("door task start: part 4 kind 1 animation 1 mode 1"), door);
  EXPECT_GT(at("effect play 103 at 66.8 0.0 35.5"), door);       // through the doors
  const int ramp = at("effect play 103 at 107.1 -13.6 35.5");    // up the ramp past the low wall
  EXPECT_GT(ramp, door);
  const int exit = at("scene request scene268 mode 3");  // exit 1 taken
  EXPECT_GT(exit, at("effect play 103 at 138.6 -20.0 35.5"));
  EXPECT_GT(exit, ramp);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene request scene268 mode 3"), 1);
  const int t02 = at("map installed map/test/t01/t02");
  EXPECT_GT(t02, exit);
  EXPECT_GT(at("effect play 103 at 8.0 0.0 20.0"), t02);  // one step east of link 1 of t02 (x 4)
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Along the wall before the doors, on the ramp after them, at the exit.
  if (!gh_test::expect_run_shots(dir.string(), {{170, 0xd91bc3b89983acbcull}, {220, 0xcbd55799293a271bull}, {256, 0x18ac7690852eeeccull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  fs::remove_all(dir);
}
}  // namespace
