// The battle test scene btst01 with scripted input: its scripted battle on
// row 20 from the screen capture to the field back, the enemy 100 in the
// centre row felled by one throw on A while the clock runs; pictures of
// the loading capture, the arena and the field back. The same scene on the
// formation row 120 and on the surprise row 121.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/classic_input.h"
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// Every ten frames from 260 on the nunchuk's stick tilted right for three
// frames and let go, then A: the battle opens in two screen wipes of 57
// frames after the field's capture at 145, the member taking the turn at
// 264; each tilt while a member holds the turn charges a little and its
// release throws (the first at 270; the gauge, spent only by the charge,
// is full again 80 frames later); the presses of A take the result
// messages on.
std::string battle_presses(int last = 580) {
  std::string s = "1 wpad0 - ext=nunchuk\n";
  for (int f = 260; f <= last; f += 10)
    s += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - stick=127,0\n" + std::to_string(f) + " wpad0 A\n";
  return s;
}

TEST(SceneRun, Btst01FightsItsScriptedBattleAndComesBack) {
  const fs::path dir = gh_test::temp_dir("btst01");
  const std::string shots = "--screenshot 146 --screenshot 147 --screenshot 170 --screenshot 206 --screenshot 235 "
                            "--screenshot 330 --screenshot 380 --screenshot 450 --screenshot 506 --screenshot 564 --screenshot 706 --screenshot-dir " +
                            dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"btst01", {}, {}, battle_presses(640), 720, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst01"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"encount_set_floor btst01: max 0 rate 0.000 rows 1 ids 1", "battle start 20 1 0",
       "encount roll mode 1 time 1: battle", "screen saved", "battle start 20 map btl01 kind 0 mode 1",
       "battle wipe begun 20 3", "encount place 114 at 7 0 1 group 0", "map read map/btl/btl01/btl01.map", "obj data read 1100 type 0 btl/1100.btl",
       "battle wipe ended", "screen saved", "battle wipe begun 20 3", "battle clock start 10 10", "battle entry pc 0 model 2001: in play",
       // The leader's coating and its three parts playing on the bonbon.
       "battle bonbon effect started bonbon 0 slot 0 id 1 entry 1", "battle bonbon effect started bonbon 0 slot 2 id 174 entry 870",
       "battle bonbon effect started bonbon 0 slot 3 id 175 entry 875", "battle bonbon effect started bonbon 0 slot 4 id 175 entry 876",
       "battle bonbon work 1: 1 bonbons",
       "battle entry enemy 114 at 7 0 1 group 0: in play", "battle wipe ended", "battle turn pc 0",
       // Three frames of charge (19 each), let go: the small charge's throw,
       // 59 frames to the ball; the next turn, its gauge full again, takes
       // two frames of the next tilt.
       "se play 118", "battle charge begin pc 0", "battle turn pc 0 result 1 pow 57", "battle turn 0 throw",
       "bonbon throw pc 0 at 7 0 1 charge 57 aim 190 0 speed 1.803 life 122 flags 0x18",
       "battle_num 7 at 50.8 -0.0 44.2 index 0 opt 0", "param stage 3 hp 1", "param dmg 7 hp 1 tgt_flag 0xa miss 0",
       "bhit contact hit hit_per 1.000 dmg 7", "bonbon flight end hit 1 after 59 frames at 46.1 -7.1 37.7",
       "battle turn pc 0", "battle charge begin pc 0", "battle turn pc 0 result 1 pow 38",
       "bonbon throw pc 0 at 7 0 1 charge 38 aim 190 0 speed 1.602 life 134 flags 0x18",
       "battle_num 8 at 50.8 -0.0 44.2 index 0 opt 0", "param dmg 8 hp 0 tgt_flag 0xa miss 0",
       "param kill recorded 1", "enemy book kill 114 count 1 first lv 1", "bhit contact hit hit_per 1.000 dmg 8",
       "bonbon flight end hit 1 after 67 frames at 46.4 -7.1 37.7",
       // Its death motion (sinking flat, fading) before it leaves.
       "battle enemy 114 death begun", "battle enemy 114 at 7 0 1 down", "battle enemy 114 death ended",
       "battle release enemy at 7 0 1 opt 0 ene_smf 1", "battle released enemy at 7 0 1 ene_smf 0", "battle end won",
       // Enemy 114's rewards: 100 to 120 experience (level 2 at 100), 50 to
       // 80 in money, a herb always, its story piece at one in eight (here).
       // The damage and the money as read from the run: the coating raises
       // the attack 6 to 8 and the maximum HP 31 to 36, and each worn item
       // draws every bonus pair of its row from the game's random sequence
       // when the leader's parameters are worked out, and each charge
       // draws the throw's variant, so the later draws fall otherwise.
       // Each hit also wears the leader's attachments down (a draw each).
       "battle reward enemy 114 exp 117 money 77", "battle drop 1", "battle drop 232", "battle level up chara 1 1 -> 2",
       "battle result kind 0 won mode 1 opt 0: code 8 exp 117 money 77 drops 2", "msg start 750019 flg 0",
       "battle release pc 0", "battle bonbon effect stopped bonbon 0 slot 0 id 1", "battle bonbon work 1 freed", "obj data released 1100", "msg start 750020 flg 0", utf8(u8"msg slot 9 ファイア"),
       "msg start 750022 flg 0", "msg start 750044 flg 0", "msg start 750044 flg 0", "msg close", "battle end 20 1 0: 1",
       "btst01 battle 1"}));
  // The battle starts on frame 146, the frame after the screen is saved,
  // with the first wipe over that picture. 147: the saved picture whole
  // (the field and the party as they stood; the first tile's first step
  // takes 2 pixels off its edges). 170: the wipe part way, tiles of the
  // field shrinking to their centres in a sweep from the top left, the
  // ground of the loading screen between them. The screen saved again at
  // 205 is black (the field is hidden by then), so the second wipe, held
  // while the objects load and let go at 206, opens the arena from black
  // tiles: 235, the top left open, the leader holding its bonbon (a small
  // pink ball at its hand in the glows of its coating and its three parts:
  // translucent coral and warm shells a third larger), its gauge and the clock showing between the
  // tiles of the bottom right. 330: the arena under the battle camera's
  // first preset, its floor out to the ring of posts and the back wall,
  // the leader in front with its outline and shadow, its bonbon thrown: at
  // the green ball (enemy 114, in its centre-row slot) with its trail, yellow
  // to orange, behind it; the leader's gauge (HP 36, FP 12, the energy at 94:
  // the charge took 57 of it) and the clock at 0:08.
  // 380: the ball in its third damaged look (1 HP of 8 left): squashed to
  // half its height and spread wide on the floor, the second throw's
  // trail, yellow to orange, flying at it from the leader's hand.
  // 450: the felled ball sunk flat (a green disc on the floor, wider in its
  // damaged look) in its death motion, fading; the leader with its bonbon back at its hand.
  // 506: the win message of a level rise ("たたかいに　かった！" /
  // "レベルアップだ！") in the window over the arena, the enemy gone, the
  // leader with its bonbon back at its hand, the arena darkening under the
  // result fade while the window stays bright.
  // 564: the faded screen black, the force's message being typed ("フ").
  // 706: the field back, the leader by the white block under the follow
  // camera again (the remote with its nunchuk plugged in since frame 1).
  // The glows show at 235 and, darkened by the fade, 506.
  if (!gh_test::expect_run_shots(dir.string(), {{147, 0x795416c5279d4a30ull},
                                                {170, 0x1d9038a689111a4aull},
                                                {235, 0x6c582d48bb44180aull},
                                                {330, 0xb6a8b0b7f1f6755full},
                                                {380, 0xdb9dda5b7f9a82fbull},
                                                {450, 0xad3e388c8dbe71b3ull},
                                                {506, 0x0b3d4c84d4f720ddull},
                                                {564, 0x3039bf86a516edf1ull},
                                                {706, 0xa8255a9b9fd0f587ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The leader wearing the throw's parts 69, 73 and 96: the throw rings
// (sound 1086) and strikes with the piercing handler (shot flag 0x1 beside
// the side launch and the curve); the stick pushed hard right (aim x 190)
// makes part 96's throw a sweep to the right (0x2) from the row's first
// slot, but the row's only enemy leaves no slot to sweep on to.
TEST(SceneRun, Btst01ThrowWithItsParts) {
  const fs::path dir = gh_test::temp_dir("btst96");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst96")}},
                        battle_presses(380), 380, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "battle turn 0 throw",
       // The enemy's slot is drawn from the random sequence (here 1 0 1).
       "bonbon throw pc 0 at 1 0 1 charge 57 aim 190 0 speed 1.803 life 126 flags 0x1b", "se play 1086",
       "bhit contact hit hit_per 1.000 dmg 6", "battle turn pc 0"}));
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "bonbon sweep").empty());
  if (!HasFailure()) fs::remove_all(dir);
}

