// The surf-jet scene tsjet with scripted input: the jet driven east from
// its start and then turning right, the engine sound, the jet's and the
// rider's motions, the fishing bite exactly when the timer reaches its 90
// frames, the ride's end and the kind-2 battle on the disc's row 12, won by
// two throws on A (each flies 94 frames at no charge); a picture of the jet from the trailing camera.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, TsjetRideBiteAndBattle) {
  const fs::path dir = gh_test::temp_dir("tsjet");
  std::string input = "120-180 pad0 - stick=0,127\n181-220 pad0 - stick=80,127\n";
  // The battle starts on frame 251 and opens in its two screen wipes (the
  // leader's turn at 369): every ten frames the pad's C stick tilted for
  // three frames, let go, and A on the remote; a tilt let go throws
  // whenever the leader holds the turn, until the enemy is down (the
  // second throw's hit, at 544, then its death motion of about 60
  // frames); the presses of A take the result texts on (to frame 690), any
  // after those would talk to the jet.
  for (int f = 370; f <= 690; f += 10)
    input += std::to_string(f - 3) + "-" + std::to_string(f - 1) + " pad0 - cstick=127,0\n" + std::to_string(f) + " wpad0 A\n";
  const std::string shots = "--screenshot 170 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsjet", {}, {}, input, 750, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "jet_tsjet"));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"jet ride start", "se play 300", "jet motion 103 320", "jet motion 305 305",
                                       "bite check 89 0 0", "bite check 90 0 1", "jet ride end",
                                       "battle start 12 0 2", "battle start 12 map btl01 kind 0 mode 0",
                                       "bonbon throw pc 0 at 5 0 1 charge 19 aim 190 0 speed 1.401 life 157 flags 0x18",
                                       "bhit contact hit hit_per 1.000 dmg 6", "bhit contact hit hit_per 1.000 dmg 6",
                                       "battle enemy 100 at 5 0 1 down",
                                       "battle end won", "msg start 750060 flg 0", "msg start 750085 flg 0", "msg close",
                                       "battle end 12 0 2: 1"}));
  int sounds = 0;
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) {
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    sounds += l == "se play 300";
  }
  EXPECT_EQ(sounds, 1) << "the engine starts once while the stick is held";
  // Frame 170: the rider on the orange jet seen from the trailing camera,
  // heading for the square's east wall.
  if (!gh_test::expect_run_shots(dir.string(), {{170, 0x2227a1ce43c1199bull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
