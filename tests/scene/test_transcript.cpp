// Transcripts of scene runs (docs/transcript.md): a run from a chosen first
// scene with scripted input gives the transcript written by hand in
// tests/scene/<name>.expected, the same bytes every time; a name the scene
// check refuses is no first scene.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

using gh_test::slurp;

// The talk, the state changes, the jump on the decide press and the second
// scene's own changes, in order; twice, byte for byte.
TEST(SceneRun, TranscriptOfTheTestScenesIsTheHandWrittenOneEveryRun) {
  const fs::path dir = gh_test::temp_dir("transcript");
  // A classic controller: yes, then up to the first word and decide, then
  // the decide press that jumps.
  const gh_test::SceneRun run{"tstr1", {}, {},
                              "110 wpad0 - ext=classic classic=A\n160 wpad0 - classic=UP\n"
                              "165 wpad0 - classic=A\n190 wpad0 - classic=A\n",
                              280, ""};
  std::string first;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(gh_test::run_scene(dir, run), 0) << slurp(dir / "out.txt");
    EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "tstr"));
    // Transcript lines are the trace's "transcript FRAME " lines.
    std::vector<std::string> from_trace;
    for (const std::string& l : gh_test::read_lines(dir / "trace.txt"))
      if (l.rfind("transcript ", 0) == 0) from_trace.push_back(l.substr(l.find(' ', 11) + 1));
    EXPECT_EQ(from_trace, gh_test::read_lines(dir / "transcript.txt"));
    if (i == 0) first = slurp(dir / "transcript.txt");
  }
  EXPECT_EQ(slurp(dir / "transcript.txt"), first);
  fs::remove_all(dir);
}

// A name the scene check refuses is refused by the command line before
// anything runs: exit 2 and one line naming it, no trace.
TEST(SceneRun, RefusedFirstSceneIsRefusedByTheCommandLine) {
  const std::string names[] = {"../tstr1", "a..b", std::string(32, 'x')};
  for (const std::string& name : names) {
    const fs::path dir = gh_test::temp_dir("transcript_refused");
    const int code = gh_test::run_scene(dir, {name, {}, {}, "", 70, ""});
    const std::string out = slurp(dir / "out.txt");
    EXPECT_EQ(code, 2) << name << out;
    EXPECT_EQ(out.rfind("gamehost: --scene: '" + name + "' is no scene name", 0), 0u) << name << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << name << out;
    EXPECT_FALSE(fs::exists(dir / "trace.txt")) << name;
    fs::remove_all(dir);
  }
}
}  // namespace

namespace {
// The start-up warning opens the developer start only: a run of a chosen
// scene whose module is missing shows the map viewer without it.
TEST(SceneRun, OnlyTheDeveloperStartShowsTheStartUpWarning) {
  const struct {
    const char* scene;
    bool shown;
  } cases[] = {{"", true}, {"tst09", false}};
  for (const auto& c : cases) {
    const fs::path dir = gh_test::temp_dir("transcript_strap");
    ASSERT_EQ(gh_test::run_scene(dir, {c.scene, {}, {}, "", 150, ""}), 0) << c.scene << slurp(dir / "out.txt");
    const auto trace = gh_test::read_lines(dir / "trace.txt");
    ASSERT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& l) { return l.ends_with(" objects ready"); }),
              trace.end())
        << c.scene;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start-up warning"), c.shown ? 1 : 0) << c.scene;
    fs::remove_all(dir);
  }
}
}  // namespace
