// The battle test scene with the states and parts run (module btstparts in
// btst01's place, row 125): the enemy entering poisoned loses HP at the
// ends of its actions, the leader put under overlimit turns slow once its
// three actions are done, and each held-charge hit fires the three item
// parts the leader's bonbon wears, in their order, each striking the
// ball; the poison and atk_up visuals follow their combatants.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// From 290 on the nunchuk's stick held right for 30 frames and let go
// every 40 frames, then A: each release while the leader holds the turn
// throws with a held charge.
std::string held_throws(int last) {
  std::string s = "1 wpad0 - ext=nunchuk\n";
  for (int f = 290; f <= last; f += 40)
    s += std::to_string(f - 30) + "-" + std::to_string(f - 1) + " wpad0 - stick=127,0\n" + std::to_string(f) +
         " wpad0 A\n";
  return s;
}

// The frames of the trace lines equal to `line`.
std::vector<int> frames_of(const fs::path& trace, const std::string& line) {
  std::vector<int> out;
  int f = -1;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (std::sscanf(l.c_str(), "frame %d begin", &f) == 1) continue;
    if (l == line) out.push_back(f);
  }
  return out;
}
}  // namespace

TEST(SceneRun, Btst01PoisonTicksOverlimitSlowsAndPartsFire) {
  const fs::path dir = gh_test::temp_dir("btstparts");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstparts")}},
                        held_throws(800), 800, "--screenshot 280 --screenshot 484 --screenshot-dir " + dir.string()};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btstparts"));
  // Both enemies enter with their state for good: the visuals start with
  // the battle and nothing ends them.
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle entry enemy 140 at 3 0 1 group 0: in play", "battle entry enemy 141 at 5 0 1 group 1: in play",
              "battle state ene 3 0 1 visual poison started", "battle state ene 5 0 1 visual atk_up started",
              "state parts overlimit on the leader: stat 0x4000000 time 600 actc 3 visual on"}));
  for (const char* gone : {"battle state ene 3 0 1 poison ended by time", "battle state ene 3 0 1 poison ended by actions",
                           "battle state ene 5 0 1 atk_up ended by time", "battle state ene 5 0 1 atk_up ended by actions"})
    EXPECT_TRUE(frames_of(trace, gone).empty()) << gone;
  // The poisoned guard loses 1 at the end of each of its guards (before,
  // its poison ended on the battle's first running frame: no tick at all).
  EXPECT_GE(frames_of(trace, "battle state ene 3 0 1 poison tick 1").size(), 4u);
  // Each hit fires the parts' item hits in their order, two frames apart.
  const std::vector<int> p150 = frames_of(trace, "bonbon item 105 fired force 150 targets 1"),
                         p152 = frames_of(trace, "bonbon item 106 fired force 152 targets 1"),
                         p156 = frames_of(trace, "bonbon item 107 fired force 156 targets 1");
  ASSERT_GE(p150.size(), 3u);
  ASSERT_EQ(p152.size(), p150.size());
  ASSERT_EQ(p156.size(), p150.size());
  for (size_t k = 0; k < p150.size(); ++k) {
    EXPECT_EQ(p152[k] - p150[k], 2) << k;
    EXPECT_EQ(p156[k] - p152[k], 2) << k;
  }
  // Three turns of the leader 120 frames apart under overlimit; after its
  // third action it turns into speed_down, and the next turn comes later.
  std::vector<int> turns;
  int f = -1;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (std::sscanf(l.c_str(), "frame %d begin", &f) == 1) continue;
    if (l.rfind("battle turn pc 0 result ", 0) == 0) turns.push_back(f);
  }
  ASSERT_GE(turns.size(), 4u);
  const int slow = gh_test::frame_of(trace, "battle state pc 0 overlimit into speed_down time -1 actc 3 visual on");
  EXPECT_GT(slow, turns[2]);
  EXPECT_LT(slow, turns[3]);
  EXPECT_EQ(turns[1] - turns[0], turns[2] - turns[1]);
  EXPECT_GT(turns[3] - turns[2], turns[2] - turns[1]);
  // Its visual (put in its slot as the over-limit force leaves it) fades
  // with it, and nothing is reported.
  EXPECT_EQ(gh_test::frame_of(trace, "battle state pc 0 visual overlimit stopped"), slow);
  gh_test::expect_no_dev_lines(trace);
  // Each item hit strikes the ball for its force's 6 (the ball's defence
  // is 0): a number, never "ミス！".
  const std::vector<std::string> lines = gh_test::read_lines(trace);
  int fired = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i].rfind("bonbon item 10", 0) == 0 && lines[i].find(" fired force ") != std::string::npos) {
      ++fired;
      EXPECT_EQ(lines[i - 1].rfind("param dmg 6 hp ", 0), 0u) << lines[i];
    }
  EXPECT_EQ(fired, int(3 * p150.size()));
  EXPECT_TRUE(frames_of(trace, "param miss text").empty());
  // 280, the leader charging its first throw (the aim's line from its
  // bonbon): a violet ball floating over the poisoned green ball's head
  // (left, under the aim, its name below), an orange band round the foot
  // of the red crate (right) whose attack is raised; energy 75, the clock
  // 0:30.
  // 484, both guarding: the green ball pressed flat with its violet ball
  // come down with its head, the crate pressed down and spread wide, the
  // band still round its foot; the poison tick's "1" high above, energy
  // 82, the clock 0:23.
  if (!gh_test::expect_run_shots(dir.string(), {{280, 0xb5a257e37d0c97c6ull}, {484, 0xeba9f9d3d0494bd6ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