// The time running out: after one of row 25's two enemies is down (two
// throws, then no press until the clock ends) its experience is kept, with
// the level it brings, but no money and no drops; without a kill the
// time-out texts alone. Each run is answered 0 in place.
TEST(SceneRun, Btst01TimeOutsWithAndWithoutAKill) {
  std::string presses = "1 wpad0 - ext=nunchuk\n";
  for (int f = 600; f <= 700; f += 10) presses += std::to_string(f) + " wpad0 A\n";
  const fs::path kill = gh_test::temp_dir("btst25");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst25")}},
                        presses + "267-269 wpad0 - stick=127,0\n407-409 wpad0 - stick=127,0\n", 740, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(kill, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(kill / "transcript.txt", "battle_btst25_timeout"));
  gh_test::expect_no_dev_lines(kill / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      kill / "trace.txt",
      {"battle start 25 map btl01 kind 0 mode 1", "battle enemy 114 at 2 0 1 down", "battle clock 0",
       "battle end lost", "battle level up chara 1 1 -> 2",
       "battle result kind 0 time out mode 1 opt 0: code 16 exp 115 money 0 drops 0", "msg start 750005 flg 0",
       "msg start 750006 flg 0", "msg start 750007 flg 0", "msg start 750008 flg 0", "msg close",
       "battle end 25 1 0: 0", "btst01 battle 0"}));
  const fs::path none = gh_test::temp_dir("btst01_timeout");
  ASSERT_EQ(gh_test::run_scene(none, {"btst01", {}, {}, presses, 700, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(none / "transcript.txt", "battle_btst01_timeout"));
  gh_test::expect_no_dev_lines(none / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      none / "trace.txt",
      {"battle clock 0", "battle end lost", "battle result kind 0 time out mode 1 opt 0: code 16 exp 0 money 0 drops 0",
       "msg start 750011 flg 0", "msg start 750012 flg 0", "msg close", "battle end 20 1 0: 0", "btst01 battle 0"}));
  if (!HasFailure()) fs::remove_all(kill), fs::remove_all(none);
}
// The formation row 120 started by the same scene in btst01's place with a
// party of three: its enemies on all three rows and tiers, the members'
// entries, and one picture of them.
TEST(SceneRun, Btst01FormationStandsInItsSlots) {
  const fs::path dir = gh_test::temp_dir("btst120");
  const std::string shots = "--screenshot 330 --screenshot 339 --screenshot-dir " + dir.string();
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, "", 340, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 120 map btl01 kind 0 mode 1", "encount place 100 at 1 0 0 group 0",
       "encount place 106 at 3 1 0 group 1", "encount place 107 at 5 2 0 group 2",
       "encount place 107 at 1 2 1 group 2", "encount place 106 at 10 1 2 group 1", "battle clock start 120 120",
       "battle entry pc 1 model 2002: in play", "battle entry pc 2 model 2003: in play",
       "battle entry enemy 100 at 1 0 0 group 0: in play", "battle entry enemy 106 at 10 1 2 group 1: in play",
       "battle entry enemy 107 at 6 2 2 group 2: in play", "battle turn pc 0"}));
  // 330, the battle open after its two wipes: the formation under the
  // battle camera's first preset, facing the party: green balls on the
  // ground tier, boxes on the middle tier, the big balls on the top tier,
  // each row's enemies spread across it, the three members in front (the
  // leader in the middle) with their shadows, each holding its bonbons
  // (member 2 a yellow one, the leader a pink one, member 3 two blue ones,
  // one at each hand), their gauges full (energy 100) and the clock at 1:58
  // of 2:00; the leader, whose turn it is, turned a little to the left
  // toward the aimed ball. Each outlined, the members in front of the balls behind them.
  // The aim's cursor on the first ball of the ground tier's front row (on
  // the left, half behind member 2) with its name "テストボール" and its line
  // to the leader's gauge.
  // 339: each enemy a little higher or lower than at 330, by an amount of
  // its own (each idles at its own phase).
  if (!gh_test::expect_run_shots(dir.string(), {{330, 0x9e2a69ba41b4ce20ull}, {339, 0x4c79a4cc8d56cad4ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The surprise row 121 started in btst01's place with story flag 9 set: the
// wide ball's group gives the surprise, the crate enters asleep, the rare
// enemy enters beside the rows, and the battle goes on past the surprise.
TEST(SceneRun, Btst01SurpriseBattleStarts) {
  const fs::path dir = gh_test::temp_dir("btst121");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst121")}}, "", 221, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  // The surprise state is no initial state the entry sets: its two
  // development lines, and no others.
  std::vector<std::string> dev;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt"))
    if (l.rfind("dev: ", 0) == 0) dev.push_back(l.substr(5));
  ASSERT_EQ(dev.size(), 2u);
  EXPECT_EQ(dev[0].rfind("btl ", 0), 0u);
  EXPECT_EQ(dev[1], utf8(u8"未対応状態異常！"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 121 map btl01 kind 0 mode 1", "encount aura 191", "encount place 102 at 3 0 1 group 0",
       "encount place 101 at 5 0 1 group 1", "battle clock start 10 10", "battle entry pc 0 model 2001: in play",
       "battle entry enemy 102 at 3 0 1 group 0: in play", "battle entry enemy 101 at 5 0 1 group 1: in play",
       "battle entry enemy 191 at 0 0 0 group -1: in play", "battle aura entered enemy 191 btl_eff_smf 1",
       "battle surprise 1"}));
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace

// The aim moved by scripted input over the formation (row 120): from the
// first enemy of the front row (1 0 0) right along the row, down to the
// nearest of the back row (wrapping: answer 2), up again, left twice (the
// second from the row's first target on to tier 2's back row), the stick
// alone doing nothing, then the stick with the aim button held (the right
// trigger) across the tiers back to the front; each move with sound 106.
// A throw then flies at the aimed enemy.
TEST(SceneRun, Btst01FormationAimedByButtonsAndStick) {
  const fs::path dir = gh_test::temp_dir("btst120_aim");
  const std::string presses =
      "280 wpad0 - ext=classic classic=RIGHT\n"
      "290 wpad0 - classic=DOWN\n"
      "300 wpad0 - classic=UP\n"
      "310 wpad0 - classic=LEFT\n"
      "320 wpad0 - classic=LEFT\n"
      "330 wpad0 - stick=127,0\n"
      "340 wpad0 - stick=127,0 trig=0,255\n" +
      classic_throw(350);
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, presses,
                        370, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "SetTargetCur ene 1 0 0", "target select 1 at 7 0 0 se 106", "se play 106",
       "target select 2 at 8 0 2 se 106", "target select 1 at 7 0 0 se 106", "target select 1 at 1 0 0 se 106",
       "target select 1 at 6 2 2 se 106", "target select 1 at 1 0 0 se 106",
       "bonbon throw pc 0 at 1 0 0 charge 57 aim 190 0 speed 1.803 life 80 flags 0x18"}));
  size_t moves = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) moves += l.rfind("target select ", 0) == 0;
  EXPECT_EQ(moves, 6u) << "the stick alone moves nothing";
  if (!HasFailure()) fs::remove_all(dir);
}

