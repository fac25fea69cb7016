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
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 222, "1-222 pad0 -\n", {218, 222}));
  // 218: b coming in over a, still mostly shown; 222: b over a fading a.
  if (!gh_test::expect_run_shots(dir.string(), {{218, 0x7a17799bb7aaf8caull}, {222, 0x023c1eb433fa8217ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  fs::remove_all(dir);
}
