// The escalator in a scripted run: the test scene tsescal (installed as
// tspod on the gate test field, where the hover board may go) starts on
// the board with a breakfast ticket and rides forward to the escalator row.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

// Within reach of the escalator the party waits 5 frames, gets off the
// board and the scene's breakfast event runs (its message closed by A),
// using up the ticket; standing on at the escalator runs it no more.
TEST(SceneRun, EscalatorWithATicketOnTheHoverBoardRunsTheBreakfast) {
  const fs::path dir = gh_test::temp_dir("escalator");
  gh_test::SceneRun run{"tspod", {}, {{"dll/scp_src/tspod.dll", gh_test::scene_module_bytes("tsescal")}},
                        "100-130 pad0 - stick=-127,0\n210 pad0 A\n", 330, ""};
  run.linked = true;
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "escalator"));
  EXPECT_TRUE(gh_test::lines_in_order(trace, {"hover on 0", "tsescal at the escalator", "hover off 1",
                                              "tsescal breakfast, tickets 0"}));
  EXPECT_EQ(gh_test::frame_of(trace, "hover off 1") - gh_test::frame_of(trace, "tsescal at the escalator"), 5);
  int breakfasts = 0;
  for (const auto& l : gh_test::read_lines(trace)) {
    breakfasts += l.rfind("tsescal breakfast", 0) == 0;
    EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  }
  EXPECT_EQ(breakfasts, 1);
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
