// The debug viewer in gamehost on the build's disc, driven by scripted input
// on the first GameCube pad from the developer menu (Z): the map browser
// choosing a field for the map viewer, the model viewer, and a viewer
// character playing the motions listed for it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {
// The warning screen is skipped at frame 100; the sample field is up by 300,
// when the developer menu opens.
constexpr const char* kMenu = "100 pad0 A\n300 pad0 Z\n";

// "N pad0 KEY" lines, one press every 4 frames from `first`.
std::string presses(int first, const std::vector<const char*>& keys) {
  std::string s;
  for (const char* k : keys) {
    s += std::to_string(first) + " pad0 " + k + "\n";
    first += 4;
  }
  return s;
}

std::vector<std::string> lines_with(const fs::path& trace, const std::string& needle) {
  std::vector<std::string> out;
  for (const std::string& l : gh_test::read_lines(trace))
    if (l.find(needle) != std::string::npos) out.push_back(l);
  return out;
}
}  // namespace

// " Map" (row 1) browses "map": "test", "t01", then "t02.map" below
// "t01.map"; the map viewer scene starts again on that field.
TEST(ViewerRun, TheMapBrowserChoosesAFieldForTheMapViewer) {
  const fs::path dir = gh_test::temp_dir("viewer_map");
  const std::string input = std::string(kMenu) + presses(304, {"DOWN", "A", "DOWN", "DOWN", "A", "A", "DOWN", "A"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 480, input, {332, 479}));
  EXPECT_EQ(lines_with(dir / "trace.txt", "scene request scene268 mode 3").size(), 1u);
  EXPECT_EQ(lines_with(dir / "trace.txt", "fld set up \"t02\"").size(), 1u);
  gh_test::expect_run_shots(dir.string(), {{332, 0x60c5554bd9951162ull}, {479, 0x1f230011d13614acull}});
  fs::remove_all(dir);
}

// " Chara" (row 3) browses "character": "c001", then its base model with A
// into the model viewer, which plays the model's own motion (24 frames).
TEST(ViewerRun, TheModelViewerShowsAChosenModel) {
  const fs::path dir = gh_test::temp_dir("viewer_model");
  const std::string input = std::string(kMenu) + presses(304, {"DOWN", "DOWN", "DOWN", "A", "A", "A"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 400, input, {399}));
  EXPECT_EQ(lines_with(dir / "trace.txt", "model viewer: character/c001/c001_base.mdl, 24 frames").size(), 1u);
  gh_test::expect_run_shots(dir.string(), {{399, 0xe6b5013241dbde5cull}});
  fs::remove_all(dir);
}

// " Chara2" (row 4): X lists the idle, walk and run files, A enters the
// character beside the leader; it plays the three entries in turn.
TEST(ViewerRun, AViewerCharacterPlaysItsListedMotionsInTurn) {
  const fs::path dir = gh_test::temp_dir("viewer_chara");
  const std::string input = std::string(kMenu) + presses(304, {"DOWN", "DOWN", "DOWN", "DOWN", "A", "A", "DOWN", "X",
                                                               "DOWN", "DOWN", "X", "UP", "X"}) +
                            "360 pad0 A\n";
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 600, input, {358, 599}));
  const std::vector<std::string> entered = lines_with(dir / "trace.txt", "viewer chara 32767: character");
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_NE(entered[0].find("c001_base.mdl, 3 files"), std::string::npos) << entered[0];
  // Entry by entry, the frames it played up to its last.
  std::vector<std::pair<int, int>> runs;  // (now, last frame seen)
  for (const std::string& l : lines_with(dir / "trace.txt", "viewer chara 32767: now ")) {
    int now = 0;
    double f = 0;
    ASSERT_EQ(std::sscanf(l.c_str() + l.find("now "), "now %d frame %lf", &now, &f), 2) << l;
    if (runs.empty() || runs.back().first != now) runs.push_back({now, int(f)});
    else runs.back().second = std::max(runs.back().second, int(f));
  }
  ASSERT_GE(runs.size(), 4u);
  // idle (48 frames); walk and run share the motion number 0 ("walk" and
  // "run" are not motion names): the run, 16 frames, the last loaded.
  const std::vector<std::pair<int, int>> want = {{0, 48}, {1, 16}, {2, 16}, {0, 48}};
  const std::vector<std::pair<int, int>> first(runs.begin(), runs.begin() + 4);
  EXPECT_EQ(first, want);
  gh_test::expect_run_shots(dir.string(), {{358, 0x751e6d3dbda33e2bull}, {599, 0x1c8a5fa20ad62b52ull}});
  fs::remove_all(dir);
}
