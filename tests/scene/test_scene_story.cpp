// The story scenes bedroom, scene143, scene172 and scene257, each from its start or
// through a set-up scene (tsst1 … tsst6, tsst10 … tsst12, tsst14) that writes the game state first:
// the talks' branches by flag state, the sister's end-of-story count, the
// training battle lost and won, the escape pod. Every run's transcript is
// the hand-written tests/scene/story*.expected, with no development line.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// A classic controller's A every 25 frames from frame 120 to `end`; a
// "no" at a listed frame f: up (from yes to no) at f and A at f + 10, the
// regular presses around it left out; none within `quiet` (first, last).
// The presses of A every 25 frames from 120 to end (none near a frame of
// nos, where UP and A answer no, nor in the quiet frames); within `tilts`
// each press of A follows three frames of the right stick tilted (a throw
// in battle: a small charge let go).
std::string answers(int end, const std::vector<int>& nos = {}, std::pair<int, int> quiet = {0, -1},
                    std::pair<int, int> tilts = {0, -1}) {
  std::vector<std::pair<int, const char*>> ev;
  for (int f = 120; f <= end; f += 25) {
    bool near = f >= quiet.first && f <= quiet.second;
    for (int n : nos) near = near || (f >= n - 24 && f <= n + 10);
    if (!near) ev.push_back({f, "A"});
  }
  for (int n : nos) {
    ev.push_back({n, "UP"});
    ev.push_back({n + 10, "A"});
  }
  std::sort(ev.begin(), ev.end());
  std::string s;
  for (size_t i = 0; i < ev.size(); ++i) {
    const int f = ev[i].first;
    if (f >= tilts.first && f <= tilts.second && std::string(ev[i].second) == "A")
      s += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - cstick=127,0\n";
    s += std::to_string(f) + " wpad0 - " + (i == 0 ? "ext=classic " : "") + "classic=" + ev[i].second + "\n";
  }
  return s;
}

struct StoryRun {
  const char* expected;
  const char* scene;
  int end;
  std::vector<int> nos;
  int frames;
  std::vector<std::string> trace;  // lines the trace holds in this order
  std::vector<std::string> dev_ok = {};  // development lines the run may print
  std::pair<int, int> quiet = {0, -1};    // frames without presses
  std::vector<std::pair<int, u64>> shots = {};  // frame, picture hash
  std::pair<int, int> tilts = {0, -1};          // frames whose presses throw
  std::vector<std::string> absent = {};         // lines the trace never holds
};

void run_story(const StoryRun& r) {
  SCOPED_TRACE(r.expected);
  const fs::path dir = gh_test::temp_dir(r.expected);
  std::string shots;
  for (const auto& [frame, hash] : r.shots) shots += "--screenshot " + std::to_string(frame) + " ";
  if (!shots.empty()) shots += "--screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {r.scene, {}, {}, answers(r.end, r.nos, r.quiet, r.tilts), r.frames, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", r.expected));
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt"))
    if (l.rfind("dev: ", 0) == 0) {
      EXPECT_NE(std::find(r.dev_ok.begin(), r.dev_ok.end(), l.substr(5)), r.dev_ok.end()) << l;
    }
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", r.trace));
  const std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  for (const std::string& l : r.absent)
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), l) == lines.end()) << "the trace holds " << l;
  if (!r.shots.empty() && !gh_test::expect_run_shots(dir.string(), r.shots)) return;  // no graphics
  if (!testing::Test::HasFailure()) fs::remove_all(dir);
}

// The sister's talk before the end of the story, by the flags it reads,
// each state a run of its own: fresh (and again), the plan told (its
// questions answered yes; the talk sets 112, explained), explained (the
// questions yes, the last no; or no at once), met and told, both asked.
TEST(SceneRun, Scene143SisterTalkOnAFreshGame) { run_story({"story143_first", "scene143", 370, {}, 381, {}}); }

TEST(SceneRun, Scene143SisterTalkWithThePlanTold) { run_story({"story143_plan", "tsst1", 720, {}, 731, {}}); }

TEST(SceneRun, Scene143SisterTalkWithThePlanExplained) {
  run_story({"story143_explained", "tsst14", 645, {295}, 656, {}});
}

TEST(SceneRun, Scene143SisterTalkWithThePlanExplainedAnsweredNo) {
  run_story({"story143_explained_no", "tsst14", 495, {185}, 506, {}});
}

TEST(SceneRun, Scene143SisterTalkMetAndTold) { run_story({"story143_met", "tsst2", 670, {223}, 681, {}}); }

TEST(SceneRun, Scene143SisterTalkWithBothAsked) { run_story({"story143_asked", "tsst3", 270, {}, 281, {}}); }

// At the end of the story the sister counts flags 1301..1307: all seven
// give 272040-272042, six give 272036-272038.
TEST(SceneRun, Scene143SisterAtTheEndNeedsAllSevenFriends) {
  const StoryRun runs[] = {
      {"story143_friends7", "tsst4", 270, {}, 320, {}},
      {"story143_friends6", "tsst5", 270, {}, 320, {}},
  };
  for (const StoryRun& r : runs) run_story(r);
}

