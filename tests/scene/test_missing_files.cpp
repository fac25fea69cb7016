// Files whose absence the run carries on without, but which leave the game
// short of something a player would miss: each is said with one
// development line on standard error, also in a headless run.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

size_t count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(SceneRun, AMissingFileTheRunGoesOnWithoutIsSaidOnce) {
  const fs::path dir = gh_test::temp_dir("missing_files");
  struct Case {
    const char* what;
    std::string removed;                               // a disc file taken away
    std::vector<std::pair<std::string, std::string>> files;  // or replaced
    std::string scene;
    std::string line;
  } cases[] = {
      {"no message table", "system/msg.bin", {}, "tst01", "dev: system/msg.bin is missing: messages have no text"},
      {"a message table of no messages", "", {{"system/msg.bin", std::string(4, '\0')}}, "tst01",
       "dev: system/msg.bin holds no messages"},
      {"no common models", "common/common.mdl", {}, "tst01",
       "dev: fld_commmon_init: common/common.mdl is missing: no common object has a model"},
      {"no bonbon module of the leader", "dll/obj_2001.dll", {}, "tst01",
       "dev: dll/obj_2001.dll is missing: character 2001 has no bonbon"},
      {"no sound archive", "sound/tavrin.brsar", {}, "tst01", "dev: sound/tavrin.brsar is missing: no sound"},
      {"an empty sound archive", "", {{"sound/tavrin.brsar", ""}}, "tst01", "dev: sound/tavrin.brsar is damaged: no sound"},
      {"a damaged sound archive", "", {{"sound/tavrin.brsar", std::string(256, 'x')}}, "tst01",
       "dev: sound/tavrin.brsar is damaged: no sound"},
      {"a scene without its module", "dll/scp_src/tst02.dll", {}, "tst02",
       "dev: scene scp_src/tst02 has no module, reading the fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gh_test::SceneRun run{c.scene, {}, c.files, "", 60, ""};
    run.linked = true;
    if (!c.removed.empty()) run.removed = {c.removed};
    ASSERT_EQ(gh_test::run_scene(dir, run), 0);
    EXPECT_EQ(count(gh_test::slurp(dir / "out.txt"), c.line + "\n"), 1u) << gh_test::slurp(dir / "out.txt");
  }
  fs::remove_all(dir);
}
}  // namespace
