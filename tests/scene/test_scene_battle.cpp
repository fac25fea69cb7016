// The battle test scene btst01 with scripted input: its scripted battle on
// row 20 from the screen capture to the field back, the enemy 100 in the
// centre row felled by one throw on A while the clock runs; pictures of
// the loading capture, the arena and the field back. The same scene on the
// formation row 120 and on the surprise row 121.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// Every ten frames from 240 to 530 the nunchuk's stick tilted right for
// three frames and let go, then A: the battle opens in two screen wipes of
// 57 frames after the field's capture at 125, the member taking the turn
// at 244; each tilt while a member holds the turn charges a little and its
// release throws (the first at 250, the second once the leader's gauge
// has filled again, about 140 frames later); the presses of A take the
// result messages on.
std::string battle_presses(int last = 530) {
  std::string s = "1 wpad0 - ext=nunchuk\n";
  for (int f = 240; f <= last; f += 10)
    s += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - stick=127,0\n" + std::to_string(f) + " wpad0 A\n";
  return s;
}
// A throw on the classic controller: its right stick tilted for three
// frames before frame f, let go at f.
std::string classic_throw(int f) {
  return std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - cstick=127,0\n";
}

TEST(SceneRun, Btst01FightsItsScriptedBattleAndComesBack) {
  const fs::path dir = gh_test::temp_dir("btst01");
  const std::string shots = "--screenshot 126 --screenshot 127 --screenshot 150 --screenshot 186 --screenshot 215 "
                            "--screenshot 310 --screenshot 430 --screenshot 488 --screenshot 580 --screenshot-dir " +
                            dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"btst01", {}, {}, battle_presses(), 590, shots}), 0);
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
       // Three frames of charge (19 each), let go: the small charge's throw.
       "se play 118", "battle charge begin pc 0", "battle turn pc 0 result 1 pow 57", "battle turn 0 throw",
       "battle_num 7 at 50.8 -0.0 44.2 index 0 opt 0",
       "param stage 3 hp 1", "param dmg 7 hp 1 tgt_flag 0xa miss 0", "stub bonbon_shot 7 0 1: 1 left",
       "battle turn pc 0", "battle charge begin pc 0", "battle turn pc 0 result 1 pow 57",
       "battle_num 7 at 50.8 -0.0 44.2 index 0 opt 0", "param dmg 7 hp 0 tgt_flag 0xa miss 0",
       "param kill recorded 1", "SetEnemyKillInfo 114 1", "stub bonbon_shot 7 0 1: 0 left", "battle enemy 114 at 7 0 1 down",
       "battle release enemy at 7 0 1 opt 0 ene_smf 1", "battle released enemy at 7 0 1 ene_smf 0", "battle end won",
       // Enemy 114's rewards: 100 to 120 experience (level 2 at 100), 50 to
       // 80 in money, a herb always (its story piece at one in eight not).
       // The damage and the money as read from the run: the coating raises
       // the attack 6 to 8 and the maximum HP 31 to 36, and each worn item
       // draws every bonus pair of its row from the game's random sequence
       // when the leader's parameters are worked out, and each charge
       // draws the throw's variant, so the later draws fall otherwise.
       "battle reward enemy 114 exp 111 money 59", "battle drop 1", "battle level up chara 1 1 -> 2",
       "battle result kind 0 won mode 1 opt 0: code 8 exp 111 money 59 drops 1", "msg start 750019 flg 0",
       "battle release pc 0", "battle bonbon effect stopped bonbon 0 slot 0 id 1", "battle bonbon work 1 freed", "obj data released 1100", "msg start 750020 flg 0", utf8(u8"msg slot 9 ファイア"),
       "msg start 750022 flg 0", "msg start 750044 flg 0", "msg close", "battle end 20 1 0: 1", "btst01 battle 1"}));
  // The battle starts on frame 126, the frame after the screen is saved,
  // with the first wipe over that picture. 127: the saved picture whole
  // (the field and the party as they stood; the first tile's first step
  // takes 2 pixels off its edges). 150: the wipe part way, tiles of the
  // field shrinking to their centres in a sweep from the top left, the
  // ground of the loading screen between them. The screen saved again at
  // 185 is black (the field is hidden by then), so the second wipe, held
  // while the objects load and let go at 186, opens the arena from black
  // tiles: 215, the top left open, the leader holding its bonbon (a small
  // pink ball at its hand in the glows of its coating and its three parts:
  // translucent coral and warm shells a third larger), its gauge and the clock showing between the
  // tiles of the bottom right. 310: the arena under the battle camera's
  // first preset, its floor out to the ring of posts and the back wall,
  // the leader in front with its outline, shadow and bonbon, turned to
  // the right toward enemy 114 (a green ball) in its centre-row slot; the
  // leader's gauge (HP 36, FP 12, the energy refilling after the first
  // throw, 37) and the clock at 0:08.
  // 430: the win message of a level rise ("たたかいに　かった！" /
  // "レベルアップだ！") in the window over the arena, the enemy gone, the
  // leader turned about toward the camera in its best win pose, the arena
  // darkening under the result fade while the window stays bright.
  // 488: the faded screen black, the level-rise message with its slots
  // (the member's name, levels 1 and 2) and the page-end cursor.
  // 580: the field back, the leader by the box under the follow camera
  // again (the remote with its nunchuk plugged in since frame 1). The
  // glows show at 215, 310 and, darkened by the fade, 430.
  if (!gh_test::expect_run_shots(dir.string(), {{127, 0xf54c08624ce57bc7ull},
                                                {150, 0xf8376b0179f543cbull},
                                                {215, 0x779cbe1047e45e20ull},
                                                {310, 0x378e4c3afe7c9dd6ull},
                                                {430, 0x9dadc49549f0b3b7ull},
                                                {488, 0x2f02187fa588ad1aull},
                                                {580, 0x80f87acb4b500024ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The leader wearing the throw's parts 69, 73 and 96: the throw rings
// (sound 1086) and strikes with the piercing handler (shot flag 0x1 beside
// the side launch and the curve); without a stick pushed hard aside part 96
// does not sweep.
TEST(SceneRun, Btst01ThrowWithItsParts) {
  const fs::path dir = gh_test::temp_dir("btst96");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst96")}},
                        battle_presses(360), 360, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "battle turn 0 throw",
       // The enemy's slot is drawn from the random sequence (here 1 0 1).
       "bonbon throw pc 0 at 1 0 1 charge 0 aim 0 0 speed 1.200 life 170 flags 0x19", "se play 1086",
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
  for (int f = 580; f <= 680; f += 10) presses += std::to_string(f) + " wpad0 A\n";
  const fs::path kill = gh_test::temp_dir("btst25");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst25")}},
                        presses + "247-249 wpad0 - stick=127,0\n387-389 wpad0 - stick=127,0\n", 720, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(kill, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(kill / "transcript.txt", "battle_btst25_timeout"));
  gh_test::expect_no_dev_lines(kill / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      kill / "trace.txt",
      {"battle start 25 map btl01 kind 0 mode 1", "battle enemy 114 at 2 0 1 down", "battle clock 0",
       "battle end lost", "battle level up chara 1 1 -> 2",
       "battle result kind 0 time out mode 1 opt 0: code 16 exp 105 money 0 drops 0", "msg start 750005 flg 0",
       "msg start 750006 flg 0", "msg start 750007 flg 0", "msg start 750008 flg 0", "msg close",
       "battle end 25 1 0: 0", "btst01 battle 0"}));
  const fs::path none = gh_test::temp_dir("btst01_timeout");
  ASSERT_EQ(gh_test::run_scene(none, {"btst01", {}, {}, presses, 680, ""}), 0);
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
  const std::string shots = "--screenshot 310 --screenshot 319 --screenshot-dir " + dir.string();
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, "", 320, shots};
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
  // 310, the battle open after its two wipes: the formation under the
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
  // 319: each enemy a little higher or lower than at 310, by an amount of
  // its own (each idles at its own phase).
  if (!gh_test::expect_run_shots(dir.string(), {{310, 0x46e87641112afe43ull}, {319, 0xdc3ed81067809b07ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// The surprise row 121 started in btst01's place with story flag 9 set: the
// wide ball's group gives the surprise, the crate enters asleep, the rare
// enemy enters beside the rows, and the battle goes on past the surprise.
TEST(SceneRun, Btst01SurpriseBattleStarts) {
  const fs::path dir = gh_test::temp_dir("btst121");
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst121")}}, "", 201, ""};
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
       "battle entry enemy 191 at 0 0 0 group -1: in play", "stub battle_aura_entry", "battle surprise 1"}));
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
      "260 wpad0 - ext=classic classic=RIGHT\n"
      "270 wpad0 - classic=DOWN\n"
      "280 wpad0 - classic=UP\n"
      "290 wpad0 - classic=LEFT\n"
      "300 wpad0 - classic=LEFT\n"
      "310 wpad0 - stick=127,0\n"
      "320 wpad0 - stick=127,0 trig=0,255\n" +
      classic_throw(330);
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, presses,
                        350, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "SetTargetCur ene 1 0 0", "target select 1 at 7 0 0 se 106", "se play 106",
       "target select 2 at 8 0 2 se 106", "target select 1 at 7 0 0 se 106", "target select 1 at 1 0 0 se 106",
       "target select 1 at 6 2 2 se 106", "target select 1 at 1 0 0 se 106",
       "bonbon throw pc 0 at 1 0 0 charge 0 aim 0 0 speed 1.200 life 100 flags 0x18"}));
  size_t moves = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) moves += l.rfind("target select ", 0) == 0;
  EXPECT_EQ(moves, 6u) << "the stick alone moves nothing";
  if (!HasFailure()) fs::remove_all(dir);
}

