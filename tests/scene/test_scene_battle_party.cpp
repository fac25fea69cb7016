// Battles of the battle test scene btst01 under other modules: fought by a
// party of three (module btst3: row 25's two enemies 114, members 2 and 3
// grown so that their energy rises and member 2's throws wound), the
// special kinds 1 and 2 with a party of three (btst23, btst23r, btst24), and a
// set-up error (btst22).
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// Every ten frames from 260 on the nunchuk's stick tilted right for three
// frames and let go, then A: whoever holds the turn throws a small charge;
// the presses of A take the result messages on.
std::string throws(int first, int last) {
  std::string s = "1 wpad0 - ext=nunchuk\n";
  for (int f = first; f <= last; f += 10)
    s += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - stick=127,0\n" + std::to_string(f) +
         " wpad0 A\n";
  return s;
}
// A run of btst01 with a battle module installed in its place.
gh_test::SceneRun in_btst01(const char* module, const std::string& presses, int frames) {
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes(module)}}, presses,
                        frames, ""};
  run.linked = true;
  return run;
}
}  // namespace

// Row 25 fought by three with a small charge each: the leader's throw
// wounds the first enemy (7, 1 HP left), member 2's (its strength 6 more)
// fells it, member 3's fells the second; the battle is won, each member
// takes both enemies' experience and rises a level, the scene goes on.
TEST(SceneRun, Btst01WonByThree) {
  const fs::path dir = gh_test::temp_dir("btst3");
  gh_test::SceneRun run = in_btst01("btst3", throws(270, 760), 780);
  run.extra = "--screenshot 635 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst3"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 25 map btl01 kind 0 mode 1", "battle entry pc 1 chara 2 hp 20/20 fp 23/23",
       "battle entry pc 2 chara 3 hp 40/40 fp 0/0", "battle turn pc 0", "battle turn 0 throw",
       "param dmg 7 hp 1 tgt_flag 0xa miss 0", "battle turn pc 1", "battle turn 1 throw",
       "param dmg 7 hp 0 tgt_flag 0xa miss 0", "battle enemy 114 at 1 0 1 down", "battle turn pc 2",
       "battle turn 2 throw", "param dmg 8 hp 0 tgt_flag 0xa miss 0", "battle enemy 114 at 2 0 1 down",
       "battle end won", "battle level up chara 1 1 -> 2", "battle level up chara 2 1 -> 2",
       "battle level up chara 3 1 -> 2", "battle result kind 0 won mode 1 opt 0: code 8 exp 237 money 147 drops 3",
       "battle end 25 1 0: 1", "btst01 battle 1"}));
  // 635: the leader's level-rise message with its slots filled ("タヴリンは
  // レベル１から / レベル２に　なった！") in the blue window at the bottom,
  // its arrow under it, over the result fade's black.
  if (!gh_test::expect_run_shots(dir.string(), {{635, 0x812e95515619b86ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The special kinds with a party of three: the bonbon part-time battle
// (row 23) asks which part-time item to take (A: the first answer is
// highlighted, "ボンボンバイト") and sends character 5 alone (6 while the
// bag holds the power rod, btst23r), the ordered-kill battle (row 24)
// character 7 alone, its enemy 210 the first of the order; the other slots
// are emptied. Each fells its enemy with one small throw and wins (the
// texts of its kind); the scripted battle answers 1 in place and the party
// of three is put back as it was.
TEST(SceneRun, Btst01SpecialKindsPutThePartyBack) {
  struct Case {
    const char* module;
    const char* expected;
    std::vector<std::string> lines;
  } cases[] = {
      {"btst23", "battle_btst23",
       {"battle start 23 map btl01 kind 1 mode 1", "msg choice 2 words -> 1", "battle entry pc 0 model 2135: in play",
        "battle entry pc 0 chara 5 hp 40/40 fp 0/0", "battle turn 0 throw", "param dmg 22 hp 0 tgt_flag 0xa miss 0",
        "battle end won", "battle result kind 1 won mode 1 opt 0: code 0 exp 0 money 0 drops 0",
        "msg start 740022 flg 0", "msg start 740025 flg 0", "battle end 23 1 0: 1", "btst01 battle 1"}},
      {"btst23r", "battle_btst23r",
       {"battle start 23 map btl01 kind 1 mode 1", "battle entry pc 0 model 2136: in play",
        "battle entry pc 0 chara 6 hp 40/40 fp 0/0", "param dmg 33 hp 0 tgt_flag 0xa miss 0", "battle end won",
        "battle end 23 1 0: 1", "btst01 battle 1"}},
      {"btst24", "battle_btst24",
       {"battle start 24 map btl01 kind 2 mode 1", "battle entry pc 0 model 2001: in play",
        "battle entry pc 0 chara 7 hp 40/40 fp 0/0", "param dmg 20 hp 0 tgt_flag 0xa miss 0", "battle end won",
        "battle result kind 2 won mode 1 opt 0: code 8 exp 0 money 0 drops 0", "msg start 740043 flg 0",
        "msg start 740044 flg 0", "battle end 24 1 0: 1", "btst01 battle 1"}},
  };
  std::string presses;
  for (int f = 150; f <= 260; f += 10) presses += std::to_string(f) + " wpad0 A\n";
  presses += throws(270, 480).substr(std::string("1 wpad0 - ext=nunchuk\n").size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    const fs::path dir = gh_test::temp_dir(c.module);
    ASSERT_EQ(gh_test::run_scene(dir, in_btst01(c.module, "1 wpad0 - ext=nunchuk\n" + presses, 490)), 0);
    EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", c.expected));
    EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", c.lines));
    gh_test::expect_no_dev_lines(dir / "trace.txt");
    if (!HasFailure()) fs::remove_all(dir);
  }
}

// A set-up error: row 22 names an area row that is not on the sheet. No
// battle is held (no arena, no wipe), the development lines say why, and
// the scripted battle answers 0 in place, the frame after; the scene goes on.
TEST(SceneRun, Btst01SetUpErrorAnswersZeroInPlace) {
  const fs::path dir = gh_test::temp_dir("btst22");
  ASSERT_EQ(gh_test::run_scene(dir, in_btst01("btst22", "", 160)), 0);
  EXPECT_TRUE(
      gh_test::lines_in_order(dir / "trace.txt", {"battle start 22 1 0", "battle end 22 1 0: 0", "btst01 battle 0"}));
  for (const char* none : {"battle start 22 map", "battle wipe", "map read map/btl"})
    EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", none).empty()) << none;
  gh_test::expect_dev_lines(dir / "trace.txt", {utf8(u8"encount_func:指定のエリアがありません"),
                                                "encount_func: no battle: a scripted battle answers 0"});
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "btst01 battle 0"), 147);
  if (!HasFailure()) fs::remove_all(dir);
}

// A hand-over by input: the classic controller's L at the leader's first
// turn (264) gives the turn to the next fit member, member 2, who holds it
// and throws at the tilt that follows.
TEST(SceneRun, Btst01TurnHandedOverByL) {
  const fs::path dir = gh_test::temp_dir("btst3_hand");
  const std::string presses = "1 wpad0 - ext=classic\n268 wpad0 - classic=L\n273-275 wpad0 - cstick=127,0\n";
  ASSERT_EQ(gh_test::run_scene(dir, in_btst01("btst3", presses, 282)), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {"battle turn pc 0", "battle turn hand over 0 -> 1",
                                                          "battle turn pc 1", "battle turn pc 1 result 1 pow 57",
                                                          "battle turn 1 throw"}));
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle turn hand over 0 -> 1"), 268);
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "battle turn 0 throw").empty());
  if (!HasFailure()) fs::remove_all(dir);
}