// The formation (row 120) fought by all three members for as long as the
// run's budget allows, each aimed by buttons and stick and throwing a small
// charge (three frames of the right stick, let go). Twelve enemies stand
// there (100 with 8 HP on tier 0, 106 and 107 with 20 on tiers 1 and 2);
// only the leader's gauge fills again within the run, so it cannot be won
// here: four enemies 100 go down, the last at 925. A member's next turn
// comes 12 frames after its bonbon's flight has ended (30 to 97 frames, by
// the target's distance). The aim is the party's, kept from one member's
// turn to the next; a felled aim is replaced at the next turn by the first
// target from its tier (rows 0-2, slots upward) without a sound.
//   leader (264): right to 7 0 0, throws (7 0 0 left with 2).
//   member 2 (317): left to 1 0 0, left again off row 0's first slot onto
//     tier 2's back row (6 2 2); the stick alone nothing; with the aim
//     button held, right off the last row back to tier 0's front (1 0 0),
//     up to the next row (3 0 1); throws (its attack 0: no damage).
//   member 3 (416): down to the nearest of the row before (1 0 0, answer
//     1); throws, 1 0 0 down.
//   leader (474): the aim replaced by 7 0 0; throws, down. (527): replaced
//     by 3 0 1; throws. (614): throws, down. (701): replaced by 4 0 2, up
//     wrapping round the empty rows back to row 2's other target (8 0 2);
//     throws. (824): throws, down at 925.
// The damage of each throw is a random draw from the member's attack (the
// leader's 5 or 6, member 3's 8 here): the presses are placed on the turns
// these give, and a draw that changed would move the later turns.
TEST(SceneRun, Btst01FormationAimedAndFoughtByThree) {
  const fs::path dir = gh_test::temp_dir("btst120_fought");
  const std::string presses =
      "268 wpad0 - ext=classic classic=RIGHT\n" + classic_throw(272) +
      "320 wpad0 - classic=LEFT\n"
      "324 wpad0 - classic=LEFT\n"
      "328 wpad0 - stick=127,0\n"
      "332 wpad0 - stick=127,0 trig=0,255\n"
      "336 wpad0 - stick=0,127 trig=0,255\n" + classic_throw(340) +
      "420 wpad0 - classic=DOWN\n" + classic_throw(424) + classic_throw(478) + classic_throw(531) + classic_throw(618) + "705 wpad0 - classic=UP\n" + classic_throw(709) + classic_throw(828);
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, presses,
                        935, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst120_fought"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // The presses are placed after the battle's two wipes.
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle turn pc 0"), 264);
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "se play 106", "target select 1 at 7 0 0 se 106", "battle turn 0 throw",
       "bonbon throw pc 0 at 7 0 0 charge 57 aim 190 0 speed 1.803 life 83 flags 0x18",
       "param dmg 6 hp 2 tgt_flag 0xa miss 0", "bonbon flight end hit 1 after 33 frames at 29.7 -7.8 -11.5",
       "battle turn pc 1", "target select 1 at 1 0 0 se 106", "target select 1 at 6 2 2 se 106",
       "target select 1 at 1 0 0 se 106", "target select 1 at 3 0 1 se 106", "battle turn 1 throw",
       "param dmg 0 hp 8 tgt_flag 0xa miss 0", "bonbon flight end hit 1 after 64 frames at -10.2 -7.1 59.8",
       "battle turn pc 2", "target select 1 at 1 0 0 se 106", "battle turn 2 throw",
       "param dmg 8 hp 0 tgt_flag 0xa miss 0", "battle enemy 100 at 1 0 0 down",
       "battle turn pc 0", "target select 1 at 7 0 0 se 0", "battle turn 0 throw", "battle enemy 100 at 7 0 0 down",
       "battle turn pc 0", "target select 1 at 3 0 1 se 0", "battle turn 0 throw", "param dmg 5 hp 3 tgt_flag 0xa miss 0",
       "battle turn pc 0", "battle turn 0 throw", "battle enemy 100 at 3 0 1 down",
       "battle turn pc 0", "target select 1 at 4 0 2 se 0", "target select 1 at 8 0 2 se 106", "battle turn 0 throw",
       "param dmg 5 hp 3 tgt_flag 0xa miss 0",
       "battle turn pc 0", "battle turn 0 throw", "bonbon flight end hit 1 after 97 frames at 25.2 -7.0 115.7",
       "battle enemy 100 at 8 0 2 down"}));
  std::vector<std::string> moves, downs;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.rfind("target select ", 0) == 0) moves.push_back(l);
    if (l.rfind("battle enemy ", 0) == 0 && l.size() > 5 && l.compare(l.size() - 5, 5, " down") == 0) downs.push_back(l);
  }
  EXPECT_EQ(moves.size(), 10u) << "the stick alone moves nothing";
  EXPECT_EQ(downs.size(), 4u);
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "battle end").empty()) << "eight enemies still stand";
  if (!HasFailure()) fs::remove_all(dir);
}

