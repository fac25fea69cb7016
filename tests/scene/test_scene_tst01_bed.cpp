// The sample scene's bed (tests/support/scenes/tst01_bed.cpp): walked to
// and talked to, it offers the night; yes passes it (the fade, the first
// night's calendar, the day) and the player gets up.
#include <gtest/gtest.h>
#include <filesystem>
#include "tests/support/scene_run.h"

namespace fs = std::filesystem;

namespace {
// The transcript is UTF-8; narrow literals here are Shift-JIS.
std::string u(const char8_t* s) { return reinterpret_cast<const char*>(s); }
}  // namespace

TEST(SceneRun, Tst01BedPassesTheNight) {
  const fs::path dir = gh_test::temp_dir("tst01_bed");
  const std::string input = gh_test::scene_input("bed_tst01.txt");
  ASSERT_FALSE(input.empty());
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, input, 502, ""}), 0);  // 10 after the talk ends
  EXPECT_TRUE(gh_test::lines_in_order(
      dir / "transcript.txt",
      {u(u8"talk begin \"試験のベッド\" uid 200"), u(u8"message 770028 \"ベッドで　やすみますか？\""), "answer yes",
       u(u8"message 770029 \"おやすみなさい。\""), u(u8"talk end \"試験のベッド\" uid 200")}));
  // The first night: day 4 set, then the day passes; the player rises.
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", {"msg start 770029 flg 0",
                                                           "time set 4 tick 0 bank 68290 0",
                                                           "day passed 5 tick 0 bank 68390 0", "bed motion 105",
                                                           "bed motion 101"}));
  fs::remove_all(dir);
}
