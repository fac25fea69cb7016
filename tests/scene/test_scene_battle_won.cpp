// Battles of btst01's scene won without a level rise, so that the win is
// graded by the time left: the formation row 120 won by a party of three
// made strong and quick (module btst120w), aimed by buttons and stick
// across rows and tiers, every enemy felled by one small throw; a battle
// without enemies; row 20 won late.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/classic_input.h"
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

}  // namespace

// The aim, the party's, from the first enemy of the front row: right to
// 7 0 0 (the leader throws, it falls); member 2's turn (317) finds its
// aim replaced by the tier's first target (1 0 0), left off the front
// row's first slot round to tier 2's back row (6 2 2), left again to its
// centre row (1 2 1); the stick alone nothing; with the aim button held
// (the right trigger) back to 6 2 2, then down the tiers' rows to 5 2 0,
// where its throw goes. From then on each turn throws at once at the aim
// its turn gives (a felled aim replaced without a sound); member 3's
// first throw, aimed at 1 2 1, is met on its way by the box at 3 1 0.
// The last enemy falls at 1283, the battle is won at 1342 with the time
// left giving grade 4 (its message 750063), the reward text 750016, and
// the scene is back at 1441.
TEST(SceneRun, Btst01FormationAimedAndWon) {
  const fs::path dir = gh_test::temp_dir("btst120w");
  std::string presses = "268 wpad0 - ext=classic classic=RIGHT\n" + classic_throw(272) +
                        "320 wpad0 - classic=LEFT\n"
                        "324 wpad0 - classic=LEFT\n"
                        "328 wpad0 - stick=127,0\n"
                        "332 wpad0 - stick=127,0 trig=0,255\n"
                        "336 wpad0 - stick=0,127 trig=0,255\n" +
                        classic_throw(340);
  for (int f = 348; f <= 1260; f += 8) presses += classic_throw(f);
  for (int f = 1320; f <= 1440; f += 10) presses += std::to_string(f) + " wpad0 - classic=A\n";
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120w")}}, presses,
                        1445, "--screenshot 1380 --screenshot-dir " + dir.string()};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst120_won"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace,
      {"battle start 120 map btl01 kind 0 mode 1", "battle turn pc 0", "target select 1 at 7 0 0 se 106",
       "bonbon throw pc 0 at 7 0 0 charge 57 aim 190 0 speed 1.803 life 83 flags 0x18", "battle enemy 100 at 7 0 0 down",
       "battle turn pc 1", "target select 1 at 1 0 0 se 0", "target select 1 at 6 2 2 se 106",
       "target select 1 at 1 2 1 se 106", "target select 1 at 6 2 2 se 106", "target select 1 at 5 2 0 se 106",
       "bonbon throw pc 1 at 5 2 0 charge 57 aim 190 0 speed 1.803 life 95 flags 0x18", "battle enemy 107 at 5 2 0 down",
       "battle turn pc 2", "bonbon throw pc 2 at 1 2 1 charge 19 aim 190 0 speed 1.401 life 166 flags 0x18",
       "battle enemy 106 at 3 1 0 down", "battle enemy 106 at 10 1 2 down", "battle end won",
       "battle result kind 0 won mode 1 opt 0: code 4 exp 0 money 0 drops 0", "msg start 750063 flg 0",
       "msg start 750016 flg 0", "msg close", "battle end 120 1 0: 1", "btst01 battle 1"}));
  // The stick alone (328) moves nothing: five moves on member 2's turn, the
  // first of them the replaced aim's.
  EXPECT_EQ(gh_test::frame_of(trace, "target select 1 at 1 2 1 se 106"), 324);
  EXPECT_EQ(gh_test::frame_of(trace, "target select 1 at 6 2 2 se 106"), 320);
  size_t downs = 0;
  for (const std::string& l : gh_test::read_lines(trace)) downs += l.rfind("battle enemy ", 0) == 0 && l.size() > 5 && l.compare(l.size() - 5, 5, " down") == 0;
  EXPECT_EQ(downs, 12u) << "every enemy of the formation falls";
  EXPECT_EQ(gh_test::frame_of(trace, "battle end won"), 1342);
  EXPECT_EQ(gh_test::frame_of(trace, "btst01 battle 1"), 1441);
  // 1380: the grade's win message ("みごとな　かちだ！") typed whole in the
  // blue window at the bottom, over the arena darkened under the result
  // fade: the three members standing in front, their bonbons at their
  // hands, the posts of the ring behind; no enemy left.
  if (!gh_test::expect_run_shots(dir.string(), {{1380, 0xc5d520c353e7977dull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// Wins without a level rise, graded by the time left: row 204 (no enemy
// at all, two minutes: 3600 frames) is won as it stands, grade 8 (750060);
// row 20 (ten seconds) won by the leader alone at level 2 (module btst20w:
// enemy 114's 118 experience leaves it below level 3), grade 1 (750069),
// then the experience and money (750016) and its two drops, the herb and
// the red star piece (750038 each); row 27 (a minute) fought alike,
// grade 2 (750066).
// The pictures: the grade's message typed whole in the blue window at the
// bottom ("かんぺきな　かちだ！" at 300; "なんとか　かった……" and
// "たたかいに　かった！" at 515), over
// the arena darkened by the result fade, the leader seen from behind with
// its bonbon at its hand, no enemy left.
TEST(SceneRun, Btst01WinMessagesByGrade) {
  struct Case {
    const char* module;
    const char* expected;
    int won, shot, last;
    std::vector<std::string> lines;
    u64 hash;
  } cases[] = {
      {"btst204", "battle_btst204_won", 264, 300, 360,
       {"battle start 204 map btl01 kind 0 mode 1", "battle start timer 3600 enemies 0", "battle end won",
        "battle result kind 0 won mode 1 opt 0: code 8 exp 0 money 0 drops 0", "msg start 750060 flg 0",
        "msg start 750016 flg 0", "msg close", "battle end 204 1 0: 1", "btst01 battle 1"},
       0x1ebd8cba8a4cdb45ull},
      {"btst20w", "battle_btst20_graded", 478, 515, 620,
       {"battle start 20 map btl01 kind 0 mode 1", "battle enemy 114 at 7 0 1 down", "battle end won",
        "battle result kind 0 won mode 1 opt 0: code 1 exp 118 money 65 drops 2", "msg start 750069 flg 0",
        "msg start 750016 flg 0", "msg start 750038 flg 0", "msg start 750038 flg 0", "msg close",
        "battle end 20 1 0: 1", "btst01 battle 1"},
       0x2d2aa60bb8764ef7ull},
      {"btst27w", "battle_btst27_graded", 478, 515, 620,
       {"battle start 27 map btl01 kind 0 mode 1", "battle start timer 1800 enemies 1", "battle enemy 114 at 7 0 1 down",
        "battle end won", "battle result kind 0 won mode 1 opt 0: code 2 exp 118 money 65 drops 2",
        "msg start 750066 flg 0", "msg start 750016 flg 0", "msg start 750038 flg 0", "msg start 750038 flg 0",
        "msg close", "battle end 27 1 0: 1", "btst01 battle 1"},
       0x22cb00e8f08886b3ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    const fs::path dir = gh_test::temp_dir(c.module);
    std::string presses = "1 wpad0 - ext=classic\n";
    for (int f = 272; f < c.won; f += 8) presses += classic_throw(f);
    for (int f = c.shot + 10; f <= c.last; f += 10) presses += std::to_string(f) + " wpad0 - classic=A\n";
    gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes(c.module)}}, presses,
                          c.last + 20, "--screenshot " + std::to_string(c.shot) + " --screenshot-dir " + dir.string()};
    run.linked = true;
    ASSERT_EQ(gh_test::run_scene(dir, run), 0);
    EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", c.expected));
    gh_test::expect_no_dev_lines(dir / "trace.txt");
    EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", c.lines));
    EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "battle level up").empty());
    EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle end won"), c.won);
    if (!gh_test::expect_run_shots(dir.string(), {{c.shot, c.hash}})) GTEST_SKIP() << "gamehost ran without graphics";
    if (!HasFailure()) fs::remove_all(dir);
  }
}
