// The sample scene tst01, built from the scene templates, run from the start
// with scripted input: its talks give the hand-written transcript
// tests/scene/talk_tst01.expected, and the trace shows the template's set-up
// and each talk's road.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

using Lines = std::vector<std::string>;
using It = Lines::const_iterator;

// The first line from `from` on that starts with text.
It find_from(It from, const Lines& lines, const std::string& text) {
  return std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

TEST(SceneRun, Tst01TalksAsItsScriptsSay) {
  const fs::path dir = gh_test::temp_dir("tst01");
  std::ifstream in(std::string(GH_SOURCE_DIR) + "/tests/scene/talk_tst01.txt");
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 90 --screenshot 120 --screenshot 200 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 880, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "talk_tst01"));

  const Lines lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The template main_ctrl, in its order: encounters off, the list's entry,
  // the scene's init_func (a normal entry: 2), the system event (the hover
  // board before it leaves no line while nobody rides), the pet message, and
  // only then the scene is ready.
  const Lines setup = {"stub encount_param_set 0 0.0", "leader script task for 2000", "stub scp_init_bgm entry 2",
                       "system event",              "status start",                "stub scp_init_pet_dashiire",
                       "scene scp_src/tst01 objects ready"};
  It at = lines.begin();
  for (const std::string& step : setup) {
    at = find_from(at, lines, step);
    ASSERT_NE(at, lines.end()) << "missing, or out of order: " << step;
  }
  // After the first talk the villager (1001) turns back to its list facing,
  // away from the player: a half turn, in its turn motion (its steps' effect
  // where it stands).
  It first = find_from(lines.begin(), lines, "talk ended 1001");
  ASSERT_NE(first, lines.end());
  EXPECT_NE(find_from(first, lines, "effect play 102 at 0.0 0.0 -18.0"), lines.end());
  // The press at the door marker: the search finds no character (the
  // nothing-in-front handler runs), and no talk begins until the next one.
  It second = find_from(first + 1, lines, "talk ended 1001");
  It top = find_from(second, lines, "talk begun ");
  ASSERT_NE(top, lines.end());
  EXPECT_EQ(*top, "talk begun 1002");
  EXPECT_NE(std::find(second, top, "stub common_obj_func 0 0"), top);
  // The bell (1004) hands its talk to the guard (1003): the guard's script
  // runs while the player is still held by the bell's talk.
  It bell = find_from(top, lines, "talk begun 1004");
  It bell_end = find_from(bell, lines, "talk ended 1004");
  ASSERT_NE(bell_end, lines.end());
  // (its question mark, and its turn towards the player in the turn motion)
  EXPECT_NE(std::find(bell, bell_end, "effect play e505 at -20.0 20.0 20.0"), bell_end);
  EXPECT_NE(std::find(bell, bell_end, "effect play 102 at -20.0 0.0 20.0"), bell_end);

  // Standing at the start, the camera at rest, the room name's box at the
  // top; the villager turned to the player in the talk, its message typing
  // in the window, the room name still up; the talk closed, turned back, the
  // room name gone.
  if (!gh_test::expect_run_shots(dir.string(), {{90, 0xb694f81adba76a03ull}, {120, 0xa4e5c188f4b0d6a1ull}, {200, 0xac0f7ac3f02dcff7ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
