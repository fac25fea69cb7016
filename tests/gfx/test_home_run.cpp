// gamehost on the build's disc with a scripted classic controller: HOME
// opens the menu over the frame the game was showing (the saved screen,
// dimmed), the d-pad moves the cursor onto the reset button, and the
// labels are drawn in font slot 3.
#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(DefaultRun, HomeOpensTheMenuOverTheSavedFrameWithItsLabels) {
  fs::path dir = gh_test::temp_dir("home_run");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 132,
                                             "# HOME on the classic controller, then the d-pad right onto reset\n"
                                             "120      wpad0  HOME  ext=classic\n"
                                             "121-128  wpad0  -     classic=RIGHT\n",
                                             // (121: the frame the menu saves, drawn)
                                             {119, 121, 132}));
  int opened = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    opened += l == "home open channel 0";
    EXPECT_EQ(l.rfind("gx:", 0), std::string::npos) << l;  // every texture drawn is in game memory
  }
  EXPECT_EQ(opened, 1);
  gh_test::Shot game, menu;
  if (!gh_test::read_shot((dir / "frame119.png").string(), game) ||
      !gh_test::read_shot((dir / "frame132.png").string(), menu))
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
    auto [lo, hi] = gh_test::bright_span(menu, l.cx - 80, l.cx + 80, l.y0, l.y0 + 26);
    ASSERT_LT(lo, hi) << l.cx << "," << l.y0;
    EXPECT_NEAR(double(lo + hi) / 2, double(l.cx), 6.0) << l.cx << "," << l.y0;
  }
  std::set<u32> greys;
  for (u32 y = 190; y < 216; ++y)
    for (u32 x = 130; x < 290; ++x) greys.insert(menu.at(x, y)[1]);
  EXPECT_GT(greys.size(), 16u);
  gh_test::expect_shot_hash(menu, 0x07257ec946cc2955ull, "open home menu");
  fs::remove_all(dir);
}
