// The developer menu in gamehost runs on the build's disc, driven by
// scripted input on the first GameCube pad: the menu opens with Z (key G),
// Capture saves the shown frame under the host folder, and a data error
// puts the message screen over the game until X clears it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/disc_writer.h"

namespace fs = std::filesystem;

namespace {
// The warning screen is skipped at frame 120; the sample field is up by 320.
constexpr const char* kSkipWarning = "120 pad0 A\n";

bool has_line(const fs::path& trace, const std::string& needle) {
  for (const std::string& l : gh_test::read_lines(trace))
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

// The BMP's pixel (x, y from the top) as R, G, B.
const u8* bmp_pixel(const std::vector<u8>& bmp, u32 x, u32 y) {
  return &bmp[54 + (size_t(CAPTURE_H - 1 - y) * CAPTURE_W + x) * 3];
}

// The share (per mille) of pixels off by more than 2 in a channel between
// the BMP and a screenshot, over the pixel pairs of one colour (4:2:2 keeps
// one chroma sample for each pair, so a pair of two colours cannot come
// back exactly).
int off_per_mille(const std::vector<u8>& bmp, const gh_test::Shot& s) {
  u64 off = 0, seen = 0;
  for (u32 y = 0; y < CAPTURE_H; ++y)
    for (u32 x = 0; x < CAPTURE_W; x += 2) {
      if (std::memcmp(s.at(x, y), s.at(x + 1, y), 3) != 0) continue;
      for (u32 k = x; k < x + 2; ++k) {
        const u8* b = bmp_pixel(bmp, k, y);
        const u8* p = s.at(k, y);
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(b[2 - c]) - int(p[c])));
        off += d > 2;
        ++seen;
      }
    }
  return seen ? int(off * 1000 / seen) : 1000;
}
}  // namespace

// Z opens the menu, up wraps the cursor to " Capture", A starts it: the
// task saves "out000.bmp" four frames later, holding the frame then shown.
TEST(DebugMenuRun, CaptureFromTheMenuWritesTheShownFrameUnderTheHostFolder) {
  const fs::path dir = gh_test::temp_dir("debug_capture");
  fs::create_directories(dir / "host");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 340, std::string(kSkipWarning) + "320 pad0 Z\n324 pad0 UP\n328 pad0 A\n",
                                             {326, 330, 331, 332, 333}, "--host " + (dir / "host").string()));
  const std::vector<u8> bmp = read_whole_file(dir / "host" / "out000.bmp");
  ASSERT_EQ(bmp.size(), CAPTURE_BMP_SIZE);
  EXPECT_FALSE(fs::exists(dir / "host" / "out001.bmp"));
  EXPECT_TRUE(has_line(dir / "trace.txt", "capture: saved 921654"));
  gh_test::Shot menu;
  if (!gh_test::read_shot((dir / "frame326.png").string(), menu)) GTEST_SKIP() << "gamehost ran without graphics";
  // The capture closed the menu: one of the frames around the save is the
  // one it read back, within 2 per channel but for a few pixels.
  int best = 255;
  for (int f : {330, 331, 332, 333}) {
    gh_test::Shot s;
    ASSERT_TRUE(gh_test::read_shot((dir / ("frame" + std::to_string(f) + ".png")).string(), s));
    best = std::min(best, off_per_mille(bmp, s));
  }
  // The leader close before the camera, on a lit floor of saturated yellow
  // and white that the 4:2:2 round trip clips: about 6 per mille; the
  // frames before and after the saved one are off by 80 and more.
  EXPECT_LE(best, 8);
  EXPECT_GT(off_per_mille(bmp, menu), 10);  // not the frame with the menu
  gh_test::expect_shot_hash(menu, 0xab57f4b3beab1149ull, "developer main menu on Capture");
  fs::remove_all(dir);
}

