// A pod journey in a scripted run: the gate-1 test scene tspod (the
// library's gate rows, gate men 100..105 on its way, none 106) leads
// through its gate to the station scene162, which boards the pod: the
// departure animation's cues with their sounds, the fade, both movies and
// the jump to the destination's station.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;


TEST(SceneRun, PodJourneyFromAGateThroughTheStationScene162) {
  const fs::path dir = gh_test::temp_dir("pod_journey");
  const std::string shots = "--screenshot 400 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tspod", {}, {}, "100-130 pad0 - stick=-127,0\n", 700, shots}), 0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "pod_journey"));
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"se play 429", "scene request scp_src/scene162 mode 3", "subfld entry map/city/c01/a_scene162_1.map",
              "subfld flag 0 0", "subfld flag 1 1", "se play 430", "se play 431", "se play 432", "se play 432",
              "se play 433", "se play 434", "fade 10 30 0", "scp movie movie/c01out_p_01.thp started",
              "scp movie movie/scene022_02.thp started", "scene request scp_src/scene160 mode 3"}));
  // The departure's cues come at its frames 220, 280, 500, 625 and 660
  // after the first (the station's animation runs two frames a frame).
  const int start = gh_test::frame_of(trace, "se play 430");
  const int cue[] = {gh_test::frame_of(trace, "se play 431"), gh_test::frame_of(trace, "se play 433"), gh_test::frame_of(trace, "se play 434")};
  EXPECT_EQ(cue[0] - start, 110);
  EXPECT_EQ(cue[1] - start, 312);
  EXPECT_EQ(cue[2] - start, 330);
  // Up to the jump to the station the disc lacks, a development line only
  // for the pod words the ride settled.
  for (const auto& l : gh_test::read_lines(trace)) {
    if (l == "scene request scp_src/scene160 mode 3") break;
    if (l.rfind("dev: ", 0) == 0) {
      EXPECT_EQ(l.rfind("dev: 0", 0), 0u) << l;  // "0" and the place
    }
  }
  // 400: scene162, the leader on the platform at the boarding point, the
  // pod behind it.
  if (!gh_test::expect_run_shots(dir.string(), {{400, 0xe3dae00f2d262438ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
