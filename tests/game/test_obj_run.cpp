// The default run: the map viewer places the party leader at its list's
// start position (the origin) on the sample field, where the control pass
// keeps it on the floor and its standing motion loops (each loop replays its
// motion effect); with a scripted stick it walks the field.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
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

// The leader's positions from the trace, in order, with the trace line
// each stands on.
struct Step {
  size_t line;
  float x, y, z;
};
std::vector<Step> leader_steps(const std::vector<std::string>& lines) {
  std::vector<Step> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    Step s{i, 0, 0, 0};
    if (std::sscanf(lines[i].c_str(), "leader moved 1 to %f %f %f", &s.x, &s.y, &s.z) == 3) out.push_back(s);
  }
  return out;
}

// The stick of a controller pad walks the leader while the follow camera
// turns behind it (the stick's directions are the camera's): north into the
// wall, along it to the east over the sliding floor into the door pair,
// which opens, up the ramp onto the platform and into exit 1, which is
// recorded as pending and not taken. The stick is let go at the exit.
TEST(ObjRun, TheLeaderWalksAlongAWallThroughTheDoorsIntoExit1) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("obj_walk");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 160,
                                             "1-160    pad0  -\n"
                                             "90       wpad0 A\n"                  // the notice away
                                             "100-110  pad0  -  stick=0,127\n"    // north
                                             "111-150  pad0  -  stick=90,90\n",   // north-east
                                             {117, 130, 142}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  const std::vector<Step> steps = leader_steps(lines);
  ASSERT_GT(steps.size(), 10u);
  // Up to the wall (z 35 ... 36) while still near the start, then along it.
  auto wall = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.z >= 35.0f; });
  ASSERT_NE(wall, steps.end());
  EXPECT_LT(wall->x, 20.0f);
  EXPECT_LE(wall->z, 36.0f);
  auto along = std::find_if(wall, steps.end(), [](const Step& s) { return s.x >= 40.0f; });
  ASSERT_NE(along, steps.end());
  for (auto s = wall; s != along + 1; ++s) EXPECT_GE(s->z, 35.0f) << s->x;  // kept at the wall
  // The door pair opens as the leader comes to it, and it goes through.
  const int door = at("door task start: part 3 kind 1 animation 0 mode 1");
  EXPECT_GT(door, int(along->line));
  EXPECT_GT(at("door task start: part 4 kind 1 animation 1 mode 1"), door);
  // The sliding floor carries it on by more than a walking step a frame.
  bool slid = false;
  for (size_t i = 1; i < steps.size(); ++i) slid |= steps[i].x - steps[i - 1].x > 8.0f && steps[i].z >= 35.0f;
  EXPECT_TRUE(slid);
  // Up the ramp onto the platform (y -20) and into exit 1, once.
  auto up = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.y <= -20.0f; });
  ASSERT_NE(up, steps.end());
  EXPECT_GT(int(up->line), door);
  EXPECT_GT(up->x, 120.0f);
  const int exit = at("leader touched door 0 exit 1 pending 1");
  EXPECT_GT(exit, int(up->line));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "leader touched door 0 exit 1 pending 1"), 1);
  for (const auto& l : lines) EXPECT_EQ(l.rfind("leader touched door 0 exit 0", 0), std::string::npos) << l;
  // Held at the exit, not taken: every later step stays where it touched.
  auto touch = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return int(s.line) > exit; });
  ASSERT_NE(touch, steps.end());
  for (auto s = touch; s != steps.end(); ++s) {
    EXPECT_EQ(s->x, touch->x);
    EXPECT_EQ(s->z, touch->z);
  }
  EXPECT_GT(touch->x, 150.0f);
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The camera follows behind: on the sliding floor with the doors opening,
  // on the ramp, at the exit. The leader stands at the middle of each
  // picture, dark against the field's background colour at the top right.
  const struct {
    int frame;
    u64 hash;
  } shots[] = {{117, 0xa072aff35bd413abull}, {130, 0x2e84a3e2228e8586ull}, {142, 0xf8220f4961f317e9ull}};
  for (const auto& want : shots) {
    gh_test::Shot shot;
    const std::string name = "frame" + std::to_string(want.frame) + ".png";
    if (!gh_test::read_shot((dir / name).string(), shot)) GTEST_SKIP() << "gamehost ran without graphics";
    ASSERT_EQ(shot.w, 640u);
    EXPECT_EQ(shot.at(600, 20)[0], 40) << name;
    EXPECT_EQ(shot.at(600, 20)[2], 90) << name;
    EXPECT_LT(shot.at(330, 120)[0], 40) << name;
    EXPECT_LT(shot.at(330, 120)[2], 80) << name;
    gh_test::expect_shot_hash(shot, want.hash, name.c_str());
  }
  fs::remove_all(dir);
}
}  // namespace