// The training battle (row 98: one enemy 100, eight seconds, no money):
// lost when nobody throws while the clock runs (no presses from its start
// to its end), its time-out texts, the party restored and the offer back;
// won by two throws (a small charge each, flying 64 frames, the kill at 784),
// its grade-1 texts, flag 106 and the talk after it.
// The battle opens in its two screen wipes, the first turn 118 frames
// after its start; each press there follows three frames of the stick
// tilted (a small charge let go). Pictures of the won run: 619, the first
// turn: the arena, the enemy (a green ball) left of the leader, who has
// turned toward it holding its bonbon (a small pink ball at its hand),
// the aim's cursor on the enemy (its brackets and the line to the gauge),
// the leader's gauge under it (HP 31, FP 12, the energy disc full at 100)
// and the clock full at 0:08; 790, six frames after the second throw's
// hit killed it (each throw flies 64 frames): the enemy at the start of
// its death motion (squashed wide in its third damaged look since the
// first throw), the hit's sparks (red-orange strokes) bursting from
// it with the damage "5"
// (white bars in a dark rim) risen above them, the leader after its throw,
// the gauge's energy at 94 (the charge took 57), the clock at 0:03.
TEST(SceneRun, Scene172TrainingBattleLostOrWon) {
  const StoryRun runs[] = {
      {"story172_lost", "scene172", 1270, {1220}, 1325,
       {"battle start 98 1 1", "battle start 98 map btl01 kind 0 mode 1", "battle end lost", "battle end 98 1 1: 0"},
       {}, {475, 865}},
      {"story172_won", "tsst6", 1190, {}, 1230,
       {"battle start 98 1 1", "bonbon throw pc 0 at 2 0 1 charge 57 aim 190 0 speed 1.803 life 130 flags 0x18",
        "battle enemy 100 at 2 0 1 down", "battle end won", "battle end 98 1 1: 1"},
       {},
       {0, -1},
       {{619, 0xc918c1bbdda326eaull}, {790, 0x530b35f8c33b13cbull}},
       {610, 820}},
  };
  for (const StoryRun& r : runs) run_story(r);
}

// The bedroom on a new game: the opening once, dark, the player in bed under
// the event camera, Zareva's talk and her leaving, the room name, flag 101.
TEST(SceneRun, BedroomOpeningOnANewGame) {
  const fs::path dir = gh_test::temp_dir("bedroom_opening");
  const std::string shots = "--screenshot 215 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"bedroom", {}, {}, answers(745), 820, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "bedroom_opening"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"bedroom: uid 1 leaves", "bedroom: uid 2 leaves", "global data stage 3",
                                       "msg start 1 flg 0", "fade 10 1 1", "event camera track set 3 90.0", "fade 6 60 1", "bedroom: uid 1 comes on",
                                       "bedroom: uid 2 comes on", "bed motion 105",
                                       "bed motion 101", "msg start 134 flg 0", "msg start 141 flg 0",
                                       "event camera end"}));
  // The first fully lit frame: the room from above its north-east corner,
  // its pale background beyond the walls: the player at the bed (its
  // blanket seen), Zareva and the pet beside it, the three apart; past the
  // room's open west side the hall's floor; the party's bonbons at their
  // shoulders.
  if (!gh_test::expect_run_shots(dir.string(), {{215, 0x182b8510ca93ce6dull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The bedroom later: a visit with neither event (the bed's sign answers);
// the ending with the pillar friends' points, and without them once flag
// 1841 is set. Both endings come from chapter 51: members 2 and 3 leave.
// In the ending Zareva comes on while the player wakes; the pet stays away.
TEST(SceneRun, BedroomAfterTheOpeningAndAtTheEnd) {
  const StoryRun runs[] = {
      {"bedroom_again", "tsst10", 195, {}, 206, {}},
      {"bedroom_ending", "tsst11", 695, {}, 710,
       {"bedroom: uid 2 leaves", "fade 10 1 1", "bedroom: uid 1 comes on", "bed motion 105", "bedroom: uid 1 leaves",
        "event camera end"},
       {}, {0, -1}, {}, {0, -1}, {"bedroom: uid 2 comes on"}},
      {"bedroom_ending_1841", "tsst12", 695, {}, 710, {}},
  };
  for (const StoryRun& r : runs) run_story(r);
}

// The bedroom reached from tst02 through exit 28 on the start-up's fresh
// state: the opening plays once, with the player at the bed by the exit;
// out through the same exit and back in, neither event runs.
TEST(SceneRun, BedroomFromTst02OpensOnceThenNeither) {
  const fs::path dir = gh_test::temp_dir("bedroom_tst02");
  const std::string shots = "--screenshot 907 --screenshot 1170 --screenshot-dir " + dir.string();
  const std::string input = gh_test::scene_input("bedroom_tst02.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst02", {}, {}, input, 1180, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "bedroom_tst02"));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "event camera end"), 1);
  // 907: Zareva on her way to the door, past the open west side of the
  // room on the hall's floor, the player at the bed, the pet behind; 1170:
  // the second visit, the player at the bed beside the pet under the room
  // name, the hall's floor in front, the four beds along the east wall.
  if (!gh_test::expect_run_shots(dir.string(), {{907, 0xe2d9b08029efb580ull}, {1170, 0x60ea4b1e0eeb2d15ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(SceneRun, Scene257EscapePod) { run_story({"story257", "scene257", 170, {}, 220, {}}); }
}  // namespace
