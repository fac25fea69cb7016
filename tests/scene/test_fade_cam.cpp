// The fade, camera and picture scene "tsfc" (tests/support/scenes/
// fade_cam_test.cpp) run through the loader with scripted input: its
// transcript is the hand-written one, its steps come in order in the trace,
// and its pictures are the pinned ones.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, FadesCamerasAndPicturesOfTheTestScene) {
  const fs::path dir = gh_test::temp_dir("fade_cam");
  std::string shots = "--screenshot-dir " + dir.string();
  for (int f : {117, 157, 189, 219, 249, 268, 287, 441}) shots += " --screenshot " + std::to_string(f);
  const gh_test::SceneRun run{"tsfc", {}, {}, "427 wpad0 A\n", 477, shots};
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tsfc"));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  // Each step: a line that starts with the text, found after the previous one.
  const std::vector<std::string> road = {
      "stage sound set 3 2 -1 4",      // read_main
      "scene ambient groups 2 -1",     // the scene change loads the new group
      "se play 4",                     // and starts the ambient sound
      "stage sound push 3 2 -1 4",
      "stage se stop ",
      "tsfc ambient stopped 0",
      "fade 8 20 0", "tsfc black out frame 107",
      "fade 4 20 0", "tsfc black in frame 127",  // polled to the end: 20 frames
      "fade 9 20 1", "fade 5 20 1",
      "day passed 1 tick 0 bank 20100 0",
      "time set 4 tick 27000 bank 20400 0",
      "event camera track set 3 60.0", "tsfc track set frame 188",
      "event camera track ended", "tsfc track ended frame 248",
      "event camera turn ", "tsfc turned frame 265",  // 16 frames and the return
      "event camera end",
      "picture set 1", "picture set 2",
      "picture off 1", "tsfc first off frame 426",
      "picture off 2", "tsfc second off frame 441",
      "se play 1", "delayed se played 1 ",
      "picture freed 1", "picture freed 2",
      "tsfc done frame 472",
  };
  auto from = lines.begin();
  for (const auto& step : road) {
    from = std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(step, 0) == 0; });
    ASSERT_NE(from, lines.end()) << "missing, or out of order: " << step;
    ++from;
  }
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Black and white fades half-way over the field; the track's first,
  // middle and last views; the two pictures on the first frame of their
  // fade-in (nothing yet) and the twentieth; the first 15 frames after its
  // removal, half gone.
  if (!gh_test::expect_run_shots(dir.string(), {{117, 0x5f8ba0e8a81d0d52ull},
                                                 {157, 0xbae8cd9b011c9999ull},
                                                 {189, 0x90a490a0f46d8744ull},
                                                 {219, 0x89a2a3eef92b16bcull},
                                                 {249, 0x7351eb4512c67c01ull},
                                                 {268, 0xb91d136886e97257ull},
                                                 {287, 0x585ba78630144b12ull},
                                                 {441, 0x554f224471d55a0bull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  fs::remove_all(dir);
}
}  // namespace