// The command window in a scripted battle (module btstcast: the leader
// knows the force 43, "ドレイン", 5 FP on one enemy, on page 02B's recovery
// page; 12 FP, 20 of its 31 HP, two of item 52, "回復薬", a party item
// with the force 29, in its battle-item slots). First turn: the menu button
// (the classic controller's Y) opens the window over the leader's gauge on
// the saved command (0), down twice to "アイテム", A: page 05B, A on the
// first slot, the target page on the party, A: the window answers 1 and
// the leader, turned to itself already, plays the item motion; its frame 20
// starts force 29 (an empty entry: applied once) healing the leader to full, and the turn
// ends with result 3 (item). Second turn, the gauge full again: the window
// opens on the command the first one stored (2), down wraps to "フォース",
// A: page 02B, A on force 43, the target page on the enemy, A: the leader
// turns to the enemy (one frame), casts, and at frame 20 pays 5 FP (12 to
// 7) and the force starts (no choreography for 43: the empty entry, one
// application: nothing to drain from a whole enemy); result 2 (force).
TEST(SceneRun, Btst01ItemAndForceThroughTheCommandWindow) {
  const fs::path dir = gh_test::temp_dir("btstcast");
  const std::string presses =
      "1 wpad0 - ext=classic\n"
      "270 wpad0 - classic=Y\n276 wpad0 - classic=DOWN\n282 wpad0 - classic=DOWN\n288 wpad0 - classic=A\n"
      "340 wpad0 - classic=A\n380 wpad0 - classic=A\n"
      "432 wpad0 - classic=Y\n438 wpad0 - classic=DOWN\n444 wpad0 - classic=A\n"
      "490 wpad0 - classic=A\n530 wpad0 - classic=A\n";
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstcast")}}, presses,
                        582, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst01_cast"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace,
      {"battle entry pc 0 chara 1 hp 20/31 fp 12/12", "battle turn pc 0", "se play 85",
       "battle command open pc 0 csr 0 at 319 340", "se play 80", "se play 80", "se play 78",
       "battle command choice 2", "menu start 5 1", "menu page 05b start 0", "menu page tgtsel start 2 1",
       "menu page tgtsel end 1", "menu ret 1", "battle command close 1", "battle action start pc 0 kind 2 id 52",
       "force start id 29 actor pc 0 targets 1 empty", "battle action begun pc 0 fp 12",
       "param dmg 0 hp 31 tgt_flag 0x2 miss 0", "force hit id 29 target 0 1/0", "force released id 29",
       "force end id 29",
       "battle turn pc 0 result 3 pow 0",
       "battle turn pc 0", "battle command open pc 0 csr 2 at 319 340", "battle command choice 0", "menu start 3 1",
       "menu page 02b start 0", "menu use_force_no 1 1 43", "menu page tgtsel start 1 0", "menu page tgtsel end 1",
       "menu ruv_ret 1 1 43 1 0", "menu ret 1", "battle command close 1", "battle action start pc 0 kind 1 id 43",
       "force start id 43 actor pc 0 targets 1 empty", "battle action begun pc 0 fp 7",
       "param dmg 0 hp 8 tgt_flag 0x2 miss 0", "param miss text", "force hit id 43 target 0 1/0",
       "force released id 43", "force end id 43", "battle turn pc 0 result 2 pow 0"}));
  // The cost is paid and the action started on the motion's frame 20: one
  // turning frame after the window's answer for the enemy, none for the
  // item on the member itself.
  const int item = gh_test::frame_of(trace, "battle action start pc 0 kind 2 id 52");
  const int force = gh_test::frame_of(trace, "battle action start pc 0 kind 1 id 43");
  EXPECT_EQ(gh_test::frame_of(trace, "battle action begun pc 0 fp 12"), item + 20);
  EXPECT_EQ(gh_test::frame_of(trace, "battle action begun pc 0 fp 7"), force + 21);
  if (!HasFailure()) fs::remove_all(dir);
}

