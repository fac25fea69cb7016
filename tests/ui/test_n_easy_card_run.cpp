// The start-up warning card's two pictures as easy sprites in a gamehost
// run on the build's disc: at the swap picture a eases out by an eighth of
// what is left each frame while b eases in over it.
#include <gtest/gtest.h>
#include <filesystem>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(EasyCardRun, PicturesCrossFadeAtTheSwap) {
  fs::path dir = gh_test::temp_dir("easy_card_run");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 242, "1-242 pad0 -\n", {238, 242}));
  // 238: a whole, b not yet in; 242: b over a fading a.
  if (!gh_test::expect_run_shots(dir.string(), {{238, 0xdd7d423dff819f9aull}, {242, 0x47b92630f466b653ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  fs::remove_all(dir);
}
