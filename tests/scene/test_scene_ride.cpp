// The exit ride in scripted runs on the ride corridor tst06, its test
// variants installed under the corridor's name on a copy of the disc: a
// party of three boarding at the -z end and getting off at the +z end, and
// the leader with a rider the scene appended going back from the +z end.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Forward from the -z end into the boarding area. The journey's sound comes
// 30 frames after the party stands on the wagon, the moving wagon takes the
// standing one's place for the 270 frames, and the party gets off in a line
// behind the leader, member k 15·k behind. No boarding sound at this end.
TEST(SceneRun, ExitRideCarriesAPartyOfThreeToTheFarEnd) {
  const fs::path dir = gh_test::temp_dir("ride_tst06");
  const std::string shots = "--screenshot 304 --screenshot 439 --screenshot 573 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst06", {}, {{"dll/scp_src/tst06.dll", gh_test::scene_module_bytes("tsride")}},
                                     "120-140 pad0 - stick=-127,0\n", 780, shots}),
            0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "ride_tst06"));
  EXPECT_TRUE(gh_test::lines_in_order(trace, {"subfld entry map/test/t01/tst06_wagon_1.map",
                                              "subfld entry map/test/t01/tst06_wagon2_1.map", "se play 425",
                                              "subfld flag 1 1", "se play 426", "subfld flag 0 0"}));
  EXPECT_EQ(gh_test::frame_of(trace, "se play 426") - gh_test::frame_of(trace, "se play 425"), 270);
  EXPECT_EQ(gh_test::frame_of(trace, "se play 427"), -1);
  // Each party member's pack brings the bonbon's module: one bonbon each
  // for characters 1 and 2, two for character 3.
  EXPECT_EQ(gh_test::lines_with_prefix(trace, "bonbon made "),
            (std::vector<std::string>{"bonbon made 2001: 1", "bonbon made 2002: 1", "bonbon made 2003: 2"}));
  f32 x0 = 0, z0 = 0;
  int seen = 0;
  for (const std::string& l : gh_test::read_lines(trace)) {
    int k, facing;
    f32 x, z;
    if (std::sscanf(l.c_str(), "tsride off %d %f %f %d", &k, &x, &z, &facing) != 4) continue;
    if (k == 0) {
      x0 = x, z0 = z;
      EXPECT_NEAR(x, -13.5f, 0.5f);  // the first alighting place of the +z end
      EXPECT_NEAR(z, 3726.0f, 1.5f);
    } else {
      EXPECT_NEAR(x, x0, 0.5f) << k;
      EXPECT_NEAR(z, z0 - 15.0f * f32(k), 0.5f) << k;
    }
    EXPECT_NEAR(facing, 32768, 2048) << k;  // as the leader walked off
    ++seen;
  }
  EXPECT_EQ(seen, 3);
  gh_test::expect_no_dev_lines(trace);
  // 304: the journey's first frame, the three on the moving wagon at the
  // -z end (the field's own light still), the leader's pink bonbon, the second's
  // yellow one and the third's two blue ones at their shoulders; 439: halfway, the camera
  // trailing behind the wagon (the corridor's narrow view keeps the three
  // readable on it), the corridor under the journey's bluish light set 2; 573: the last frame, the camera caught up behind the
  // riders at the +z end, still under set 2.
  if (!gh_test::expect_run_shots(dir.string(), {{304, 0xbf01bb22482334aeull}, {439, 0x50e04e4dd547dbbull}, {573, 0x9d177490a5a08be3ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// From the +z end: the boarding plays sound 427 for the leader's walk and
// for the appended rider's; the journey waits for that rider to count
// itself, then starts 30 frames later and ends at the -z end (flag 14 off).
TEST(SceneRun, ExitRideFromTheFarEndWaitsForTheScenesOwnRider) {
  const fs::path dir = gh_test::temp_dir("ride_back_tst06");
  ASSERT_EQ(gh_test::run_scene(dir, {"tst06", {}, {{"dll/scp_src/tst06.dll", gh_test::scene_module_bytes("tsride2")}},
                                     "100-120 pad0 - stick=127,0\n", 760, ""}),
            0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "ride_back_tst06"));
  EXPECT_TRUE(gh_test::lines_in_order(trace, {"se play 427", "se play 427", "tsride2 rider counted", "se play 425",
                                              "se play 426"}));
  EXPECT_EQ(gh_test::frame_of(trace, "se play 425") - gh_test::frame_of(trace, "tsride2 rider counted"), 30);
  gh_test::expect_no_dev_lines(trace);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
