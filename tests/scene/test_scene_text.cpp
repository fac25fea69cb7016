// gamehost with the text test scene in place of the map viewer: the message
// table, a Shift-JIS line and a debug menu on screen, no development line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, TextSceneShowsTheDiscMessageAndADebugMenu) {
  fs::path dir = gh_test::temp_dir("scene_text");
  fs::path disc = dir / "disc";
  fs::copy(GH_DISC_DIR, disc, fs::copy_options::recursive);
  fs::copy_file(disc / "dll/tstext.dll", disc / "dll/scene268.dll", fs::copy_options::overwrite_existing);
  fs::path trace = dir / "trace.txt";
  std::string cmd = std::string(GH_BINARY_DIR "/src/gamehost --disc ") + disc.string() + " --nand " +
                    (dir / "nand").string() + " --headless --unpaced --frames 120 --trace " + trace.string() +
                    " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), 0);
  std::vector<std::string> lines = gh_test::read_lines(trace);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("scene tstext shows 999302 in 2 lines"));
  EXPECT_TRUE(has("scene tstext menu open 1"));
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  fs::remove_all(dir);
}
