// The field's own battles: btst01 with the module btstfield in its place,
// which lets battles on on the floor "試験の野" (row 26: one met after at
// most nine walking frames, one enemy 114 for ten seconds). The leader
// walks on the GameCube pad; throws on its C stick.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// The pad connected throughout, the leader walking south from 150 (the
// battle meets it at 159), then A every ten frames from `first` to `last`.
std::string walk_then_a(int first, int last, const std::string& more = "") {
  std::string s = "1-720 pad0 -\n150-220 pad0 - stick=0,-127\n" + more;
  for (int f = first; f <= last; f += 10) s += std::to_string(f) + " pad0 A\n";
  return s;
}
gh_test::SceneRun field_run(const std::string& presses, int frames) {
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstfield")}},
                        presses, frames, ""};
  run.linked = true;
  return run;
}
}  // namespace

// Walking meets the row's battle; two small throws on the C stick fell
// the enemy; the win's rewards and level come in, and the scene's scripts
// run again with the leader where it stood and GameFlag as it was.
TEST(SceneRun, FieldEncounterWonPutsTheFieldBack) {
  const fs::path dir = gh_test::temp_dir("btstfield");
  std::string throws;
  for (int f = 280; f <= 420; f += 10)
    throws += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " pad0 - cstick=127,0\n";
  ASSERT_EQ(gh_test::run_scene(dir, field_run(walk_then_a(500, 660, throws), 670)), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btstfield_won"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {utf8(u8"encount_set_floor 試験の野: max 9 rate 1.000 rows 1 ids 1"), "encount roll mode 0 time 9: battle",
       "battle start 26 map btl01 kind 0 mode 0", "battle entry enemy 114 at 6 0 1 group 0: in play",
       "battle turn 0 throw", "param dmg 6 hp 0 tgt_flag 0xa miss 0", "battle end won",
       "battle level up chara 1 1 -> 2", "battle result kind 0 won mode 0 opt 0: code 8 exp 115 money 80 drops 1",
       "btst01 resumed at 0.0 0.0 36.0 flag 0x800004 (before 0.0 0.0 36.0 flag 0x800004)"}));
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "encount roll mode 0 time 9: battle"), 159);
  if (!HasFailure()) fs::remove_all(dir);
}

// The clock running out in a field battle: the time-out texts, then no
// field back but a scene change (the bed's scene, scene094, here read from
// the fallback module); the battle scene's scripts never run again.
TEST(SceneRun, FieldEncounterTimeOutChangesScene) {
  const fs::path dir = gh_test::temp_dir("btstfield_timeout");
  ASSERT_EQ(gh_test::run_scene(dir, field_run(walk_then_a(610, 680), 710)), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btstfield_timeout"));
  gh_test::expect_dev_lines(dir / "trace.txt", {"scene scp_src/scene094 has no module, reading the fallback"});
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 26 map btl01 kind 0 mode 0", "battle clock 0", "battle end lost",
       "battle result kind 0 time out mode 0 opt 1: code 16 exp 0 money 0 drops 0", "msg start 750011 flg 0",
       "msg start 750012 flg 0", "scene request scp_src/scene094 mode 3", "scene scp_src/btst01 torn down"}));
  EXPECT_TRUE(gh_test::lines_with_prefix(dir / "trace.txt", "btst01 resumed").empty());
  if (!HasFailure()) fs::remove_all(dir);
}
