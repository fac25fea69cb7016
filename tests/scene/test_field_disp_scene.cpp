// A scene module uses the field display pieces, the sub-fields, the map's
// parts and the hover board through the export list: its trace shows each
// step in the order the module made it, its transcript is
// tests/scene/tsfield.expected, and its pictures show the status display,
// the sub-field's door swinging and a map part at half alpha. A second run
// walks, talks, rides and opens the menu with scripted input
// (tests/scene/walk_tsfield.txt) and leaves by exit 8 for tst02.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(FieldDispScene, EveryPieceThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("field_disp_scene");
  std::string shots = "--screenshot-dir " + dir.string();
  for (int f : {90, 96, 103, 120, 260}) shots += " --screenshot " + std::to_string(f);
  ASSERT_EQ(gh_test::run_scene(dir, {"tsfield", {}, {}, "", 270, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tsfield"));
  const std::vector<std::string> want = {
      "status start",  // the scene's system event, a panel for each of three
      "status panel 2 on",
      "scene tsfield room name 1",  // one line: the map's second name is "0"
      "strlist line 0 LINE",
      "strlist line 2 SCORE 120",
      "strlist line 3 LINE",
      "scene tsfield lines add -1",
      "scene tsfield status 1",
      "subfld entry common/system/test_sub01.map",
      "subfld flag 1 1",
      "subfld camera 1",
      "subfld camera 0",
      "scene tsfield sub end 60",
      // The door's track runs two of its frames a game frame.
      "scene tsfield door at 4",
      "scene tsfield door at 16",
      "scene tsfield door at 30",
      "scene tsfield find 1",  // the spinning part of the sample field
      "hover on 1",
      "scene tsfield riding 1",
      "hover off 1",
      "scene tsfield riding 0",
      "subfld free",
      "strlist gone",
      "status gone",
      "subfld gone",  // at the next control pass
      "scene tsfield left 0 0",
      "status start",  // again, for the party of two
      "status panel 1 on",
  };
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  auto at = trace.begin();
  for (const std::string& w : want) {
    at = std::find(at, trace.end(), w);
    ASSERT_NE(at, trace.end()) << "missing or out of order: " << w;
  }
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "status panel 2 on"), 1) << "no third panel for two";
  // 90, 96, 103: the sub-field's door (before the house, two lids beside it)
  // at its track's frames 4, 16 and 30 (drawn from its second frame):
  // facing the camera, half-way, edge on; the four-line list at the top, the status of three at the bottom.
  // 120: the house at half alpha, one lid hidden. 260: the sub-field gone,
  // the status of two (no third panel) and the money.
  if (!gh_test::expect_run_shots(dir.string(), {{90, 0xa4c0d19dd667b5b4ull},
                                                  {96, 0x95d8d561dfffc192ull},
                                                  {103, 0x51c14a5991007fe1ull},
                                                  {120, 0x80ebe7ae5be1e42full},
                                                  {260, 0xb8b4257a7c2bb1ddull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(FieldDispScene, WalkTalkRideAndMenuIntoTst02) {
  const fs::path dir = gh_test::temp_dir("field_disp_walk");
  const std::string input = gh_test::scene_input("walk_tsfield.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 365 --screenshot 610 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsfield", {}, {}, input, 720, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "walk_tsfield"));
  // With opt_stat_draw 1 the status shows 60 frames after the stop (the
  // walk's last frame is 292), hides at once on the talk and in the menu,
  // shows again after each, and hides as the board moves off; the hum runs
  // only while the rider moves, and tst02 drops the ride.
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {
      "scene tsfield stat draw 1",
      "status hidden",
      "status shown",
      "talk begun 1001",  // the onlooker, entry 1
      "status hidden",
      "talk ended 1001",
      "hover on 1",
      "status shown",
      "hover boards 1",
      "menu start 0 0",
      "status hidden",
      "status shown",
      "menu done",
      "hover hum resumed 2",
      "status hidden",
      "transcript 673 move scp_src/tsfield -> scp_src/tst02 link 8",
      "hover hum paused 8",
      "hover dropped",
  }));
  // The first show after the switch: a second after the stop, not sooner.
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  int frame = 0;
  auto at = std::find(trace.begin(), trace.end(), "scene tsfield stat draw 1");
  for (; at != trace.end() && *at != "status shown"; ++at) std::sscanf(at->c_str(), "frame %d begin", &frame);
  EXPECT_EQ(frame, 352);
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // 365: the leader standing west of the start, the status of two shown
  // below it. 610: the leader on its blue board on the way east along the
  // north wall, the status hidden while it moves.
  if (!gh_test::expect_run_shots(dir.string(), {{365, 0x55e515025c3b3372ull}, {610, 0x407905397ae5ba78ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
