// The lunge on tst01's field: the test scene tslunge in tst01's place gives
// the leader the party's lunge (motion 199) while it stands; its motion
// effect carries the drawn model forward along the heading over the
// lunge's frames 0..12 while the object's place stays; pictures at lunge
// frames 0, 6 and 12.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;
// The gamehost frame of the lunge's frame 0 (the scene's frame 30).
constexpr int kLungeStart = 116;

TEST(SceneRun, LungeCarriesTheDrawnLeaderForward) {
  const fs::path dir = gh_test::temp_dir("lunge");
  gh_test::SceneRun run{"tst01", {}, {{"dll/scp_src/tst01.dll", gh_test::scene_module_bytes("tslunge")}}, "",
                        kLungeStart + 16, ""};
  run.linked = true;
  for (int f : {0, 6, 12}) run.extra += "--screenshot " + std::to_string(kLungeStart + f) + " ";
  run.extra += "--screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  const fs::path trace = dir / "trace.txt";
  EXPECT_EQ(gh_test::frame_of(trace, "tslunge frame 0 pos 10.000 0.000 15.000 shift 0.000 0.000 0.000"),
            kLungeStart);
  const auto lines = gh_test::lines_with_prefix(trace, "tslunge frame ");
  ASSERT_EQ(lines.size(), 13u);
  float prev = -1;
  for (int f = 0; f <= 12; ++f) {
    SCOPED_TRACE(lines[f]);
    int n = -1;
    float p[3], d[3];
    ASSERT_EQ(std::sscanf(lines[f].c_str(), "tslunge frame %d pos %f %f %f shift %f %f %f", &n, &p[0], &p[1], &p[2],
                          &d[0], &d[1], &d[2]),
              7);
    EXPECT_EQ(n, f);
    // The place stays; the drawn model goes along the heading (16384: -x),
    // further each frame, neither lifted nor sideways (within the sine
    // table's step).
    EXPECT_EQ(p[0], 10.0f);
    EXPECT_EQ(p[1], 0.0f);
    EXPECT_EQ(p[2], 15.0f);
    EXPECT_EQ(d[1], 0.0f);
    EXPECT_LE(std::fabs(d[2]), 1e-3f * std::fabs(d[0]) + 1e-3f);
    EXPECT_GE(-d[0], prev);
    prev = -d[0];
  }
  EXPECT_GT(prev, 15.0f) << "pushed forward toward the lunge's impact";
  gh_test::expect_no_dev_lines(trace);
  // The leader on the square before the white block, drawn a little further
  // right (along its heading) in each picture; the striped panel on the
  // floor at the left shows another colour each time.
  if (!gh_test::expect_run_shots(dir.string(), {{kLungeStart, 0xe4a4b5bbbcc1f181ull},
                                                {kLungeStart + 6, 0x403054a285b4d15cull},
                                                {kLungeStart + 12, 0x21f7c9a132868261ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
