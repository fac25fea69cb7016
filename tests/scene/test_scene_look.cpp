// gamehost with the look scene (module tslook, entered as a scene): every
// operation of the heads, talk poses, placement, find and movie units called
// through the export list; its transcript (one talk, one message) against
// tests/scene/look.expected, the steps it printed, and pictures of the pose,
// the turned and tilted head, the party row at half alpha and the movie.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, LookSceneCallsEveryOperationThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("scene_look");
  // Frame 119: the pose just ended (both turned towards each other); 133: the
  // character's head 45 degrees aside and 20 up; 203: the party row at
  // alpha 0.5; 242: the first movie (full screen over the black backdrop).
  std::string shots = "--screenshot-dir " + dir.string();
  for (const int f : {119, 133, 203, 242}) shots += " --screenshot " + std::to_string(f);
  // The decide press falls inside the second movie.
  const gh_test::SceneRun run{"tslook", {}, {}, "289 pad0 A\n", 307, shots};
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "look"));
  std::vector<std::string> steps;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.rfind("tslook", 0) == 0 || l.rfind("scp movie", 0) == 0) steps.push_back(l);
    EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  }
  // The values printed: the finds, the table's flags, the pose (20 frames,
  // the character's motion 204 handed back, both in 101 facing each other),
  // the head angles in units (20 up, 45 aside), the turns and poses, saved
  // motion and head heights, the fades and the fly, the switches, and the
  // movie played through, then skipped.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "tslook find 1 1 1 1 1",
                       "tslook motdef 1 0 1",
                       "tslook talk took 20 ex 0 204",
                       "tslook posed frame 119 pc 101 facing 1 npc 101 facing 32768",
                       "tslook head frame 133 3640 -8192",
                       "tslook turned frame 152 pc 101 facing 1 npc 101 facing 49152",
                       "tslook turned2 frame 160 pc 101 facing 1 npc 101 facing 32768",
                       "tslook every frame 201 pc 101 facing 1 npc 101 facing 0",
                       "tslook motions 1 101 height 1 -18.5 1 -25.1",
                       "tslook row frame 203",
                       "tslook alpha 1.00 1.00 anim 1 scale 0.0",
                       "tslook switches 80007 0",
                       "scp movie volume 82",  // 127 x the music's master volume, cut down
                       "scp movie movie/scene022_01.thp started",
                       "scp movie movie/scene022_01.thp ended: 0",
                       "tslook movie 0 frame 270",
                       "scp movie volume 82",
                       "scp movie movie/scene022_01.thp started",
                       "scp movie skipped at frame 6",
                       "scp movie movie/scene022_01.thp ended: 1",
                       "tslook movie 1 frame 290",
                       "tslook done visible 1",
                   }));
  EXPECT_TRUE(gh_test::expect_run_shots(dir.string(), {{119, 0xc3c46c5f4c70c0f0ull}, {133, 0x555fcc63a2bdfdcdull}, {203, 0x4369411693f969c6ull}, {242, 0x2ac951b5a13007c3ull}}))
      << "gamehost ran without graphics";
  fs::remove_all(dir);
}
}  // namespace
