// The common-object test scene tscmn with scripted input: a talk to its
// tester opens each common object, runs the table's handlers, shops and
// opens the save page and closes it unsaved, fights, switches walls, asks the bonbon calls,
// revives and camps (tests/scene/common.expected); and tst01 walked to its
// common objects (tests/scene/common_tst01.expected) and its camper
// (camp_tst01.expected).
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// The save pages (the save post's, then the test module's own call) are
// closed with B once they take input; what follows each comes that many
// frames later than after a page that closes at once.
constexpr int kSaveCancel = 424, kSaveShift = 30;
// The vending machine's shop front and the test module's shop 6 are left
// with B once they take input (no A while they close).
constexpr int kShopCancel = 473, kShopCancel2 = 671, kShopShift = 24, kShops = 2 * kShopShift;
// The second save page opens as soon as shop 6 has closed, two frames
// later on the presses' grid than after a page closing at once.
constexpr int kSaveCancel2 = 668 + kShops + 2, kSaveShift2 = 42;
// The ball desk's battle (row 204, no enemy: won as soon as it stands,
// after its two opening screen wipes) from its capture to the field back,
// its two result texts included.
constexpr int kBattleShift = 206;
constexpr int kLastPress = 665 + kSaveShift + kShops + kSaveShift2 + kBattleShift,
              kFrames = 784 + kSaveShift + kShops + kSaveShift2 + kBattleShift;
// The terminal's list starts on its last word; UP steps to "やめる".
constexpr int kTerminalUp = 441 + kSaveShift + kShopShift;
constexpr int kTentShot = 650 + kSaveShift + kShops + kSaveShift2 + kBattleShift;

// A press of A every 6 frames from `from` to `to`: each message and choice
// passes on the first press it sees, taking the choice's first word.
std::string presses(int from, int to) {
  std::string s = "# A, every 6 frames.\n";
  for (int f = from; f <= to; f += 6)
    if (f != kTerminalUp + 2 && !(f >= kShopCancel && f < kShopCancel + 18) && !(f >= kShopCancel2 && f < kShopCancel2 + 18))
      s += std::to_string(f) + " wpad0 A\n";
  s += std::to_string(kSaveCancel) + " pad0 B\n" + std::to_string(kSaveCancel2) + " pad0 B\n";
  for (int f : {kShopCancel, kShopCancel2}) s += std::to_string(f) + " pad0 B\n" + std::to_string(f + 6) + " pad0 B\n";
  return s + std::to_string(kTerminalUp) + " pad0 UP\n";
}

TEST(SceneRun, TscmnOpensEachCommonObjectShopsSavesRevivesCampsAndFights) {
  const fs::path dir = gh_test::temp_dir("tscmn");
  const std::string shots =
      "--screenshot 200 --screenshot 350 --screenshot " + std::to_string(kTentShot) + " --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tscmn", {}, {}, presses(125, kLastPress), kFrames, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "common"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"common opened 1000", "common paid 500", "common opened 1001", "common opened 1002", "common opened 1003",
       "common paid 300 total 300", "post recovered 5", "save: 0", "shop 2: 0", "pod choice from 1: 4 3 2",
       "tscmn handler 2 none", "tscmn shop 6: 0", "tscmn save: 0", "tscmn encounters off 1", "tscmn wins 3 losses 0",
       "battle start 204 1 1", "battle start 204 map btl01 kind 0 mode 1", "battle end won", "msg start 750060 flg 0", "msg start 750085 flg 0", "battle end 204 1 1: 1", "wall 2 state 1", "wall uid 1003 off", "wall uid 1003 on",
       "tscmn bonbon scale 0.61 at -13 -15 -6", "tscmn revival map  tent 1", "revival at -9.0 0.0 22.0 rot 0",
       "tent requested", "tent start", "tent unfolded", "tent night", "tent end"}));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // 200: the chest 1000 open (its gold lid up at the back), 1001 still
  // closed, the key, the deposit, the sign and the two posts by the west
  // wall; 350: both chests open, the found key risen, the deposit broken
  // (a low slab); kTentShot: the tent rising about the leader at the save post,
  // which the leader revived in front of.
  if (!gh_test::expect_run_shots(dir.string(), {{200, 0xed32ffe3587d496dull}, {350, 0x4ca6436834cef657ull}, {kTentShot, 0x325881069167cbebull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// tst01 walked by the default run's input up to the sign: the chests, the
// hidden key, the recovery post, the save post (slot 0 written) and the
// sign by the west wall. The camper's talk and the tent's night are the run
// after it, from the start.
TEST(SceneRun, Tst01OpensItsCommonObjects) {
  const fs::path dir = gh_test::temp_dir("tst01_common");
  const std::string input = gh_test::scene_input("common_tst01.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 790, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "common_tst01"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"common 137 uid 1000 own", "common opened 1000", "common 137 uid 1001 own",
                                       "common 135 uid 1002 own", "common 152 uid 1005 table",
                                       "common 153 uid 1006 table", "save write slot 0 count 1", "save: 1",
                                       "common 40 uid 1004 own"}));
  // Of tst01's many characters only the leader floats a bonbon: the sample
  // characters' packs have no object module.
  EXPECT_EQ(gh_test::lines_with_prefix(dir / "trace.txt", "bonbon made "),
            std::vector<std::string>{"bonbon made 2001: 1"});
  if (!HasFailure()) fs::remove_all(dir);
}

// The camper on the platform: its talk asks for the tent, whose night
// passes (tests/scene/camp_tst01.txt).
TEST(SceneRun, Tst01CampsForTheNight) {
  const fs::path dir = gh_test::temp_dir("tst01_camp");
  const std::string input = gh_test::scene_input("camp_tst01.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 422, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "camp_tst01"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {"tent requested", "tent unfolded", "tent end"}));
  EXPECT_EQ(gh_test::lines_with_prefix(dir / "trace.txt", "bonbon made "),
            std::vector<std::string>{"bonbon made 2001: 1"});  // as by the west wall
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
