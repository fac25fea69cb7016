// The debug viewer in gamehost on the build's disc, driven by scripted input
// on the first GameCube pad from the developer menu (Z): the map browser
// choosing a field for the map viewer, the model viewer, a viewer
// character playing the motions listed for it, and the effect browser
// playing a file.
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
// The warning screen is skipped at frame 120; the sample field is up by 320,
// when the developer menu opens.
constexpr const char* kMenu = "120 pad0 A\n320 pad0 Z\n";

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

// " Map" (row 1) browses "map": "test" (after "001", "btl", "city" and
// "space_ship"; its areas t01, t05, t94), "t01", then "t02.map" three below
// the first (the list: bedroom, btst01, t01, t02, tscmn, tsfield, tsjet,
// tsjump, tspod, tst01, tst02, tst03, tst04, tst05, tst06, tst06_wagon2_1,
// tst06_wagon_1, tst09);
// the map viewer scene starts again on that field.
TEST(ViewerRun, TheMapBrowserChoosesAFieldForTheMapViewer) {
  const fs::path dir = gh_test::temp_dir("viewer_map");
  const std::string input = std::string(kMenu) + presses(324, {"DOWN", "A", "DOWN", "DOWN", "DOWN", "DOWN", "A", "A", "DOWN", "DOWN", "DOWN", "A"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 512, input, {364, 511}));
  EXPECT_EQ(lines_with(dir / "trace.txt", "scene request scene268 mode 3").size(), 1u);
  EXPECT_EQ(lines_with(dir / "trace.txt", "fld set up \"t02\"").size(), 1u);
  gh_test::expect_run_shots(dir.string(), {{364, 0xc368f6dc63bebe35ull}, {511, 0x5dad74aeaaba95f0ull}});
  if (!HasFailure()) fs::remove_all(dir);
}

// " Viewer" (row 7) turns DispFrame on (configuration row 7) and goes back
// to the list; " Chara" (row 3) browses "character": "c001", then its base
// model (third of c001_2, c001_3, c001_base, c001_idle) into the model
// viewer, which plays the model's own motion (24 frames) and prints the frame.
TEST(ViewerRun, TheModelViewerShowsAChosenModel) {
  const fs::path dir = gh_test::temp_dir("viewer_model");
  const std::string input =
      std::string(kMenu) + presses(324, {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "A",     // " Viewer"
                                         "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT",  // DispFrame
                                         "B", "UP", "UP", "UP", "UP", "A", "A", "DOWN", "DOWN", "A"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 460, input, {459}));
  EXPECT_EQ(lines_with(dir / "trace.txt", "model viewer: character/c001/c001_base.mdl, 24 frames").size(), 1u);
  gh_test::expect_run_shots(dir.string(), {{459, 0xd21035ec1b17127eull}});
  fs::remove_all(dir);
}

namespace {
// Entry by entry of the trace, from frame `from` on: (now, frame) each time
// either changes, with the game frame it was seen in.
struct Step {
  int at, now, frame;
};
std::vector<Step> chara_steps(const fs::path& trace, int from) {
  std::vector<Step> out;
  int at = 0;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (std::sscanf(l.c_str(), "frame %d begin", &at) == 1 || at < from) continue;
    const size_t k = l.find("viewer chara 32767: now ");
    if (k == std::string::npos) continue;
    int now = 0;
    double f = 0;
    if (std::sscanf(l.c_str() + k, "viewer chara 32767: now %d frame %lf", &now, &f) != 2) continue;
    if (out.empty() || out.back().now != now || out.back().frame != int(f)) out.push_back({at, now, int(f)});
  }
  return out;
}
}  // namespace

// " Chara2" (row 4): the browser lists c001_2, c001_3, c001_base, c001_idle;
// X adds idle (up wraps to it), the walk (102) and the run (103); A enters
// the character beside the leader, which plays the three entries in turn.
// Then " Viewer" turns MotionStep and DispFrame on: the motion stands until
// A steps it forward and Y back.
TEST(ViewerRun, AViewerCharacterPlaysItsListedMotionsInTurn) {
  const fs::path dir = gh_test::temp_dir("viewer_chara");
  const std::string input =
      std::string(kMenu) +
      presses(324, {"DOWN", "DOWN", "DOWN", "DOWN", "A", "A", "UP", "X", "DOWN", "X", "DOWN", "X"}) +
      "380 pad0 A\n580 pad0 Z\n" +
      presses(584, {"DOWN", "DOWN", "DOWN", "A", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT",  // MotionStep
                    "DOWN", "RIGHT", "B", "B"}) +                                                          // DispFrame
      presses(660, {"A", "A", "A", "Y", "Y", "Y", "Y"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 700, input, {378, 698}));
  const std::vector<std::string> entered = lines_with(dir / "trace.txt", "viewer chara 32767: character");
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_NE(entered[0].find("c001_base.mdl, 3 files"), std::string::npos) << entered[0];
  // The entries in turn, each up to its last frame: idle 48, walk 24, run 16.
  std::vector<std::pair<int, int>> runs;  // (now, last frame seen)
  for (const Step& st : chara_steps(dir / "trace.txt", 0)) {
    if (runs.empty() || runs.back().first != st.now) runs.push_back({st.now, st.frame});
    else runs.back().second = std::max(runs.back().second, st.frame);
  }
  ASSERT_GE(runs.size(), 4u);
  const std::vector<std::pair<int, int>> want = {{0, 48}, {1, 24}, {2, 16}, {0, 48}};
  const std::vector<std::pair<int, int>> first(runs.begin(), runs.begin() + 4);
  EXPECT_EQ(first, want);
  // MotionStep on at 624: from then on the frame moves only with A and Y.
  std::vector<std::pair<int, int>> stepped;  // (game frame, motion frame)
  for (const Step& st : chara_steps(dir / "trace.txt", 625)) stepped.push_back({st.at, st.frame});
  const std::vector<std::pair<int, int>> want_steps = {{625, 9},  {660, 10}, {664, 11}, {668, 12},
                                                       {672, 11}, {676, 10}, {680, 9},  {684, 8}};
  EXPECT_EQ(stepped, want_steps);
  // (Y on the first pad is also the field's menu button: the field menu is
  // open over the stepped character at 698.)
  gh_test::expect_run_shots(dir.string(), {{378, 0xbddacdf99c5e25f3ull}, {698, 0xa530201054fb64e2ull}});
  fs::remove_all(dir);
}

// " Viewer" (row 7) turns DispFrame on; " Effect" (row 6) browses
// "effects/bin": A on "e001.bin" plays it at the leader (the sparkle, 20
// frames), its name and frame under the list at the lower left.
TEST(ViewerRun, TheEffectBrowserPlaysAFileWithItsText) {
  const fs::path dir = gh_test::temp_dir("viewer_effect");
  const std::string input =
      std::string(kMenu) + presses(324, {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "A",     // " Viewer"
                                         "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT",  // DispFrame
                                         "B", "UP", "A", "A"});
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 460, input, {440}));
  EXPECT_EQ(lines_with(dir / "trace.txt", "effect play viewer e001.bin").size(), 1u);
  EXPECT_EQ(lines_with(dir / "trace.txt", "effect end e001").size(), 1u);
  gh_test::expect_run_shots(dir.string(), {{440, 0x582e0f6a7eeafc2aull}});
  if (!HasFailure()) fs::remove_all(dir);
}
