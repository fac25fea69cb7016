// gamehost on the build's disc with a scripted remote whose battery runs
// out: the run stops with the battery notice over the frame it had shown.
#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <string>
#include "tests/support/screenshot.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

// The remote reports an empty battery from frame 86, when the start-up
// warning screen (picture a) is up; its status is asked for every 30 frames.
TEST(DefaultRun, EmptyRemoteBatteryStopsWithTheNoticeOverTheSavedFrame) {
  fs::path dir = gh_test::temp_dir("battery_run");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 106,
                                             "# the remote is there from the start; its battery is empty from frame 86\n"
                                             "1-85    wpad0  -\n"
                                             "86-106  wpad0  -  battery=0\n",
                                             // (91: the frame the notice saves, drawn)
                                             {91, 106}));
  int stops = 0;
  for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
    stops += l.find("warning stop 0x8") != std::string::npos;
    EXPECT_EQ(l.rfind("gx:", 0), std::string::npos) << l;  // every texture drawn is in game memory
  }
  EXPECT_EQ(stops, 1);
  gh_test::Shot shot;
  if (!gh_test::read_shot((dir / "frame106.png").string(), shot)) GTEST_SKIP() << "gamehost ran without graphics";
  ASSERT_EQ(shot.w, 640u);
  ASSERT_EQ(shot.h, 480u);
  // Picture a's red title bar beside its title, darkened by the veil (black
  // at alpha 192).
  const u8* bar = shot.at(100, 88);
  EXPECT_GT(bar[0], 30);
  EXPECT_LT(bar[0], 80);
  EXPECT_LT(bar[1], bar[0] / 2);
  // Lines 1 and 3 of message 999998 (line 2 is empty), centred on 320,
  // drawn as glyphs: their anti-aliased edges give many levels of grey.
  for (u32 top : {200u, 250u}) {
    auto [lo, hi] = gh_test::bright_span(shot, 0, shot.w, top, top + 26);
    ASSERT_LT(lo, hi) << top;
    EXPECT_NEAR(double(lo + hi) / 2, 320.0, 8.0) << top;
  }
  EXPECT_EQ(gh_test::bright_span(shot, 0, shot.w, 228, 248).first, shot.w);  // the empty line
  std::set<u32> greys;
  for (u32 y = 200; y < 226; ++y)
    for (u32 x = 150; x < 490; ++x) greys.insert(shot.at(x, y)[1]);
  EXPECT_GT(greys.size(), 16u);
  gh_test::expect_shot_hash(shot, 0xcbddb6256c59ac4cull, "battery notice");  // the dimmed card, the room name held under it
  fs::remove_all(dir);
}

// The start-up warning card on the build's disc, untouched: page a (in
// Japanese) first, page b (in English) after two and a half seconds. Both
// carry lines of text drawn from the disc fonts' source font: anti-aliased
// glyphs, so the panel's text rows hold many levels between the panel's
// colour and the text's.
TEST(DefaultRun, StartUpCardShowsReadableTextOnBothPages) {
  fs::path dir = gh_test::temp_dir("card_run");
  ASSERT_TRUE(gh_test::run_gamehost_scripted(dir, 350, "1-350 pad0 -\n", {170, 350}));
  struct Page { int frame; u64 hash; } pages[] = {{170, 0xdd7d423dff819f9aull}, {350, 0x86c6261342c6fec6ull}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.frame);
    gh_test::Shot shot;
    if (!gh_test::read_shot((dir / ("frame" + std::to_string(p.frame) + ".png")).string(), shot))
      GTEST_SKIP() << "gamehost ran without graphics";
    std::set<u32> greys;
    for (u32 y = 140; y < 160; ++y)
      for (u32 x = 96; x < 400; ++x) greys.insert(shot.at(x, y)[1]);
    EXPECT_GT(greys.size(), 12u);
    gh_test::expect_shot_hash(shot, p.hash, "start-up card");
  }
  fs::remove_all(dir);
}
