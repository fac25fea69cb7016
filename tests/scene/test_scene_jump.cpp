// The jump test scene tsjump with scripted input: the developer chapter jump
// to chapter 28 chosen from the developer menu through the chapter menu's
// pages, the menu opened again on the page shown last and cancelled, then
// a talk whose script jumps to tst02. The transcript is
// tests/scene/jump.expected.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// Trace text is UTF-8; this unit's plain literals are not.

TEST(SceneRun, TsjumpChapterJumpCancelAndScriptedJump) {
  const fs::path dir = gh_test::temp_dir("jump");
  const std::string input = gh_test::scene_input("jump.txt");
  ASSERT_FALSE(input.empty());
  const std::string shots = "--screenshot 490 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsjump", {}, {}, input, 700, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "jump"));
  // The chapter is printed when the menu starts and after a jump, as trace
  // lines: no development line (the developer's message screen stays shut).
  const std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  std::vector<std::string> said;
  for (const std::string& l : lines) {
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    if (l.rfind("chapter=", 0) == 0) said.push_back(l);
  }
  const std::vector<std::string> want = {utf8(u8"chapter=1 2_a 旅立ち"), utf8(u8"chapter=28 7_g zidの死"),
                                         utf8(u8"chapter=28 7_g zidの死")};
  EXPECT_EQ(said, want);
  // Frame 490: the menu opened again on the page of chapters 28..24, the
  // arrow on "next page", over the field.
  if (!gh_test::expect_run_shots(dir.string(), {{490, 0x541112659697f0c0ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
