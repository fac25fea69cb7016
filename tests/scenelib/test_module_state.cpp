// Module globals through real scene changes: a module's data is fresh at
// every load of its file, so a script's func_flag is 0 again when the
// scene is entered anew; a module read ahead that a change takes keeps the
// state of its preload call until the real entry.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

TEST(SceneRun, ModuleGlobalsAreFreshAtEachLoadAndAPreloadKeepsItsState) {
  const fs::path dir = gh_test::temp_dir("module_state");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsms1", {}, {}, "", 140, ""}), 0);
  const std::vector<std::string> want = {
      // the first stay: a fresh module, func_flag set by the script
      "scene tsms1 read_main preload 0 func_flag 0 calls 1",
      "scene tsms1 main_ctrl func_flag 0 calls 1 entries 1",
      "scene tsms1 leaves with func_flag 7",
      "scene release scp_src/tsms1",
      "scene tsms2 main_ctrl func_flag 0 calls 1 entries 1",
      // read ahead: loaded anew, func_flag 0 again although the last stay
      // left it at 7
      "scene tsms2 reads tsms1 ahead",
      "scene tsms1 read_main preload 1 func_flag 0 calls 1",
      // the change takes the module while its preload waits: the real call
      // and the entry see what the preload left (func_flag 3, one call)
      "scene release scp_src/tsms2",
      "scene tsms1 read_main preload 0 func_flag 3 calls 2",
      "scene tsms1 main_ctrl func_flag 3 calls 2 entries 1",
  };
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", want));
  // the preload's module was never let go
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "scene preload scp_src/tsms1 released"), trace.end());
  fs::remove_all(dir);
}
}  // namespace
