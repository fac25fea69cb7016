// The first-start settings dialog started by a scene module (tsfirst)
// through the export list: a second start refused while it runs, the
// volumes changed and kept by cancel (-1), and a new start after the end
// that reads 0 until decide gives 1. The transcript is
// tests/scene/first_start.expected.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// A classic controller: music right, down to the effects row, effects left,
// cancel; in the second dialog decide. X on the first pad clears the
// developer's message list before the second dialog's picture.
constexpr const char* kFirstStartInput =
    "220 wpad0 - ext=classic classic=RIGHT\n"
    "230 wpad0 - classic=DOWN\n"
    "240 wpad0 - classic=LEFT\n"
    "250 wpad0 - classic=B\n"
    "280 pad0 X\n"
    "350 wpad0 - classic=A\n";

TEST(SceneRun, FirstStartDialogThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("first_start");
  const std::string shots = "--screenshot 235 --screenshot 320 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsfirst", {}, {}, kFirstStartInput, 420, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "first_start"));
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"first start setting start", "tsfirst start 1 stat 0",
       "tsfirst second start refused", "first start setting 0 = 6", "first start setting 1 = 4",
       "first start setting result -1", "tsfirst result -1", "first start setting start", "tsfirst start 2 stat 0",
       "first start setting result 1", "tsfirst result 1"}));
  // The dialog over the field with the music slider at 6 of 10 and the
  // arrow on the effects row (still 5), the refused second start's
  // development line above it. 320: the second dialog alone (the list
  // cleared), the kept volumes 6 and 4 and the arrow on the music row.
  if (!gh_test::expect_run_shots(dir.string(), {{235, 0xc5e9bda0bbfaedfdull}, {320, 0x9a95839e03f1167full}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
