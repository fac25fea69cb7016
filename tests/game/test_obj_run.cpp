// The default run: the map viewer places the party leader at its list's
// start position (the origin) on the sample field, where the control pass
// keeps it on the floor and its standing motion loops (each loop replays its
// motion effect).
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "tests/support/startup_fixture.h"

namespace {
TEST(ObjRun, TheLeaderStandsOnTheSampleFieldWithItsMotionLooping) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("obj_run");
  const auto lines = gh_test::run_gamehost_trace(dir, 300);
  ASSERT_FALSE(lines.empty());
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  const int created = at("obj created 2000 model 2001 live 1");
  ASSERT_GE(created, 0);
  EXPECT_GT(created, at("obj data ready 2001"));
  EXPECT_GT(at("effect play 101 at 0.0 0.0 0.0"), created);  // the motion set where it was placed
  // Motion 101 of the party pack has 24 frames: the loop comes every 25
  // control passes, about 9 times in the rest of the run.
  const auto loops = std::count(lines.begin(), lines.end(), "effect play 101 at 0.0 0.0 0.0");
  EXPECT_GE(loops, 5);
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  fs::remove_all(dir);
}
}  // namespace
