// The viewer's configuration menu in gamehost runs on the build's disc,
// opened from the developer menu's " Viewer" and driven by scripted input
// on the first GameCube pad: the backdrop colour turned red, the flag print
// and the field-part search in the trace, and Reset All back to "m_null".
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {
// The warning screen is skipped at frame 120; the sample field t01 is up by
// 320. Z opens the developer menu; down seven times reaches " Viewer"; A
// opens the configuration menu on its first row.
constexpr const char* kOpenConfig =
    "120 pad0 A\n"
    "320 pad0 Z\n"
    "324 pad0 DOWN\n328 pad0 DOWN\n332 pad0 DOWN\n336 pad0 DOWN\n340 pad0 DOWN\n344 pad0 DOWN\n348 pad0 DOWN\n"
    "352 pad0 A\n";

std::vector<std::string> reports(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& l : trace)
    if (l.rfind("report: ", 0) == 0) out.push_back(l.substr(8));
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}


}  // namespace

// Down four times to "BackColor    ", A opens the colour menu on "R", left
// wraps red from 0 to 255: the menu shows 255, 0, 0 and sets the backdrop to
// red every frame. The sample field sets its own backdrop colour (FETC)
// every frame as it is drawn, after the menus have run, so behind t01 the
// picture keeps the field's colour.
TEST(ViewerConfigRun, BackdropColourTurnedRed) {
  const fs::path dir = gh_test::temp_dir("viewer_back_color");
  const std::string input = std::string(kOpenConfig) +
                            "360 pad0 DOWN\n364 pad0 DOWN\n368 pad0 DOWN\n372 pad0 DOWN\n"
                            "376 pad0 A\n"
                            "382 pad0 LEFT\n";
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 390, input, {388}));
  if (!gh_test::expect_run_shots(dir.string(), {{388, 0x1fbd4e57fc2fdf1dull}})) GTEST_SKIP() << "gamehost ran without graphics";
  fs::remove_all(dir);
}

// "flag edit    " (row 1), up wraps the editor to "Print      ": the set
// flags go to the trace. B leaves the editor; up twice wraps the
// configuration menu to "RsdSeach        ", which lists the parts near the
// leader and closes the menus. " Viewer" again opens on that row; down wraps
// to "Reset All    ", which changes the scene to "m_null".
TEST(ViewerConfigRun, FlagPrintPartSearchAndResetAll) {
  const fs::path dir = gh_test::temp_dir("viewer_config_trace");
  const std::string input = std::string(kOpenConfig) +
                            "360 pad0 DOWN\n364 pad0 A\n"
                            "370 pad0 UP\n374 pad0 A\n"
                            "378 pad0 B\n"
                            "382 pad0 UP\n386 pad0 UP\n390 pad0 A\n"
                            "400 pad0 A\n"
                            "406 pad0 DOWN\n410 pad0 A\n";
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 440, input, {}));
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  const std::vector<std::string> out = reports(trace);
  // Flags 0 and 1 are set at start-up, 3844 (DebugSpd) too, 3851 while the
  // developer menu is open.
  for (const char* l : {"flag_bit(0)=1", "flag_bit(1)=1", "flag_bit(3844)=1", "flag_bit(3851)=1"})
    EXPECT_TRUE(has(out, l)) << l;
  const auto header = std::find(out.begin(), out.end(), "------------------ RSD SEARCH --------------------");
  ASSERT_NE(header, out.end());
  const std::regex part(R"([^:]+:\d+\(\d+\):\(-?\d+\.\d,-?\d+\.\d,-?\d+\.\d\) )"
                        R"(\(-?\d+\.\d,-?\d+\.\d,-?\d+\.\d\) \(-?\d+\.\d,-?\d+\.\d,-?\d+\.\d\))");
  ASSERT_NE(header + 1, out.end());
  EXPECT_TRUE(std::regex_match(header[1], part)) << header[1];
  EXPECT_TRUE(has(trace, "scene request m_null mode 3"));
  EXPECT_TRUE(has(trace, "scene change m_null begin mode 3"));
  fs::remove_all(dir);
}
