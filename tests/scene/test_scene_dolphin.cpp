// The dolphin ride in a scene module (tsdolphin, entered through link 199 by
// its set-up scene tsst7 with three in the party): the arrival picks row 0
// of scene046's table, a time-driven swim of 74 frames whose event ends 75
// frames after it began; the riders on the dolphin mid-swim in a pinned
// picture. The transcript is tests/scene/dolphin_arrival.expected; the
// leaving swim through exit 199 is dolphin_leaving.expected.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, DolphinArrivalSwimsRowZeroOverSeventyFourFrames) {
  const fs::path dir = gh_test::temp_dir("dolphin_arrival");
  const std::string shots = "--screenshot 170 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsst7", {}, {}, "", 280, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "dolphin_arrival"));
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // The ride's sound when the party is seated, then the swim.
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {"se play 249", "tsdolphin row 0", "tsdolphin swim done"}));
  const int begun = gh_test::frame_of(dir / "trace.txt", "tsdolphin row 0"), done = gh_test::frame_of(dir / "trace.txt", "tsdolphin swim done");
  ASSERT_GT(begun, 0);
  EXPECT_EQ(done - begun, 75);  // frames 0..74 placed, then the end
  // Mid-swim, seen from behind the dolphin: the three riders standing on
  // its nodes above it, against the background beyond the field.
  if (!gh_test::expect_run_shots(dir.string(), {{170, 0xc97c441db6365ea2ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace

namespace {
// The leaving swim (tsdolphin entered on foot by its set-up scene tsst13):
// the leader walks into the event exit 199, which the scene keeps closed;
// the ride event seats the party, takes row 1 of scene046's table, fades
// out at the swim's frame 30 and jumps to "scene092" through link 199 once
// the speed-driven swim has passed its last key.
TEST(SceneRun, DolphinLeavingThroughExit199SwimsRowOneIntoScene092) {
  const fs::path dir = gh_test::temp_dir("dolphin_leaving");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsst13", {}, {}, "150-165 pad0 - stick=-127,0\n", 300, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "dolphin_leaving"));
  // The disc has scene092's field, not its module.
  gh_test::expect_dev_lines(dir / "trace.txt", {"scene scp_src/scene092 has no module, reading the fallback"});
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {"se play 249", "tsdolphin row 1", "fade 10 30 0",
                                                          "tsdolphin swim done",
                                                          "scene request scp_src/scene092 mode 3"}));
  const int begun = gh_test::frame_of(dir / "trace.txt", "tsdolphin row 1");
  ASSERT_GT(begun, 0);
  EXPECT_EQ(gh_test::frame_of(dir / "trace.txt", "fade 10 30 0") - begun, 30);
  EXPECT_GT(gh_test::frame_of(dir / "trace.txt", "tsdolphin swim done") - begun, 30);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace

namespace {
// The skip row of scene070 (tsskip): from link 131 the decide button jumps
// to scene008 link 1, from link 1 with flag 764 to scene091 link 131, each
// after a fade-out and 30 frames; without an arrival link it does nothing.
TEST(SceneRun, SkipRowJumpsByItsArrivalLink) {
  struct Run {
    const char* expected;
    const char* scene;
    bool fades;
    std::vector<std::string> dev;  // the disc has the destinations' fields, not their modules
  } runs[] = {{"skip_from008", "tsst8", true, {"scene scp_src/scene008 has no module, reading the fallback"}},
              {"skip_from091", "tsst9", true, {"scene scp_src/scene091 has no module, reading the fallback"}},
              {"skip_nowhere", "tsskip", false, {}}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.expected);
    const fs::path dir = gh_test::temp_dir(r.expected);
    ASSERT_EQ(gh_test::run_scene(dir, {r.scene, {}, {}, "150 wpad0 A\n", 260, ""}), 0);
    EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", r.expected));
    gh_test::expect_dev_lines(dir / "trace.txt", r.dev);
    const int fade = gh_test::frame_of(dir / "trace.txt", "fade 10 30 0");
    if (r.fades)
      EXPECT_EQ(fade, 150);
    else
      EXPECT_EQ(fade, -1);
    if (!HasFailure()) fs::remove_all(dir);
  }
}
}  // namespace
