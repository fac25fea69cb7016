// The sample scene's field menu under scripted input: into the licence page
// (up wrapping to the last licence, up to an odd offset, cancel) and into
// the job page (down, up, up wrapping to the last job, cancel). The trace
// shows each page's start and hand-back with the sounds in order; the
// transcript shows the pages change nothing; the pictures of the licence
// page at an odd offset and of the job page on a job with a bonus and on
// one without are pinned.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// Y opens the menu on "基本能力"; right to "仕事と道具", down to "ライセンス",
// decided. Up wraps to the tenth licence (row 7, offset 2), seven ups reach
// row 0 and one more scrolls to offset 1; B back. Down to "仕事リスト",
// decided; down, up, up wraps to the fourteenth job; B back and B closes.
const char kLicenceJobsInput[] =
    "120 pad0 Y\n145 pad0 RIGHT\n155 pad0 DOWN\n165 pad0 A\n195 pad0 UP\n201 pad0 UP\n207 pad0 UP\n213 pad0 UP\n"
    "219 pad0 UP\n225 pad0 UP\n231 pad0 UP\n237 pad0 UP\n243 pad0 UP\n265 pad0 B\n290 pad0 DOWN\n300 pad0 A\n"
    "336 pad0 DOWN\n360 pad0 UP\n366 pad0 UP\n380 pad0 B\n410 pad0 B\n";

TEST(MenuLicenceJobsScene, PagesOpenScrollAndHandBack) {
  const fs::path dir = gh_test::temp_dir("menu_licence_jobs");
  const std::string shots = "--screenshot 255 --screenshot 330 --screenshot 350 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kLicenceJobsInput, 450, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "menu_licence_jobs"));
  std::vector<std::string> want = {"menu start 0 0", "se play 85", "se play 80", "se play 80", "se play 78",
                                   "menu page 11 start"};
  for (int i = 0; i < 9; ++i) want.push_back("se play 80");  // the wrap, seven ups, the scroll
  for (const char* l : {"se play 79", "menu page back 0", "se play 80", "se play 78", "menu page 12 start",
                        "se play 80", "se play 80", "se play 80", "se play 79", "menu page back 0", "se play 86",
                        "menu ret 1"})
    want.push_back(l);
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  // Only the menu's own lines, in order, with nothing between them.
  std::vector<std::string> got;
  for (const auto& l : trace)
    if (l.rfind("se play", 0) == 0 || l.rfind("menu page", 0) == 0 || l.rfind("menu start", 0) == 0 ||
        l.rfind("menu ret", 0) == 0)
      got.push_back(l);
  auto from = std::find(got.begin(), got.end(), "menu start 0 0");
  ASSERT_NE(from, got.end());
  // "menu page start" lines of the menu task are not asked for.
  std::vector<std::string> menu_only;
  for (auto it = from; it != got.end() && menu_only.size() < want.size(); ++it)
    if (it->rfind("menu page start", 0) != 0) menu_only.push_back(*it);
  EXPECT_EQ(menu_only, want);
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The licence page at offset 1 (stripes shifted, "２／１０"), the job page
  // on the newest job (its bonus shown) and on the next (none).
  if (!gh_test::expect_run_shots(dir.string(), {{255, 0x2079528e5371e33ull}, {330, 0xc28280422861d17ull}, {350, 0xee04afcc39799268ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace

namespace {
// The menu scene's field menu, whose state holds no licence and no job:
// right, down, decided to the licence page, where down does nothing; B
// back, down, decided to the job page, where up does nothing; B back.
const char kEmptyInput[] =
    "112 pad0 RIGHT\n120 pad0 DOWN\n128 pad0 A\n160 pad0 DOWN\n170 pad0 B\n200 pad0 DOWN\n210 pad0 A\n242 pad0 UP\n"
    "250 pad0 B\n";

TEST(MenuLicenceJobsScene, EmptyPagesOnlyCancelActs) {
  const fs::path dir = gh_test::temp_dir("menu_licence_jobs_empty");
  const std::string shots = "--screenshot 158 --screenshot 240 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsmenu", {}, {}, kEmptyInput, 270, shots}), 0);
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  // Between each page's start and its cancel no sound: the presses do nothing.
  for (const char* page : {"menu page 11 start", "menu page 12 start"}) {
    auto from = std::find(trace.begin(), trace.end(), page);
    ASSERT_NE(from, trace.end()) << page;
    auto to = std::find(from, trace.end(), "menu page back 0");
    ASSERT_NE(to, trace.end()) << page;
    std::vector<std::string> sounds;
    for (auto it = from; it != to; ++it)
      if (it->rfind("se play", 0) == 0) sounds.push_back(*it);
    EXPECT_EQ(sounds, std::vector<std::string>{"se play 79"}) << page;
  }
  // The licence page and the job page with nothing listed: "０／０", no
  // cursor, empty description and details.
  if (!gh_test::expect_run_shots(dir.string(), {{158, 0x6ea4234cc75fa1d3ull}, {240, 0x36f4112444f697faull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
