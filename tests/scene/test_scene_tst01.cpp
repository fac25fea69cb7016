// The sample scene tst01, built from the scene templates, run from the start
// with scripted input: its talks give the hand-written transcripts
// tests/scene/talk_tst01_start.expected and those of the road's parts, and the
// trace shows the template's set-up and each talk's road.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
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

// The frame of a trace line: that of the last "frame N" line before it.
int frame_of(const Lines& lines, It at) {
  while (at != lines.begin()) {
    --at;
    if (at->rfind("frame ", 0) == 0) return std::atoi(at->c_str() + 6);
  }
  return -1;
}

// A run of tst01 with the characters only the tests talk to or watch: the
// test module tst01t installed under the sample's name.
gh_test::SceneRun tst01_rows_run(const std::string& input, int frames, const std::string& extra) {
  return {"tst01", {}, {{"dll/scp_src/tst01.dll", gh_test::scene_module_bytes("tst01t")}}, input, frames, extra};
}

// The start to the bell: tests/scene/talk_tst01.txt up to its bell talk.
TEST(SceneRun, Tst01SetsUpAndTalksUpToTheBell) {
  const fs::path dir = gh_test::temp_dir("tst01_start");
  const std::string input = gh_test::scene_input("talk_tst01.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 110 --screenshot 140 --screenshot 220 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, tst01_rows_run(input, 860, shots)), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "talk_tst01_start"));

  const Lines lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The template main_ctrl, in its order: encounters off, the list's entry,
  // the scene's init_func (a normal entry: 2), the system event (the hover
  // board before it leaves no line while nobody rides; without a pet the pet
  // message leaves none either), and only then the scene is ready.
  const Lines setup = {"encount_param_set 0 0.000", "leader script task for 2000", "scp_init_bgm entry 2",
                       "system event",              "status start",                "scene scp_src/tst01 objects ready"};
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
  EXPECT_NE(find_from(first, lines, "effect play 102 at 7.0 0.0 -17.0"), lines.end());
  // The press at the door marker: the search finds no character (the
  // nothing-in-front handler runs), and no talk begins until the next one.
  It second = find_from(first + 1, lines, "talk ended 1001");
  It top = find_from(second, lines, "talk begun ");
  ASSERT_NE(top, lines.end());
  EXPECT_EQ(*top, "talk begun 1002");
  EXPECT_NE(std::find(second, top, "common 0 uid 0 own"), top);
  // The bell (1004) hands its talk to the guard (1003): the guard's script
  // runs while the player is still held by the bell's talk.
  It bell = find_from(top, lines, "talk begun 1004");
  It bell_end = find_from(bell, lines, "talk ended 1004");
  ASSERT_NE(bell_end, lines.end());
  // (its question mark, and its turn towards the player in the turn motion)
  EXPECT_NE(std::find(bell, bell_end, "effect play e505 at -20.0 20.0 20.0"), bell_end);
  EXPECT_NE(std::find(bell, bell_end, "effect play 102 at -20.0 0.0 20.0"), bell_end);

  // Standing at the start under the name plate's two place names (試験の
  // 村, 村の広場), the villager ahead and no test-only row in view, the
  // camera at rest, the leader's one bonbon floating at its shoulder; the villager turned to the
  // player in the talk, its message in the window; the talk closed,
  // turned back.
  if (!gh_test::expect_run_shots(dir.string(), {{110, 0x4b63e41197a33a08ull}, {140, 0x689c719f266e2280ull}, {220, 0x6bb9f51b557b7941ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The road's characters by the ramp, each part of it a run of its own from
// the start (tests/scene/talk_tst01_<part>.txt): its transcript is
// talk_tst01_<part>.expected and it writes no development line. The trace's
// lines, for the part's own checks.
Lines run_road_part(const std::string& part, int frames) {
  const fs::path dir = gh_test::temp_dir(("tst01_" + part).c_str());
  const std::string input = gh_test::scene_input("talk_tst01_" + part + ".txt");
  EXPECT_FALSE(input.empty()) << part;
  EXPECT_EQ(gh_test::run_scene(dir, tst01_rows_run(input, frames, "")), 0) << part;
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "talk_tst01_" + part));
  const Lines lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  return lines;
}

// Each of the steps, in this order, from the part's first talk on.
void expect_in_order(const Lines& lines, const Lines& steps) {
  It at = find_from(lines.begin(), lines, "talk begun ");
  ASSERT_NE(at, lines.end()) << "no talk";
  for (const std::string& step : steps) {
    at = find_from(at, lines, step);
    ASSERT_NE(at, lines.end()) << "missing, or out of order: " << step;
  }
}

// The south row from the east: the small character, the projectionist,
// whose movie is skipped, the seated character, still seated after its
// talk, and the fisher.
TEST(SceneRun, Tst01TalksAlongTheSouthRow) {
  const Lines lines = run_road_part("south", 476);
  expect_in_order(lines, {"scp movie movie/scene022_01.thp started", "scp movie skipped at frame",
                          "scp movie movie/scene022_01.thp ended: 1", "tst01 seated in motion 104 shadow 0"});
}

// The photographer at the row's west end: its camera track, its two fades
// and its picture, which is freed 29 frames after it was taken away (it
// fades for 30); the sign on the ramp after it. The passer looks at the
// player while it is near, and ahead once the party has gone east.
TEST(SceneRun, Tst01PhotographerShowsItsPictureAndTheSignTalks) {
  const Lines lines = run_road_part("photo", 450);
  expect_in_order(lines, {"event camera track set 3 60.0", "event camera track ended", "fade 10 20 0", "fade 6 20 0",
                          "picture set 1", "picture off 1", "picture freed 1"});
  EXPECT_EQ(frame_of(lines, find_from(lines.begin(), lines, "picture freed 1")) -
                frame_of(lines, find_from(lines.begin(), lines, "picture off 1")),
            29);
  It near = find_from(lines.begin(), lines, "tst01 passer looks at the player");
  ASSERT_NE(near, lines.end());
  EXPECT_NE(find_from(near, lines, "tst01 passer looks ahead"), lines.end());
}

// The north row: Nel, the trader twice, the traveller, who then follows.
TEST(SceneRun, Tst01TalksAlongTheNorthRowAndTheTravellerFollows) {
  const Lines lines = run_road_part("north", 700);
  expect_in_order(lines, {"talk ended 1008", "tst01 traveller follows the leader"});
}

// Two short runs from the start to the characters by the ramp, for their
// pictures: each walks to its characters and talks with them; the
// transcript shows each talk ended, and the pictures are pinned.
struct ShotRun {
  const char* name;
  const char* input;
  int frames;
  std::vector<int> talks;                        // the uids whose talks end, in order
  std::vector<std::pair<int, u64>> shots;
};

// Runs one of them and checks its talks and pictures.
void run_on_screen(const ShotRun& r) {
  SCOPED_TRACE(r.name);
  const fs::path dir = gh_test::temp_dir((std::string("tst01_") + r.name).c_str());
  std::string shots = "--screenshot-dir " + dir.string();
  for (const auto& [frame, hash] : r.shots) shots += " --screenshot " + std::to_string(frame);
  ASSERT_EQ(gh_test::run_scene(dir, tst01_rows_run(r.input, r.frames, shots)), 0);
  const Lines said = gh_test::read_lines(dir / "transcript.txt");
  It at = said.begin();
  for (int uid : r.talks) {
    const std::string tail = " uid " + std::to_string(uid);
    at = std::find_if(at, said.end(), [&](const std::string& l) {
      return l.rfind("talk end ", 0) == 0 && l.size() > tail.size() && l.ends_with(tail);
    });
    EXPECT_NE(at, said.end()) << "no end of the talk with uid " << uid;
  }
  if (!gh_test::expect_run_shots(dir.string(), r.shots)) GTEST_SKIP() << "gamehost ran without graphics";
  if (!testing::Test::HasFailure()) fs::remove_all(dir);
}

// Each run its own test: the two run side by side.
TEST(SceneRun, Tst01TalksWithNelOnScreen) {
  // A step north beside the villager, east along z -4..-7 (the sliding
  // ground carries the party on)
  // to the front of Nel, a turn south into her; her talk as in the
  // scripted run (the pad's DOWN moves the list's arrow).
  run_on_screen({"nel",
                 "120 pad0 - stick=0,127\n121-132 pad0 - stick=-127,25\n138 pad0 - stick=0,-127\n158 wpad0 A\n"
                 "206 wpad0 A\n246 wpad0 A\n286 wpad0 A\n326 wpad0 A\n366 wpad0 A\n396 pad0 DOWN\n420 wpad0 A\n",
                 441,  // 10 after her talk ends
                 {106},
                 // Her first page whole, her hearts at point 3 beside it; the
                 // yes/no on its start word; the list, its arrow on word 1 after DOWN.
                 {{218, 0x7f4f61ab503ff375ull}, {358, 0x5b2653dde574ba83ull}, {415, 0x28afce75b36807e9ull}}});
}

TEST(SceneRun, Tst01TalksWithTheFisherAndThePhotographerOnScreen) {
  // South to the wall, east to the fisher, a turn north, A; then a step
  // west to the photographer.
  run_on_screen({"photo",
                 "120-135 pad0 - stick=0,-127\n140-155 pad0 - stick=-127,0\n166-167 pad0 - stick=90,90\n172 wpad0 A\n"
                 "219 wpad0 A\n230-233 pad0 - stick=0,-127\n238-239 pad0 - stick=90,90\n244 wpad0 A\n280 wpad0 A\n"
                 "450 wpad0 A\n",
                 470,
                 {110, 109},
                 // The pose taken (20 frames after the press), its message
                 // starting; the event camera at frame 30 of its track; the
                 // picture at frame 20 of its fade-in under its message; half
                 // faded 15 frames after it was taken away, with the window.
                 {{192, 0xbadf2bc03f949c73ull},
                  {310, 0xedc0ccaa40d7c511ull},
                  {401, 0x6096eb652ec9f646ull},
                  {465, 0xa0a8dec951ae0b05ull}}});
}
}  // namespace
