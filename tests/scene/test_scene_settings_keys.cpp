// The field menu's settings page (44) and secret key page (41) in a scene
// module (tskeys) under scripted input: the music turned down one step
// (the master volume follows at once), the wallpaper row wrapped left from
// "１" to the highest unlocked, "３", loaded after its wait while the page
// stays open; then key 12's three offers and the first taken for one key.
// The transcript is tests/scene/settings_keys.expected.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Y opens the menu; LEFT twice to "その他", DOWN to "せってい", A opens
// page 44; LEFT turns the music down; six DOWNs to the wallpaper row and
// LEFT; B back to the menu, UP to "ひみつキー", A opens page 41; A on key
// 12, A on its first offer, A answers yes, A acknowledges; B, B, B close.
constexpr const char* kSettingsKeysInput =
    "100 pad0 Y\n130 pad0 LEFT\n150 pad0 LEFT\n170 pad0 DOWN\n185 pad0 A\n"
    "240 pad0 LEFT\n250 pad0 DOWN\n256 pad0 DOWN\n262 pad0 DOWN\n268 pad0 DOWN\n274 pad0 DOWN\n280 pad0 DOWN\n"
    "300 pad0 LEFT\n390 pad0 B\n430 pad0 UP\n440 pad0 A\n"
    "500 pad0 A\n530 pad0 A\n560 pad0 A\n590 pad0 A\n620 pad0 A\n660 pad0 B\n700 pad0 B\n740 pad0 B\n";

TEST(SceneRun, SettingsAndKeyPagesFromTheFieldMenu) {
  const fs::path dir = gh_test::temp_dir("settings_keys");
  const std::string shots = "--screenshot 315 --screenshot 330 --screenshot 520 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tskeys", {}, {}, kSettingsKeysInput, 800, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "settings_keys"));
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"menu page 44 start", "menu settings option 0 = 4", "bgm master 0.53", "menu settings option 6 = 2",
       "disc read menu/ruv/ruv_wall03.dat", "menu settings wallpaper 3 loaded", "menu page back 0",
       "menu page 41 start", "msg start 720033 flg 0", "msg start 720034 flg 0",
       "menu page 41 exchange key 12 item 1 price 1: keys 4 bag 1", "menu ret 1"}));
  // 315: page 44 with wallpaper 3's preview fading in over wallpaper 1
  // (read at 312, alpha rising by a third of what is left each frame until
  // 250 at 323), the sky between blue and green. 330: page 44, the music
  // slider at 4, the arrow on the wallpaper row at "３" (1 to 3 unlocked, 4
  // to 10 dim), wallpaper 3 worn as the menu's background. 520: page 41 in item choice on たいようのかぎ (5),
  // its three offers 薬草 1, 石 99 and 壁紙４ 100, the arrow on 薬草, the new
  // wallpaper behind.
  if (!gh_test::expect_run_shots(dir.string(), {{315, 0xa10d2c87a8d60b8full}, {330, 0xbc2d4a27e68b29b8ull}, {520, 0x99ff49aa356f4d7bull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
