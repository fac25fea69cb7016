// A scene module uses the field display pieces, the sub-fields, the map's
// parts and the hover board through the export list: its trace shows each
// step in the order the module made it.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

TEST(FieldDispScene, EveryPieceThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("field_disp_scene");
  ASSERT_EQ(gh_test::run_scene(dir, {"tsfield", {}, {}, "", 200, ""}), 0);
  const std::vector<std::string> want = {
      "scene tsfield room name 0",  // the scene's map has no names to show
      "strlist line 0 LINE",
      "strlist line 2 SCORE 120",
      "strlist line 3 LINE",
      "scene tsfield lines add -1",
      "status start",
      "scene tsfield status 1",
      "subfld entry common/system/test_sub01.map",
      "subfld flag 1 1",
      "subfld camera 1",
      "subfld camera 0",
      "scene tsfield sub end 60",
      "scene tsfield find 0",  // no part of that name on the scene's map
      "hover on 1",
      "scene tsfield riding 1",
      "hover off 1",
      "scene tsfield riding 0",
      "subfld free",
      "strlist gone",
      "status gone",
      "subfld gone",  // at the next control pass
      "scene tsfield left 0 0",
  };
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  auto at = trace.begin();
  for (const std::string& w : want) {
    at = std::find(at, trace.end(), w);
    ASSERT_NE(at, trace.end()) << "missing or out of order: " << w;
  }
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  fs::remove_all(dir);
}
}  // namespace
