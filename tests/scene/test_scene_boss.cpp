// The boss battle run whole: btst01 with row 30's module in its place (the
// party of three, strong, against the body 230 on "btl34", five minutes).
// The intro plays under cut-in 0, the shield cycles and sparks under the
// throws; START on the pad fells each of the first three forms (the change
// follows under its cut-in); the last form splits off the four bits, which
// glide onto their carrier, ride it and act on its schedule; the throws fell
// the bits one by one (each loss a glide to the next carrier and a damage
// look), then the body, and the final defeat ends the battle
// won.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Every ten frames from 450 the nunchuk's stick tilted right for three
// frames, then A (a member holding the turn throws at the aim); START at
// 529, 649 and 769 (each fells the form then standing).
std::string boss_presses(int last) {
  std::string s = "1 wpad0 - ext=nunchuk\n";
  for (int f = 450; f <= last; f += 10)
    s += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " wpad0 - stick=127,0\n" + std::to_string(f) + " wpad0 A\n";
  for (int f : {529, 649, 769}) s += std::to_string(f) + " pad0 START\n";
  return s;
}

TEST(SceneRun, Btst30BossFormsBitsAndFinalDefeat) {
  const fs::path dir = gh_test::temp_dir("btst30");
  gh_test::SceneRun run{"btst01",
                        {},
                        {{"dll/scp_src/btst01.dll", gh_test::scene_module_bytes("btst30")}},
                        boss_presses(1580),
                        1615,
                        "--screenshot 490 --screenshot 1010 --screenshot-dir " + dir.string()};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "battle_btst30_boss"));
  // Between the fourth bit's fall and the body opening to throws nothing can
  // be aimed at: the turn a member holds then finds no target.
  gh_test::expect_dev_lines(trace, std::vector<std::string>(4, "target_select: no target anywhere"));
  EXPECT_TRUE(gh_test::lines_in_order(
      trace, {"battle start 30 map btl34 kind 4 mode 1", "boss cut-in 0 begun", "boss intro", "boss cut-in 0 ended",
              "boss phase 0", "boss shield effect 26 touchable 1", "boss shield effect 28 touchable 0",
              "boss shield sparks 1", "boss shield effect 27 touchable 1", "boss shield sparks 1",
              "boss down in phase 0", "boss shield effect 29 touchable 0", "boss cut-in 1 begun",
              "boss cut-in 1 ended", "boss phase 1", "boss form 231", "boss down in phase 1", "boss cut-in 2 begun",
              "boss form 232", "boss cut-in 2 ended", "boss down in phase 2", "boss cut-in 3 begun",
              "boss bit 233 entered at slot 1", "boss bit 234 entered at slot 2", "boss bit 235 entered at slot 11",
              "boss bit 236 entered at slot 12", "boss form 237", "boss phase 3", "boss glide ended bits 4",
              "boss bit 0 action force", "boss cut-in 3 ended", "boss bit 1 action force", "boss bit 2 action force",
              "boss bit 3 action force", "boss bit 0 action force", "boss glide to carrier 1",
              "battle enemy 236 defeated (death) result 1", "boss glide ended bits 3", "boss look 1 bits 3",
              "boss bit 1 action force", "boss bit 2 action force", "boss glide to carrier 2",
              "battle enemy 233 defeated (death) result 2", "boss glide ended bits 2", "boss look 2 bits 2",
              "boss glide to carrier 3", "battle enemy 234 defeated (death) result 3", "boss glide ended bits 1",
              "boss look 3 bits 1", "boss bits destroyed", "battle enemy 235 defeated (death) result 4",
              "boss body struck",
              "boss down in phase 3", "boss cut-in 4 begun", "boss cut-in 4 ended", "boss defeated ene_smf 4",
              "battle end won"}));
  // The shield's box swallows the throws in every position: no damage to
  // the body before START fells it.
  EXPECT_LT(gh_test::frame_of(trace, "boss shield sparks 1"), gh_test::frame_of(trace, "boss down in phase 0"));
  // Riding with no bit lost, bit k acts at carrier frame 20 + 16 k, again
  // 65 frames later; each loss glides 30 frames (both ends counted).
  const int ride = gh_test::frame_of(trace, "boss glide ended bits 4");
  std::vector<int> at;
  {
    int f = -1;
    for (const std::string& l : gh_test::read_lines(trace)) {
      if (l.rfind("frame ", 0) == 0) f = std::stoi(l.substr(6));
      if (l.rfind("boss bit ", 0) == 0 && l.find(" action ") != std::string::npos) at.push_back(f - ride);
    }
  }
  // With one lost, the next two 22 frames apart. The last form's own
  // actions (its slow gauge) never hold the bits in this run.
  ASSERT_EQ(at.size(), 8u);
  EXPECT_EQ(std::vector<int>(at.begin(), at.begin() + 5), (std::vector<int>{20, 36, 52, 68, 85}));
  EXPECT_EQ(at[6] - at[5], 22);
  for (int d = 1; d <= 3; ++d)
    EXPECT_EQ(gh_test::frame_of(trace, "boss glide ended bits " + std::to_string(4 - d)) -
                  gh_test::frame_of(trace, "boss glide to carrier " + std::to_string(d)),
              29)
        << d;
  EXPECT_TRUE(gh_test::lines_with_prefix(trace, "battle enemy 237 choice").empty());
  // Each cut-in takes the screen the frame it begins, from its track's first
  // eye (the body on C 6 at x 38.5, z 56; the eye 60 above the floor, 100
  // before it, beside it by the track's sweep), and gives it back the frame
  // it ends.
  const float sweep[5] = {-60, 50, -50, 40, 0};
  const std::vector<std::string> on = gh_test::lines_with_prefix(trace, "camera cut-in eye ");
  ASSERT_EQ(on.size(), 5u);
  for (int n = 0; n < 5; ++n) {
    char eye[64];
    std::snprintf(eye, sizeof eye, "camera cut-in eye %.1f -60.0 -44.0", double(38.5f + sweep[n]));
    EXPECT_EQ(on[n], eye) << n;
  }
  {
    std::vector<int> begun, shown, ended, over;
    int f = -1;
    for (const std::string& l : gh_test::read_lines(trace)) {
      if (l.rfind("frame ", 0) == 0 && l.find(" begin") != std::string::npos) f = std::stoi(l.substr(6));
      if (l.rfind("boss cut-in ", 0) == 0) (l.find(" begun") != std::string::npos ? begun : ended).push_back(f);
      if (l.rfind("camera cut-in eye ", 0) == 0) shown.push_back(f);
      if (l == "camera cut-in over") over.push_back(f);
    }
    EXPECT_EQ(shown, begun);
    EXPECT_EQ(over, ended);
  }
  EXPECT_EQ(gh_test::frame_of(trace, "battle end won"), gh_test::frame_of(trace, "boss defeated ene_smf 4") + 1);
  // 490, the shield up: the dense blue sphere of effect 28 round the body
  //   at the right behind the third member, a throw's burning bonbon flying
  //   at its edge; the clock 4:56, the thrower's (the middle one's) energy
  //   94.
  // 1010, the bits riding, seen from the cut-in of the last change (its
  //   50 frames after the bits entered): the blue carrier fills the view
  //   from above the party, the body's paler sphere inside it, the four
  //   cyan bits on its rim, the aim's corners at the top right over the
  //   fourth ("ビ…"); the gauges below, the clock 4:47.
  if (!gh_test::expect_run_shots(dir.string(), {{490, 0x83c7e9d2ac33fea7ull}, {1010, 0xcd0e43cfffe0d9beull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