// The formation row 122 in btst01's place: the dodger 115 (enemy 114 with
// 40 HP and evasion class 3, one hit in four evaded) in the centre row's
// slot 4 behind the grazer 116 (a graze factor of 16/64) in the front row's
// slot 4, both idle. The aim starts on the front row's first target (the
// grazer) and the classic pad's up moves it to the next row, the dodger.
//   Full charge: the right stick held from 273 until the gauge is drained
//   (1000, the steps falling from 19 a frame toward 1 as the charge grows):
//   at 405 the full-charge sound 133; let go at 406: charge 1 gives speed
//   9.0 and level 3 (two thirds or more), flying straight through to the
//   dodger in 18 frames; the evasion draw passes: hit share 1.0 (the aimed
//   target), damage 12 (a draw from the attack, 40 -> 28 HP), the flash's
//   entry 3 at the contact point the frame after.
//   Small charge: three frames of the stick (19 each: 57), let go at 583:
//   speed 1.803, level 1; its curve brushes the grazer at 613, whose share
//   of the approach times 0.25 is 0.210, at most 0.7 and not the aimed
//   target (and the shot below the low-shot height, so not raised to 0.8):
//   a graze, no damage, the shot flies on; at the dodger the evasion draw
//   evades: "ミス！" over it, no damage, the flight over.
// The draws are the game's random sequence; presses placed otherwise fall
// on other draws.
TEST(SceneRun, Btst01ThrowsFullAndSmallGrazeAndMiss) {
  const fs::path dir = gh_test::temp_dir("btst122");
  const std::string shots = "--screenshot 431 --screenshot 650 --screenshot-dir " + dir.string();
  const std::string presses = "1 wpad0 - ext=classic\n270 wpad0 - classic=UP\n273-405 wpad0 - cstick=127,0\n" +
                              classic_throw(583);
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst122")}}, presses,
                        660, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst122"));
  // The gauge's sparkle at the full charge finds its model, read at
  // start-up: no development line.
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 122 map btl01 kind 0 mode 1", "encount place 116 at 4 0 0 group 1",
       "encount place 115 at 4 0 1 group 0", "battle turn pc 0", "SetTargetCur ene 4 0 0",
       "target select 1 at 4 0 1 se 106", "battle charge begin pc 0", "se play 133", "battle charge full pc 0",
       "battle turn pc 0 result 1 pow 1000",
       "bonbon throw pc 0 at 4 0 1 charge 1000 aim 190 0 speed 9.000 life 50 flags 0x18",
       "param dmg 12 hp 28 tgt_flag 0xa miss 0", "bhit contact hit hit_per 1.000 dmg 12",
       "bonbon flight end hit 1 after 18 frames at 4.8 -6.0 63.2", "effect play 3 at 4.8 -6.0 63.2",
       "battle turn pc 0", "battle turn pc 0 result 1 pow 57",
       "bonbon throw pc 0 at 4 0 1 charge 57 aim 190 0 speed 1.803 life 129 flags 0x18",
       "bhit contact graze kasuri 0.210", "bhit contact miss",
       "bonbon flight end hit 1 after 64 frames at 7.3 -6.3 59.5"}));
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "bhit contact miss"), 647);
  // "ミス！" put over the dodger (its place, 5 above the ground).
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "bhit miss text at 8.6 -5.0 65.7"), 647);
  // One damage line: the graze and the miss do no harm.
  EXPECT_EQ(gh_test::lines_with_prefix(dir / "trace.txt", "param dmg").size(), 1u);
  // 431, six frames after the full charge's hit: from behind the leader
  // (the grazer hidden by it), the dodger's green ball (pushed back in its
  // hit motion, its top dented in its first damaged look: 28 of 40 HP) under the flash's
  // yellow glow with red-orange spark strokes bursting up and out from
  // its near edge, the damage "12" above it, the throw's orange trail
  // fading, curving in from the left; the gauge's energy 0, the clock 0:15.
  // 650, three frames after the miss: "ミス！" in white over the dodger
  // (its hit motion from the graze under way, its top still dented),
  // the leader's bonbon back in its hand, energy 94, the clock 0:08.
  if (!gh_test::expect_run_shots(dir.string(), {{431, 0x41cf1207ace3b7f1ull}, {650, 0x5b474a1074ced4a5ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

namespace {
// The behaviours' row 123 started in btst01's place: the catcher (F 1,
// where the aim starts), the dodger (F 3), two guards (F 5, 7) and the
// caster (C 3) act on their own. The leader's first throw (270) meets the
// catcher in its stance: caught at the hit (300), held at its "Frame_get",
// thrown back at the first frame past 14 of its throw motion and returned
// to the hand 60 frames later; the guards guard, the dodger takes its
// stance. The leader, back in play with its bonbon, aims one to the right
// (395, on the dodger) and throws (405): the dodger blocks it, "ミス！", and
// dodges (its motion 22). The caster takes one slot of each pair in turn
// (two actions a turn): force 19 (slot 1), the herb (slot 4), the press 6
// (slot 6, cast at 456, the leader pressed flat at 536), the wave 22 (slot
// 2, cast at 559).
TEST(SceneRun, Btst01EnemiesActOnTheirOwn) {
  const fs::path dir = gh_test::temp_dir("btst123");
  const std::string shots = "--screenshot 306 --screenshot 320 --screenshot 438 --screenshot-dir " + dir.string();
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst123")}},
                        battle_presses(270) + "395 wpad0 RIGHT\n402-404 wpad0 - stick=127,0\n405 wpad0 A\n", 562, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle start 123 map btl01 kind 0 mode 1", "bonbon throw pc 0 at 1 0 0 charge 57 aim 190 0 speed 1.803 life 80 flags 0x18",
              "battle enemy 132 catch begun", "bhit contact catch",
              "battle enemy 132 caught a bonbon of a member, absent 60, release at 14", "battle enemy 132 catch: holding",
              "battle enemy 132 catch: thrown back at frame 15", "battle bonbon returned 1 after 60 frames",
              "battle enemy 132 catch ended"}));
  EXPECT_EQ(gh_test::frame_of(trace, "bhit contact catch"), 300);
  EXPECT_EQ(gh_test::frame_of(trace, "battle enemy 132 catch: thrown back at frame 15"), 325);
  EXPECT_TRUE(gh_test::lines_in_order(trace, {"battle enemy 130 guard begun", "battle enemy 133 force begun",
                                              "battle enemy 133 casts force 19", "battle enemy 131 dodge begun",
                                              "force hit id 19 target 0 1/1", "battle enemy 133 force ended",
                                              "battle enemy 133 uses item 1 on 1"}));
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle enemy 133 choice rule 5 slot 1 type 102 counters 0 0 0 0 0 0",
              "battle enemy 133 choice rule 5 slot 4 type 101 counters 0 0 0 3 0 0",
              "battle enemy 133 choice rule 5 slot 6 type 102 counters 0 0 0 2 0 0", "battle enemy 133 casts force 6",
              "force start id 6 actor ene 3 0 1 targets 1 real", "force 6 press targets 1", "force hit id 6 target 0 1/1",
              "battle enemy 133 force ended", "battle enemy 133 choice rule 5 slot 2 type 102 counters 0 0 0 1 0 0",
              "battle enemy 133 casts force 22", "force start id 22 actor ene 3 0 1 targets 1 real"}));
  EXPECT_EQ(gh_test::frame_of(trace, "battle enemy 133 casts force 6"), 456);
  EXPECT_EQ(gh_test::frame_of(trace, "battle enemy 133 casts force 22"), 559);
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle enemy 132 catch ended", "battle turn pc 0", "target select 1 at 3 0 0 se 106",
              "bonbon throw pc 0 at 3 0 0 charge 57 aim 190 0 speed 1.803 life 81 flags 0x18", "bhit contact miss",
              "battle enemy 131 dodged", "battle enemy 131 dodge ended"}));
  EXPECT_EQ(gh_test::frame_of(trace, "battle enemy 131 dodged"), 435);
  // 306: the catcher (the small pink ball on the left) with
  // "ボンボンキャッチされた！" over it, reaching for the bonbon; the dodger
  // and the caster (green balls) behind the leader, the guards (red boxes)
  // on the right; the leader's energy 94, the clock 0:29.
  // 320: the catcher holding the leader's bonbon (the small pink ball at
  // its front), the guards braced: pressed flat, spread wide and leaning
  // back from the leader.
  // 438, three frames after the block: "ミス！" in white over the dodger
  // (the green ball left of the leader), the bonbon at its front under a
  // yellow glow, a dark red band at its foot (its def_all visual from the
  // caster's item), the guards (red boxes) braced again; energy 94, the
  // clock 0:25.
  if (!gh_test::expect_run_shots(dir.string(), {{306, 0x50a890fafc4daa46ull}, {320, 0x76a5182dc0c701afull}, {438, 0x3c4178d6a327fe22ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace

// The behaviours' row 123 again, the leader's second throw aimed two to
// the right (395, 398), on the first guard (F 5), and let go at 405 while
// both guards guard (each began its guard again at 413 and 422): the
// guard, of the highest evasion class, evades it by its draw at 435,
// "ミス！" over it, no damage.
TEST(SceneRun, Btst01ThrowMissesAGuard) {
  const fs::path dir = gh_test::temp_dir("btst123_guard");
  const std::string shots = "--screenshot 438 --screenshot-dir " + dir.string();
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst123")}},
                        battle_presses(270) + "395 wpad0 RIGHT\n398 wpad0 RIGHT\n402-404 wpad0 - stick=127,0\n405 wpad0 A\n",
                        439, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"target select 1 at 3 0 0 se 106", "target select 1 at 5 0 0 se 106",
              "bonbon throw pc 0 at 5 0 0 charge 57 aim 190 0 speed 1.803 life 80 flags 0x18",
              "bhit miss text at 13.5 -5.0 3.8", "bhit contact miss"}));
  EXPECT_EQ(gh_test::frame_of(trace, "bhit contact miss"), 435);
  // Both guards in their guard at the miss: every guard begun before it
  // but two has ended.
  int guarding = 0;
  for (const std::string& l : gh_test::read_lines(trace)) {
    if (l == "bhit contact miss") break;
    if (l == "battle enemy 130 guard begun") ++guarding;
    if (l == "battle enemy 130 guard ended") --guarding;
  }
  EXPECT_EQ(guarding, 2);
  EXPECT_TRUE(gh_test::lines_with_prefix(trace, "param dmg").size() == 2u) << "only the caster's two";
  // 438, three frames after the miss: "ミス！" in white over the first
  // guard (the red box right of the leader's head), the bonbon at its
  // front under its trail, the second guard on the right; the catcher
  // (pink) and the dodger and the caster (green) on the left; energy 94,
  // the clock 0:25.
  if (!gh_test::expect_run_shots(dir.string(), {{438, 0xcf370ff888238b7aull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
