// gamehost with the field-object test scene in place of the map viewer: a
// module creates, links and releases field objects through the export list.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

TEST(SceneRun, ObjectSceneCreatesLinksAndReleasesObjects) {
  fs::path dir = gh_test::temp_dir("scene_objects");
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsobj", 120);
  ASSERT_FALSE(trace.empty());
  const std::vector<std::string> lines = gh_test::read_lines(trace);
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("dev:", 0), std::string::npos) << l;
  EXPECT_GE(at("obj created 2000 model 2001 live 1"), 0);
  EXPECT_GE(at("obj created 2000 model 2002 live 2"), 0);
  EXPECT_GE(at("obj created 7 model 2003 live 4"), 0);
  EXPECT_GE(at("scene tsobj leader y 0.0"), 0);  // on the ground
  EXPECT_GE(at("scene tsobj linked leader 102 fading 1 follower 102 fading 1 live 4"), 0);
  EXPECT_GE(at("scene tsobj faded leader 102 fading 0 follower 102 fading 0 live 4"), 0);
  EXPECT_GE(at("scene tsobj released leader 102 fading 0 follower 102 fading 0 live 1"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "obj released 7 live 3") +
                std::count(lines.begin(), lines.end(), "obj released 7 live 2"),
            2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "obj released 2000 live 1"), 1);  // the second release: nothing
  fs::remove_all(dir);
}
