// Pod journeys in scripted runs: the gate-1 test scene tspod (the library's
// gate rows, gate men 100..105 on its way, none 106) leads through its gate
// to the station scene162, which boards the pod: the departure animation's
// cues with their sounds, the fade, both movies and the jump to the
// destination's station. The disc copy (links to the default disc's files)
// holds destination 2's station and gate under the names the pod table
// gives them: tsstation as scene160, tsgate1 as scene077. There the party
// comes down in the pod and walks out of the gate from its exit 65.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

constexpr f32 kWalkOutZ = -35.0f;  // the gate's third point (0, 0, -35)
constexpr f32 kWalkStep = 3.0f;    // the walk-out's speed: the last step may end short of the range

// The journey's input: forward into tspod's gate box.
const char* const kJourneyInput = "120-150 pad0 - stick=-127,0\n";

// A journey from tspod (or the variant installed as tspod) to destination
// 2's gate.
gh_test::SceneRun journey(const std::string& gate, const std::string& input, const std::string& extra) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"dll/scp_src/scene160.dll", gh_test::scene_module_bytes("tsstation")},
      {"dll/scp_src/scene077.dll", gh_test::scene_module_bytes("tsgate1")}};
  if (gate != "tspod") files.push_back({"dll/scp_src/tspod.dll", gh_test::scene_module_bytes(gate)});
  gh_test::SceneRun run{"tspod", {}, files, input, 1300, extra};
  run.linked = true;
  return run;
}

// Where tsgate1 says the walk-out ended: its distance short of the gate's
// third point; -1 when it said nothing.
f32 walk_out_short_by(const fs::path& trace) {
  for (const std::string& l : gh_test::read_lines(trace)) {
    f32 x, z;
    if (std::sscanf(l.c_str(), "tsgate1 out %f %f", &x, &z) == 2) return std::hypot(x, z - kWalkOutZ);
  }
  return -1.0f;
}

// The arrival at the station: cues 0, 220 and 280 of its animation (two
// animation frames a game frame), the party shown at 220 and then the jump
// to the gate at link 65.
void expect_station_arrival(const fs::path& trace) {
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"scene request scp_src/scene160 mode 3", "subfld entry map/city/c02/a_scene160_2.map",
              "tsstation party 0 visible 0", "se play 430", "se play 431", "tsstation party 0 visible 1",
              "se play 432", "scene request scp_src/scene077 mode 3"}));
  std::vector<std::string> station;
  bool in = false;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (l == "scene request scp_src/scene160 mode 3") in = true;
    if (l == "scene request scp_src/scene077 mode 3") break;
    if (in && l.rfind("se play 43", 0) == 0) station.push_back(l);
  }
  EXPECT_EQ(station, (std::vector<std::string>{"se play 430", "se play 431", "se play 432"}));
  const int start = gh_test::frame_of(trace, "subfld entry map/city/c02/a_scene160_2.map");
  int f430 = -1, f431 = -1, f432 = -1, f = -1;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (std::sscanf(l.c_str(), "frame %d begin", &f) == 1 || f < start) continue;
    if (l == "se play 430" && f430 < 0) f430 = f;
    if (l == "se play 431" && f431 < 0) f431 = f;
    if (l == "se play 432" && f432 < 0) f432 = f;
  }
  EXPECT_EQ(f431 - f430, 110);
  EXPECT_EQ(f432 - f430, 140);
}

TEST(SceneRun, PodJourneyFromAGateThroughTheStationScene162) {
  const fs::path dir = gh_test::temp_dir("pod_journey");
  const std::string shots = "--screenshot 420 --screenshot 1158 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, journey("tspod", kJourneyInput, shots)), 0);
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
  // The gate sound is asked for once a pop, not every frame of it: the
  // six gate men of tspod pop in five clusters on the way in.
  int gate_sounds = 0;
  for (const auto& l : gh_test::read_lines(trace)) {
    if (l == "scene request scp_src/scene162 mode 3") break;
    gate_sounds += l == "se play 429";
  }
  EXPECT_EQ(gate_sounds, 5);
  // Up to the jump to destination 2's station, a development line only
  // for the pod words the ride settled.
  for (const auto& l : gh_test::read_lines(trace)) {
    if (l == "scene request scp_src/scene160 mode 3") break;
    if (l.rfind("dev: ", 0) == 0) {
      EXPECT_EQ(l.rfind("dev: 0", 0), 0u) << l;  // "0" and the place
    }
  }
  expect_station_arrival(trace);
  // The gate: the leader alone stops 40 short of the gate's third point
  // (within its last step); every gate man pops on the way out.
  EXPECT_NEAR(walk_out_short_by(trace), 40.0f, kWalkStep);
  EXPECT_EQ(gh_test::frame_of(trace, "tsgate1 man 103 scale 2.00"), 1158);
  for (int k = 100; k <= 106; ++k)
    EXPECT_GE(gh_test::frame_of(trace, "tsgate1 man " + std::to_string(k) + " scale 2.00"), 0) << k;
  // 420: scene162, the leader on the platform at the boarding point, the
  // pod behind it. 1158: destination 2's gate from the side, gate man 103
  // at twice its size left of the leader walking out.
  if (!gh_test::expect_run_shots(dir.string(), {{420, 0x3b5f8b878f92bb65ull}, {1158, 0x6ab134b2de013d99ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The walk-out at the gate by the party's size, and the pet: with three the
// leader stops 10 short, with four (the pet counted where it may go) at the
// point. The pet waits outside (flag 27): it stays hidden when the station
// shows the party at cue 220, and comes back at the gate (its message, the
// flag cleared).
TEST(SceneRun, PodJourneyWalksOutOfTheGateShortByTheParty) {
  struct Case {
    const char* gate;
    const char* expected;
    const char* input;
    f32 short_by;
    bool pet;
    int frames;  // 10 after the walk-out's end (its "tsgate1 out" line)
  } cases[] = {
      {"tspod3", "pod_journey3", "", 10.0f, false, 1196},
      {"tspod4", "pod_journey4", "1260 pad0 A\n", 0.0f, true, 1264},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gate);
    const fs::path dir = gh_test::temp_dir(c.gate);
    gh_test::SceneRun run = journey(c.gate, std::string(kJourneyInput) + c.input, "");
    run.frames = c.frames;
    ASSERT_EQ(gh_test::run_scene(dir, run), 0);
    const fs::path trace = dir / "trace.txt";
    EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", c.expected));
    expect_station_arrival(trace);
    EXPECT_TRUE(gh_test::lines_in_order(trace, {"se play 431", "tsstation party 1 visible 1",
                                                "tsstation party 2 visible 1"}));
    EXPECT_EQ(gh_test::frame_of(trace, "tsstation party 3 visible 0") >= 0, c.pet);
    EXPECT_EQ(gh_test::frame_of(trace, "tsstation party 3 visible 1"), -1);
    EXPECT_NEAR(walk_out_short_by(trace), c.short_by, kWalkStep);
    if (!HasFailure()) fs::remove_all(dir);
  }
}
}  // namespace
