// The books' registration scene (tsbooks), loaded by the real loader and
// answered by scripted input: the transcript written by hand, the
// registrations and the artistic points from the trace.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// A classic controller on remote 0, A on every 12th frame from 40 to `to`.
std::string a_every_12(int to) {
  std::string s = "1 wpad0 - ext=classic\n";
  for (int f = 40; f <= to; f += 12) s += std::to_string(f) + " wpad0 - classic=A\n";
  return s;
}
}  // namespace

// Word 1 twice registers it once; work 1 with characters 1 and 3 gives each
// a point and a 999106 in slot order, again nothing, and character 2 joining
// later gains alone. Work 1's message stays on screen until its key, before
// the first 999106.
TEST(SceneRun, BooksRegistrationsFromMessages) {
  const fs::path dir = gh_test::temp_dir("books_reg");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsbooks", {}, {}, a_every_12(720), 720,
                                     "--screenshot 215 --screenshot-dir " + dir.string()}),
            0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "books_reg"));
  const std::vector<std::string> want = {
      "books artistic 0 0 0", "word register 1",      "catalogue register 1", "catalogue artistic 1",
      "catalogue artistic 3", "catalogue artistic 2", "books artistic 1 1 1"};
  std::vector<std::string> got;
  for (const auto& l : gh_test::read_lines(dir / "trace.txt")) {
    if (l.rfind("books artistic", 0) == 0 || l.rfind("word register", 0) == 0 || l.rfind("catalogue ", 0) == 0)
      got.push_back(l);
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  }
  EXPECT_EQ(got, want);
  // 215: work 1's message, "ゆうやけの　えが　かざってある。", printed whole
  // in the window with the key cursor below it (the first 999106 starts at
  // 221, once A is pressed).
  if (!gh_test::expect_run_shots(dir.string(), {{215, 0x063dc99622f12901ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