// A damaged pack on a copy of the disc: its development line waits, the
// screen shows it over the field, X on the first pad clears it.
TEST(DebugMenuRun, DataErrorShowsTheMessageScreenUntilXClearsIt) {
  const fs::path dir = gh_test::temp_dir("debug_message");
  const fs::path disc = dir / "disc";
  fs::copy(GH_DISC_DIR, disc, fs::copy_options::recursive);
  {
    std::vector<u8> pack = read_whole_file(disc / "system/coating.bin");
    ASSERT_GE(pack.size(), 16u);
    std::fill(pack.begin(), pack.begin() + 16, 0xFF);
    disc_write_file(disc, "system/coating.bin", pack);
  }
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 440, std::string(kSkipWarning) + "420 pad0 X\n", {400, 440},
                                             "--disc " + disc.string()));
  EXPECT_TRUE(has_line(dir / "trace.txt", "dev: effect pack system/coating.bin: damaged directory"));
  gh_test::Shot shown, cleared;
  if (!gh_test::read_shot((dir / "frame400.png").string(), shown)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_TRUE(gh_test::read_shot((dir / "frame440.png").string(), cleared));
  // The title in yellow (0xFFFF20 at alpha 0x80) at (6, 20)..(6 + 13 x 17, 46).
  auto yellow = [](const gh_test::Shot& s) {
    int n = 0;
    for (u32 y = 20; y < 46; ++y)
      for (u32 x = 6; x < 230; ++x) n += s.at(x, y)[0] > 120 && s.at(x, y)[1] > 120 && s.at(x, y)[2] < 90;
    return n;
  };
  EXPECT_GT(yellow(shown), 40);
  EXPECT_EQ(yellow(cleared), 0);
  gh_test::expect_shot_hash(shown, 0xb3bd8b972ee8690eull, "developer message screen");
  fs::remove_all(dir);
}

namespace {
// Z opens the menu at 320, up four times wraps the cursor to
// " ProgramerDebug", A enters its scene list; then `downs` times down and A.
std::string programer_scene(int downs) {
  std::string s = std::string(kSkipWarning) + "320 pad0 Z\n324 pad0 UP\n328 pad0 UP\n332 pad0 UP\n336 pad0 UP\n340 pad0 A\n";
  int f = 350;
  for (int i = 0; i < downs; ++i, f += 4) s += std::to_string(f) + " pad0 DOWN\n";
  return s + std::to_string(f + 4) + " pad0 A\n";
}
}  // namespace

// " movie_test" has its own module on the disc: it plays the full-screen
// movie to its end and goes back to the map viewer on the field.
TEST(DebugMenuRun, MovieTestPlaysTheDiscMovieThenReturnsToTheField) {
  const fs::path dir = gh_test::temp_dir("debug_movie");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 720, programer_scene(4), {}));
  const auto lines = gh_test::read_lines(dir / "trace.txt");
  const std::vector<std::string> road = {"scene request movie_test mode 3", "scene read movie_test: dll/movie_test.dll",
                                         "movie open movie/scene022_01.thp 640x480", "movie frame 29 ",
                                         "scene request scene268 mode 3", "map installed map/test/t01/t01"};
  auto from = lines.begin();
  for (const auto& step : road) {
    from = std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(step, 0) == 0; });
    ASSERT_NE(from, lines.end()) << "missing, or out of order: " << step;
  }
  for (const auto& l : lines) EXPECT_EQ(l.find("has no module"), std::string::npos) << l;
  fs::remove_all(dir);
}

// A scene without a module or a field of its own (" logo") runs the map
// viewer on the fallback map; the development line that says so names the
// source file from the source root, whatever the build folder.
TEST(DebugMenuRun, FallbackSceneNamesItsSourceFromTheSourceRoot) {
  const fs::path dir = gh_test::temp_dir("debug_logo");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 520, programer_scene(0), {}));
  EXPECT_TRUE(has_line(dir / "trace.txt", "scene logo has no module"));
  bool named = false;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.find("scp_chara.cpp") == std::string::npos) continue;
    EXPECT_EQ(l, "dev: src/script/scp_chara.cpp 472");
    named = true;
  }
  EXPECT_TRUE(named);
  fs::remove_all(dir);
}