// The formation (row 120) with a party of three, aimed by buttons and
// stick. Twelve enemies stand there (100 with 8 HP on tier 0, 106 and 107
// with 20 on tiers 1 and 2). While the turn's input is the stand-in (it
// charges nothing and spends no energy) the leader's gauge stays full and
// the leader holds every turn: each throw, at no charge, flies 43 frames
// (the slowest), the turn comes back 12 frames after the flight, and the
// presses meant for members 2 and 3 fall inside the flights. The aim is
// kept from turn to turn; a felled aim is replaced at the next turn by the
// first target from its tier (rows 0-2, slots upward) without a sound.
//   (244) right to 7 0 0, throws at 252 (6 of its 8 HP); (390) throws, down.
//   (445) the aim replaced by 1 0 0; throws at 529 and 666, down.
//   (721) replaced by 3 0 1, up wrapping round to 4 0 2 (803); throws.
// The damage of each throw is a random draw from the leader's attack (5
// or 6): a draw that changed would move the later turns.
TEST(SceneRun, Btst01FormationAimedAndFoughtByThree) {
  const fs::path dir = gh_test::temp_dir("btst120_fought");
  const std::string presses =
      "248 wpad0 - ext=classic classic=RIGHT\n" + classic_throw(252) +
      "266 wpad0 - classic=LEFT\n"
      "270 wpad0 - classic=LEFT\n"
      "274 wpad0 - stick=127,0\n"
      "278 wpad0 - stick=127,0 trig=0,255\n"
      "282 wpad0 - stick=0,127 trig=0,255\n" + classic_throw(286) +
      "300 wpad0 - classic=DOWN\n" + classic_throw(304) + classic_throw(390) + classic_throw(529) +
      classic_throw(666) + "803 wpad0 - classic=UP\n" + classic_throw(807) + classic_throw(944);
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst120")}}, presses,
                        950, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst120_fought"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // The presses are placed after the battle's two wipes.
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "battle turn pc 0"), 244);
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle turn pc 0", "se play 106", "target select 1 at 7 0 0 se 106", "battle turn 0 throw",
       "bonbon throw pc 0 at 7 0 0 charge 0 aim 0 0 speed 1.200 life 111 flags 0x18",
       "param dmg 6 hp 2 tgt_flag 0xa miss 0", "bonbon flight end hit 1 after 43 frames at 30.3 -7.8 -12.4",
       "battle turn pc 0", "battle turn 0 throw", "param dmg 5 hp 0 tgt_flag 0xa miss 0",
       "battle enemy 100 at 7 0 0 down",
       "battle turn pc 0", "target select 1 at 1 0 0 se 0", "battle turn 0 throw",
       "bonbon throw pc 0 at 1 0 0 charge 0 aim 0 0 speed 1.200 life 100 flags 0x18", "battle turn pc 0",
       "battle turn 0 throw", "battle enemy 100 at 1 0 0 down",
       "battle turn pc 0", "target select 1 at 3 0 1 se 0", "target select 1 at 4 0 2 se 106", "battle turn 0 throw",
       "bonbon throw pc 0 at 4 0 2 charge 0 aim 0 0 speed 1.200 life 250 flags 0x18"}));
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "battle turn pc 1").empty()) << "the leader keeps the turn";
  std::vector<std::string> moves, downs;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.rfind("target select ", 0) == 0) moves.push_back(l);
    if (l.rfind("battle enemy ", 0) == 0 && l.size() > 5 && l.compare(l.size() - 5, 5, " down") == 0) downs.push_back(l);
  }
  EXPECT_EQ(moves.size(), 4u);
  EXPECT_EQ(downs.size(), 2u);
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "battle end").empty()) << "ten enemies still stand";
  if (!HasFailure()) fs::remove_all(dir);
}
