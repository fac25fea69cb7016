// gamehost on the build's disc with a scripted classic controller: HOME
// opens the menu over the frame the game was showing (the saved screen,
// dimmed), the d-pad moves the cursor onto the reset button, and the
// labels are drawn in font slot 3.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {
bool bright(const u8* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// Leftmost and rightmost columns of bright (label) pixels in the box.
std::pair<u32, u32> bright_span(const gh_test::Shot& s, u32 x0, u32 x1, u32 y0, u32 y1) {
  u32 lo = s.w, hi = 0;
  for (u32 y = y0; y < y1; ++y)
    for (u32 x = x0; x < x1; ++x)
      if (bright(s.at(x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}
}  // namespace

TEST(DefaultRun, HomeOpensTheMenuOverTheSavedFrameWithItsLabels) {
  fs::path dir = gh_test::temp_dir("home_run");
  fs::create_directories(dir / "nand");
  std::ofstream(dir / "input.txt") << "# HOME on the classic controller, then the d-pad right onto reset\n"
                                      "100      wpad0  HOME  ext=classic\n"
                                      "101-108  wpad0  -     classic=RIGHT\n";
  const std::string cmd = std::string(GH_BINARY_DIR "/src/gamehost --disc " GH_DISC_DIR " --nand ") +
                          (dir / "nand").string() + " --headless --unpaced --frames 112 --input " +
                          (dir / "input.txt").string() + " --screenshot 99 --screenshot 112 --screenshot-dir " +
                          dir.string() + " --trace " + (dir / "trace.txt").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int opened = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    opened += l == "home open channel 0";
    EXPECT_EQ(l.rfind("gx:", 0), std::string::npos) << l;  // every texture drawn is in game memory
  }
  EXPECT_EQ(opened, 1);
  gh_test::Shot game, menu;
  if (!gh_test::read_shot((dir / "frame99.png").string(), game) ||
      !gh_test::read_shot((dir / "frame112.png").string(), menu))
    GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_EQ(menu.w, 640u);
  ASSERT_EQ(menu.h, 480u);
  // Between the buttons, the game's frame at half brightness (black at
  // alpha 128 over it): the warning screen's red title bar and its backdrop.
  for (auto [x, y] : {std::pair{320u, 88u}, {30u, 450u}, {600u, 300u}})
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(menu.at(x, y)[c], game.at(x, y)[c] * 127 / 255, 2) << x << "," << y << " channel " << c;
  // The reset button highlighted (yellow), the system-menu button not.
  const u8* reset = menu.at(432, 170);
  const u8* system = menu.at(208, 170);
  EXPECT_GT(reset[0], 200);
  EXPECT_GT(reset[1], 150);
  EXPECT_LT(reset[2], 120);
  EXPECT_LT(system[0], system[2]);
  // Each label centred on its button, drawn as glyphs: many levels of grey
  // at their anti-aliased edges.
  struct Label { u32 cx, y0; };
  for (const Label& l : {Label{208, 190}, Label{432, 190}, Label{208, 332}, Label{432, 332}, Label{320, 15}}) {
    auto [lo, hi] = bright_span(menu, l.cx - 80, l.cx + 80, l.y0, l.y0 + 26);
    ASSERT_LT(lo, hi) << l.cx << "," << l.y0;
    EXPECT_NEAR(double(lo + hi) / 2, double(l.cx), 6.0) << l.cx << "," << l.y0;
  }
  std::set<u32> greys;
  for (u32 y = 190; y < 216; ++y)
    for (u32 x = 130; x < 290; ++x) greys.insert(menu.at(x, y)[1]);
  EXPECT_GT(greys.size(), 16u);
  gh_test::expect_shot_hash(menu, 0x25695ce474fde2a4ull, "open home menu");
  fs::remove_all(dir);
}
