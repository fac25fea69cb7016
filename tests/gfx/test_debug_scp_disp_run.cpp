// The field overlay (developer switch ScpDisp) in a gamehost run on the
// build's disc: turned on from the developer menu's switch list, it shows
// the sample field t01 with its map-flag row and the leader standing at the
// start point, under the position editor's box.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {
// The warning screen is skipped at frame 120; the sample field is up by 320.
// Z opens the menu; up three times wraps the cursor from " Script" to
// " DebugFlag"; A enters the switch list; down five times reaches
// "  ScpDisp"; A turns it on; B leaves the list, B closes the menu.
constexpr const char* kScpDispOn =
    "120 pad0 A\n"
    "320 pad0 Z\n"
    "324 pad0 UP\n328 pad0 UP\n332 pad0 UP\n"
    "336 pad0 A\n"
    "340 pad0 DOWN\n344 pad0 DOWN\n348 pad0 DOWN\n352 pad0 DOWN\n356 pad0 DOWN\n"
    "360 pad0 A\n"
    "364 pad0 B\n368 pad0 B\n";

// Pixels of rows y0..y1, columns x0..x1 with red and green above 200 and
// blue between 100 and 160: the day line's colour 0xFFFF80.
int day_yellow(const gh_test::Shot& s, u32 x0, u32 x1, u32 y0, u32 y1) {
  int n = 0;
  for (u32 y = y0; y < y1; ++y)
    for (u32 x = x0; x < x1; ++x) {
      const u8* p = s.at(x, y);
      n += p[0] > 200 && p[1] > 200 && p[2] > 100 && p[2] < 160;
    }
  return n;
}
}  // namespace

TEST(DebugMenuScpDisp, FieldOverlayOverTheSampleField) {
  const fs::path dir = gh_test::temp_dir("debug_scp_disp");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 400, kScpDispOn, {318, 400}));
  gh_test::Shot before, shot;
  if (!gh_test::read_shot((dir / "frame400.png").string(), shot)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_TRUE(gh_test::read_shot((dir / "frame318.png").string(), before));
  ASSERT_EQ(shot.w, 640u);
  ASSERT_EQ(shot.h, 480u);
  // Inside the box (from x 14), the text over the box's shade of the sky:
  // its glyphs' pixels are above 150 in every channel, nothing else is.
  // The map-flag row of t01: fld_name "試験の野", four 12-pixel glyphs from
  // x 16 on row 360; its fld_name2 is empty, so row 379 holds no text.
  const auto name = gh_test::bright_span(shot, 14, 320, 360, 374, 150);
  EXPECT_GE(name.first, 16u);
  EXPECT_LE(name.first, 20u);
  EXPECT_GE(name.second, 16u + 3 * 12);
  EXPECT_LT(name.second, 16u + 4 * 12);
  EXPECT_EQ(gh_test::bright_span(shot, 14, 320, 379, 393, 150).second, 0u);
  // The field slot's name "map/test/t01/t01", 16 half-width glyphs from
  // x 18 on row 400, and the POS/ROT line below it from x 18 on row 416:
  // "POS(0.0 0.0 0.0) ROT(0.0)" is longer than the name.
  const auto path = gh_test::bright_span(shot, 14, 605, 400, 414, 150);
  const auto pos = gh_test::bright_span(shot, 14, 605, 416, 430, 150);
  EXPECT_GE(path.first, 18u);
  EXPECT_LE(path.first, 22u);
  EXPECT_GE(path.second, 18u + 15 * 6);
  EXPECT_LT(path.second, 18u + 16 * 6);
  EXPECT_GE(pos.first, 18u);
  EXPECT_LE(pos.first, 22u);
  EXPECT_GT(pos.second, path.second + 30);
  // "  0日目" in 0xFFFF80 at (327, 410); none of it before the switch.
  EXPECT_GT(day_yellow(shot, 327, 400, 410, 426), 40);
  EXPECT_EQ(day_yellow(before, 327, 400, 410, 426), 0);
  // The translucent box darkens the sky to the lower left: inside the box
  // and below it.
  EXPECT_LT(shot.at(60, 436)[2] + 20, shot.at(60, 470)[2]);
  // The switch also opens the runtime's position editor on the leader: its
  // box with "SCRIPT POS" at the top left.
  gh_test::expect_shot_hash(shot, 0x27aa3621b54393bull, "ScpDisp over the sample field");
  fs::remove_all(dir);
}
