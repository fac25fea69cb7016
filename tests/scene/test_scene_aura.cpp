// The aura in a battle of its own: btst01 with row 28's module in its place
// (enemy 114 and the rare enemy 191 for two minutes, story flag 9 set), and
// with row 33's (the same, enemy 114 on B 3 behind the aura's first leg).
#include <gtest/gtest.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// The battle test scene with a row's module in btst01's place, run with
// the presses for frames, its pictures at shots into dir.
int run_row(const fs::path& dir, const std::string& module, const std::string& presses, int frames,
            std::initializer_list<int> shots) {
  std::string extra;
  for (int f : shots) extra += "--screenshot " + std::to_string(f) + " ";
  gh_test::SceneRun run{"btst01", {}, {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes(module)}}, presses,
                        frames, extra + "--screenshot-dir " + dir.string()};
  run.linked = true;
  return gh_test::run_scene(dir, run);
}

// It drops in spinning, drifts over two waypoints to a free slot and stops
// there, standing; the aim moved left finds it in its cell (1 0 1) and a
// small throw at it bursts it at the touch: slot 2, ファイア, cast for the
// thrower on the one enemy; then its end begins.
TEST(SceneRun, Btst28AuraDriftsStopsAndBurstsWhenAimedAt) {
  const fs::path dir = gh_test::temp_dir("btst28");
  const std::string presses =
      "450 wpad0 - ext=classic classic=LEFT\n"
      "457-459 wpad0 - cstick=127,0\n";
  ASSERT_EQ(run_row(dir, "btst28", presses, 526, {146, 206, 258, 455, 525}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst28"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"battle start 28 map btl01 kind 0 mode 1", "encount aura 191", "encount place 114 at 6 0 1 group 0",
       "battle entry enemy 191 at 0 0 0 group -1: in play", "battle aura entered enemy 191 btl_eff_smf 1",
       "battle aura landed at -34.1 20.4 after 63 frames", "battle aura path 2: -64.9 61.9 -38.5 54.0",
       "battle aura arrived 1/2 at -62.4 58.5", "battle aura arrived 2/2 at -40.8 54.6",
       "battle aura stop begun at -40.8 54.6", "target select 1 at 1 0 1 se 106",
       "bonbon throw pc 0 at 1 0 1 charge 57 aim 190 0 speed 1.803 life 127 flags 0x18",
       "battle aura burst slot 2 force 1 targets 1", "force start id 1 actor pc 0 targets 1 real",
       "battle aura end begun"}));
  // 146 and 206 draw the two saved pictures the wipes show (the field
  // "試験の闘技場" with the leader; then black).
  // 258, mid-descent: the gold aura high above its shadow on the left, the
  //   training ball on the right, the leader in front with full energy, the
  //   clock at 2:00, the wipe's last black squares at the lower right.
  // 455, standing on its slot: the aim's brackets round the small gold ball
  //   on the left with the line to the leader (1:54).
  // 525, burst: the bonbon on the aura with its spark, the leader's energy
  //   94, the camera turned a little with the throw.
  if (!gh_test::expect_run_shots(dir.string(), {{146, 0x8a38f8199815f0c5ull},
                                                 {206, 0x9b538b2455c383ull},
                                                 {258, 0xb35a982203e9de75ull},
                                                 {455, 0x73584acf8268722aull},
                                                 {525, 0x170a31c66782b5dfull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

// Row 33 draws as row 28 does, so the aura lands where it did there; the
// leader's small throw at the training ball on B 3 (its line runs past the
// landing point) meets the aura's body as it sets off on its first leg:
// aimed elsewhere, the bonbon only knocks it about, with a spin. From its
// top speed 1.0 and the bonbon's power 0.057 (charge 57),
// s = 1.2 x (1 + 1.0 + 0.057) = 2.47 and n = 2: pushed 6 frames away from
// the hit, some 15 units, then 24 frames of spin; afterwards it plans a
// new path from where it was thrown.
TEST(SceneRun, Btst33AuraReelsWhenAThrowAtAnotherStrikesIt) {
  const fs::path dir = gh_test::temp_dir("btst33");
  ASSERT_EQ(run_row(dir, "btst33", "266-268 wpad0 - ext=classic cstick=0,127\n", 356, {323, 332}), 0);
  const fs::path trace = dir / "trace.txt";
  gh_test::expect_no_dev_lines(trace);
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"encount aura 191", "encount place 114 at 3 0 2 group 0",
              "bonbon throw pc 0 at 3 0 2 charge 57 aim 0 -190 speed 1.803 life 175 flags 0x18",
              "battle aura landed at -34.1 20.4 after 63 frames",
              "battle aura path 4: 2.8 78.1 -0.7 66.3 -3.1 67.5 -8.6 66.3",
              "battle aura hit body power 0.06 at -23.2 33.0", "battle aura knock-back s 2.47 n 2 spin 1 from -23.2 33.0",
              "battle aura path 4: -36.0 42.9 18.9 60.3 34.2 63.2 38.5 56.0"}));
  // The knock-back runs its 30 frames uncut, with no second hit, and the
  // new path is planned on the frame after its last.
  const int hit = gh_test::frame_of(trace, "battle aura knock-back s 2.47 n 2 spin 1 from -23.2 33.0");
  EXPECT_EQ(gh_test::frame_of(trace, "battle aura path 4: -36.0 42.9 18.9 60.3 34.2 63.2 38.5 56.0"), hit + 31);
  EXPECT_EQ(gh_test::lines_with_prefix(trace, "battle aura hit ").size(), 1u);
  EXPECT_TRUE(gh_test::lines_with_prefix(trace, "battle aura knock-back cut").empty());
  // 323, struck: the gold aura left of the leader's head, lit orange by
  //   the hit, the pink bonbon on its upper left where it stopped, the
  //   green training ball behind; the leader's energy 94, the clock 1:59.
  // 332, thrown back: the aura smaller, further up the arena and nearer
  //   the training ball, its shadow under it; 1:58.
  if (!gh_test::expect_run_shots(dir.string(), {{323, 0x6c876285efc735d4ull}, {332, 0x73ca3999bebbd6f3ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
