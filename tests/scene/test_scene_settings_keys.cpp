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
    "120 pad0 Y\n150 pad0 LEFT\n170 pad0 LEFT\n190 pad0 DOWN\n205 pad0 A\n"
    "260 pad0 LEFT\n270 pad0 DOWN\n276 pad0 DOWN\n282 pad0 DOWN\n288 pad0 DOWN\n294 pad0 DOWN\n300 pad0 DOWN\n"
    "320 pad0 LEFT\n410 pad0 B\n450 pad0 UP\n460 pad0 A\n"
    "520 pad0 A\n550 pad0 A\n580 pad0 A\n610 pad0 A\n640 pad0 A\n680 pad0 B\n720 pad0 B\n760 pad0 B\n";

TEST(SceneRun, SettingsAndKeyPagesFromTheFieldMenu) {
  const fs::path dir = gh_test::temp_dir("settings_keys");
  const std::string shots = "--screenshot 335 --screenshot 350 --screenshot 540 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tskeys", {}, {}, kSettingsKeysInput, 820, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "settings_keys"));
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "trace.txt",
      {"menu page 44 start", "menu settings option 0 = 4", "bgm master 0.53", "menu settings option 6 = 2",
       "disc read menu/ruv/ruv_wall03.dat", "menu settings wallpaper 3 loaded", "menu page back 0",
       "menu page 41 start", "msg start 720033 flg 0", "msg start 720034 flg 0",
       "menu page 41 exchange key 12 item 1 price 1: keys 4 bag 1", "menu ret 1"}));
  // 335: page 44 with wallpaper 3's preview fading in over wallpaper 1
  // (read at 332, alpha rising by a third of what is left each frame until
  // 250 at 343), the sky between blue and green. 350: page 44, the music
  // slider at 4, the arrow on the wallpaper row at "３" (1 to 3 unlocked, 4
  // to 10 dim), wallpaper 3 worn as the menu's background. 540: page 41 in item choice on たいようのかぎ (5),
  // its three offers 薬草 1, 石 99 and 壁紙４ 100, the arrow on 薬草, the new
  // wallpaper behind.
  if (!gh_test::expect_run_shots(dir.string(), {{335, 0xfc3b544703b3f817ull}, {350, 0x346644ad9970d30eull}, {540, 0x1a206ba7b8704c71ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
