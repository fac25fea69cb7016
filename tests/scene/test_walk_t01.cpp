// The default run's road: the map viewer enters the sample field t01 with
// the player, who walks and runs by the scripted stick, reads t02 ahead near
// exit 1, takes the exit into t02 (the map viewer entered again, the map
// read ahead taken over), arrives at link 1 and walks back into t01. Each
// step of the road must follow the one before it in the trace.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace {
namespace fs = std::filesystem;

TEST(WalkT01, TheLeaderWalksIntoT02ThroughExit1AndBack) {
  const fs::path dir = gh_test::temp_dir("walk_t01");
  std::ifstream in(std::string(GH_SOURCE_DIR) + "/tests/scene/walk_t01.txt");
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty());
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 920, input, {160, 180, 320, 440}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  // Each step: a line that starts with the text, found after the previous step.
  const std::vector<std::string> road = {
      "map installed map/test/t01/t01",
      "obj created 2000 model 2001",
      "leader script task for 2000",
      "trace camera on 2000",
      "camera on object 2000",
      "scene scene268 objects ready",
      "effect play 102 at ",  // walking
      "effect play 103 at ",  // running
      "door task start: part 3 kind 1",
      "map read map/test/t01/t02.map",  // read ahead near exit 1
      "scene read scp_src/t02: ",       // its scene module
      "map read map/test/t01/t02.atb",
      "scene request scene268 mode 3",  // exit 1 taken
      "scene change scene268 begin mode 3",
      "map installed map/test/t01/t02",  // g_cur_fld is t02
      "obj created 2000 model 2001",
      "elevator arrival 1 none",  // t02 has no elevators
      "effect play 103 at 8.0 0.0 20.0",  // one step east of link 1 (4 units inside the exit's middle)
      "scene request scene268 mode 3",    // back through exit 1
      "map installed map/test/t01/t01",
      "effect play 103 at 152.0 -20.0 20.0",  // a step west from link 1 of t01 on the forward stick: the camera kept its angle
  };
  std::vector<size_t> at;
  auto from = lines.begin();
  for (const auto& step : road) {
    from = std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(step, 0) == 0; });
    ASSERT_NE(from, lines.end()) << "missing, or out of order: " << step;
    at.push_back(size_t(from - lines.begin()));
    ++from;
  }
  // The read-ahead is taken over: between the exit and t02's installation
  // nothing of t02 is read again.
  for (size_t i = at[12]; i < at[14]; ++i) EXPECT_EQ(lines[i].rfind("map read map/test/t01/t02", 0), std::string::npos) << lines[i];
  // The start-up warning is shown once a run: its pictures are not read
  // again when the map viewer is entered again.
  EXPECT_EQ(std::count_if(lines.begin() + long(at[13]), lines.end(),
                          [](const std::string& l) { return l.find("menu/strap/") != std::string::npos; }),
            0);
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Each sample field brings its music and ambience (music 3, group 2,
  // ambient 7 in t01; 6, 3, 8 in t02), loaded again at every change.
  std::vector<std::string> stage;
  for (const auto& l : lines)
    if (l.rfind("stage sound push ", 0) == 0 || l.rfind("scene ambient groups ", 0) == 0) stage.push_back(l);
  EXPECT_EQ(stage, (std::vector<std::string>{"scene ambient groups 2 -1", "stage sound push 3 2 -1 7",
                                             "scene ambient groups 3 -1", "stage sound push 6 3 -1 8",
                                             "scene ambient groups 2 -1", "stage sound push 3 2 -1 7"}));

  // Standing, walking in with the camera behind, at the exit, in t02.
  if (!gh_test::expect_run_shots(dir.string(), {{160, 0xedd30f1c37831992ull}, {180, 0x9ca1b2ea2ad23175ull}, {320, 0xbf6db55fddf38c14ull}, {440, 0x8022126edea9a24bull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  // In t02 the follow camera stands behind the leader, far enough that the
  // figure is drawn whole: its blue trunk fills the middle of the picture
  // (the floor and the background there are red-brown).
  gh_test::Shot t02;
  ASSERT_TRUE(gh_test::read_shot((dir / "frame440.png").string(), t02));
  int blue = 0;
  for (u32 y = 220; y < 270; ++y)
    for (u32 x = 300; x < 340; ++x) blue += t02.at(x, y)[2] > t02.at(x, y)[0] + 5;
  EXPECT_GT(blue, 600) << "blue pixels of 2000";
  fs::remove_all(dir);
}
}  // namespace
