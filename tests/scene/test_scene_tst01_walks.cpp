// The sample scene tst01's walks, with scripted input: the patrol talked to
// on its round walks on afterwards; exit 2 (to a field without a module) is
// refused; exit 3 leads to tst02 and tst02's exit 3 back. The transcript is
// tests/scene/walks_tst01.expected.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

using Lines = std::vector<std::string>;
using It = Lines::const_iterator;

It find_prefix(It from, It to, const std::string& text) {
  return std::find_if(from, to, [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

// Trace text is UTF-8; this unit's plain literals are not.

// The trace line of a transcript line (written as "transcript FRAME LINE").
It find_said(const Lines& lines, const std::string& said) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.rfind("transcript ", 0) == 0 && l.ends_with(" " + said);
  });
}

TEST(SceneRun, Tst01PatrolAndExits) {
  const fs::path dir = gh_test::temp_dir("tst01_walks");
  const std::string input = gh_test::scene_input("walks_tst01.txt");
  ASSERT_FALSE(input.empty());
  // The walkers are the test module's (tst01t, installed as tst01).
  const gh_test::SceneRun run{
      "tst01", {}, {{"dll/scp_src/tst01.dll", gh_test::scene_module_bytes("tst01t")}}, input, 400, ""};
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "walks_tst01"));

  const Lines lines = gh_test::read_lines(dir / "trace.txt");
  const It talk_end = find_said(lines, utf8(u8"talk end \"巡回の人\" uid 123"));
  const It there = find_said(lines, "move scp_src/tst01 -> scp_src/tst02 link 3");
  ASSERT_NE(talk_end, lines.end());
  ASSERT_NE(there, lines.end());
  // After the talk the patrol walks on to the end of its round before the
  // party leaves the scene.
  EXPECT_NE(find_prefix(talk_end, there, "tst01 patrol round done at "), there);
  // Exit 2 refused once, with its two developer lines, between the talk and
  // the move through exit 3; no other developer line, and tst09 is never
  // brought up.
  const Lines dev_want = {utf8(u8"dev: スクリプトが用意されていないマップです"), "dev: tst09"};
  Lines dev;
  It first_dev = lines.end();
  for (It l = lines.begin(); l != lines.end(); ++l)
    if (l->rfind("dev: ", 0) == 0) {
      if (dev.empty()) first_dev = l;
      dev.push_back(*l);
    }
  EXPECT_EQ(dev, dev_want);
  EXPECT_TRUE(first_dev > talk_end && first_dev < there);
  EXPECT_EQ(find_prefix(lines.begin(), lines.end(), "scene change scp_src/tst09"), lines.end());
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
