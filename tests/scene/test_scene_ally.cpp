// The ally in a scripted battle (module btstally, run as btst01: row 25,
// two enemies 114 in the centre row's slots 0 and 4, the leader, member 2
// at 4 of its 20 HP and the ally, character 4, in slot 2). The leader takes
// the turn and holds it (no stick); the ally, its gauge full at the start,
// heals member 2 with its dish (item 252, force キュアオール: 20 HP again;
// the day's count int_flag 6 from 0 to 1); its gauge full again, it charges
// (the seeded draw gives the goal 1.0: the full charge with 133), takes the
// nearest enemy the leader is not aiming at (slot 4: the aim is on slot 0),
// leaps at it in 16 frames with the strike linked 5 frames before landing
// (a ground target), wounds it (19: down) and leaps back in 19 frames to
// where it stood.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;
}  // namespace

TEST(SceneRun, Btst01AllyHealsThenStrikes) {
  const fs::path dir = gh_test::temp_dir("btstally");
  const std::string shots = "--screenshot 483 --screenshot 496 --screenshot-dir " + dir.string();
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btstally")}},
                        "1 wpad0 - ext=nunchuk\n", 542, shots};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst01_ally"));
  // The sparkle's model is read at start-up: its charge-full sparkle plays.
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle entry pc 1 chara 2 hp 4/20 fp 0/23", "battle entry pc 2 model 2013: in play",
              "battle entry pc 2 chara 4 hp 30/30 fp 0/0", "battle turn pc 0", "npc 2 acts", "npc 2 motion set 901",
              "force start id 41 actor pc 2 targets 1 real", "npc 2 action begun",
              "param dmg 0 hp 20 tgt_flag 0x2 miss 0", "npc 2 heal pc 1 uses today 1", "npc 2 acts",
              "npc 2 charge goal 1.00", "se play 118", "npc 2 charge full", "npc 2 charge reached at 1.000 energy 0",
              "npc 2 target enemy 4 0 1 goal 1.00 scale 1.5", "npc 2 swing se 123", "force lock id -1 targets 1",
              "npc 2 motion link 641", "npc 2 leap off frames 16 strike at 11", "npc 2 motion link 642",
              "npc 2 landed at 9.5 -0.2 57.8", "param dmg 19 hp 0 tgt_flag 0xa miss 0", "npc 2 strike hit",
              "npc 2 hit se 127", "npc 2 motion link 644", "npc 2 swing se 123", "npc 2 leap back frames 19",
              "npc 2 motion link 601"}));
  const int leap = gh_test::frame_of(trace, "npc 2 leap off frames 16 strike at 11");
  EXPECT_EQ(gh_test::frame_of(trace, "npc 2 motion link 642"), leap + 11);
  EXPECT_EQ(gh_test::frame_of(trace, "npc 2 landed at 9.5 -0.2 57.8"), leap + 16);
  // 483, mid-leap: from behind the party (member 2 at 20 HP on the left,
  // the leader in the middle, the aim's corners on the left enemy), the
  // ally at the right up in the air over its shadow, leaning into the
  // leap toward the enemy in the centre row's slot 4; its gauge at 0, the
  // clock 0:03, the charge's yellow sparkle on its gauge.
  // 496, the strike at the ground target: the ally landed before that
  // enemy in the distance, hiding it, in its strike motion.
  if (!gh_test::expect_run_shots(dir.string(), {{483, 0xc7e85ff1c9026ba5ull}, {496, 0xc932ccd383e6bfafull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
