// The scripted elevator ride in a run: the test scene tselv installed as
// tst04 on a disc copy whose tst04 field has its first car (elv_ita_d)
// over link 30 (uid 10030), the elevator of the request's row 6.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/scene_run.h"
#include "tools/lib/map_writer.h"

namespace {
namespace fs = std::filesystem;


// "Player1", 連れ and a character the scene lacks: the player leads, 連れ
// is the one rider found, and elevator 30 brings them up.
TEST(SceneRun, ElevatorEventRidesThePlayerWithTheCharacterFound) {
  const fs::path dir = gh_test::temp_dir("elevator_event");
  MapDesc d = map_sample_elevator_floor(1);
  for (MapPart& p : d.parts)
    if (p.uid == 10011) p.uid = 10030;
  const std::vector<u8> map = map_build(d);
  ASSERT_EQ(gh_test::run_scene(dir, {"tst04", {},
                                     {{"dll/scp_src/tst04.dll", gh_test::scene_module_bytes("tselv")},
                                      {"map/test/t01/tst04.map", std::string(map.begin(), map.end())}},
                                     "", 300, ""}),
            0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::lines_in_order(trace, {"tselv riders 1 leader 1", "elevator ride 30 mode 1",
                                              "tselv ride done"}));
  gh_test::expect_no_dev_lines(trace);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
