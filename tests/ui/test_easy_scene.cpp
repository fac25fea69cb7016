// A scene module uses the easy objects and the menu data through the export
// list: its transcript is the hand-written one, and its trace shows the
// objects made and deleted, the stand-ins' requests and the sound lines in
// the order the module made them.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

TEST(EasyScene, ObjectsAndMapItemsThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("easy_scene");
  ASSERT_EQ(gh_test::run_scene(dir, {"tseasy", {}, {}, "105 wpad0 A\n135 wpad0 A\n165 wpad0 A\n", 225, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "easy_menu_data"));
  const std::vector<std::string> want = {
      "scene tseasy made sprite 1 text 1 line 1 listed 1",
      "scene tseasy overlay made 1 flags 0x21",
      "bgm master 1.00",
      "se master 0.00",
      "msg close",
      "scene tseasy tent refused 2",
      "tent requested",
      // (the party's HP and FP are filled here: the real operation leaves no line)
      "scene tseasy tent used 4",
      "msg close",
      "scene tseasy card 3",
      // (the hover request is raised here: the real operation leaves no line)
      "scene tseasy hover 0",
      "se play 79",
      "scene tseasy delete asked",
      "scene tseasy overlay drawn 1 freed",
      "scene tseasy deleted 1",
  };
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", want));
  fs::remove_all(dir);
}
}  // namespace
