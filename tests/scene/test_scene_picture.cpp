// The picture select in a scene module (tspicture): row 4 declined three
// times shows its two messages and offers the first photo again, which is
// taken; row 1's second photo is taken and its third never shown. The
// transcript is tests/scene/picture_select.expected.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// A classic controller: A to acknowledge and decide, UP (from yes to no)
// 10 frames before the A of each refusal.
constexpr const char* kPictureInput =
    "120 wpad0 - ext=classic classic=A\n"
    "145 wpad0 - classic=A\n"
    "170 wpad0 - classic=UP\n180 wpad0 - classic=A\n195 wpad0 - classic=A\n"
    "220 wpad0 - classic=UP\n230 wpad0 - classic=A\n245 wpad0 - classic=A\n"
    "270 wpad0 - classic=UP\n280 wpad0 - classic=A\n"
    "295 wpad0 - classic=A\n320 wpad0 - classic=A\n345 wpad0 - classic=A\n370 wpad0 - classic=A\n"
    "395 wpad0 - classic=UP\n405 wpad0 - classic=A\n"
    "420 wpad0 - classic=A\n445 wpad0 - classic=A\n470 wpad0 - classic=A\n495 wpad0 - classic=A\n"
    "520 wpad0 - classic=A\n";

TEST(SceneRun, PictureSelectOffersAgainUntilAPhotoIsTaken) {
  const fs::path dir = gh_test::temp_dir("picture_select");
  const std::string shots = "--screenshot 175 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tspicture", {}, {}, kPictureInput, 580, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "picture_select"));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // Four pictures for row 4 (three, then the first again), two for row 1;
  // each taken off before the next; member 1 records photo 5 (row 1) and
  // member 2 photo 1 (row 4).
  int shown = 0;
  for (const auto& l : lines) shown += l.rfind("picture set ", 0) == 0;
  EXPECT_EQ(shown, 6);
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt",
                                      {"picture set 1", "picture off 1", "picture set 4", "picture off 4",
                                       "picture set 6", "picture off 6", "tspicture photos 5 1", "ruv photo 0 5"}));
  // The first photo of row 4 ("photo_zk01") over the sample field, its
  // question in the window below and the yes/no box at the right.
  if (!gh_test::expect_run_shots(dir.string(), {{175, 0xccfca7f661fa1d74ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
