// The sample scene under scripted input: the GPS key (− on the remote)
// opens the map with the player's mark where the party stands, turned as
// it faces (the card is carried only by the second member); the GPS key
// closes the whole menu, cancel goes back to the top menu; then the friends
// page from the top menu, where confirm on the first friend (met at level
// 0) shows the photo. The transcript shows the pages change nothing; the
// map and the friends page are pinned.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// − at 92 opens the map (shot at 120), − at 125 closes the menu; − at 160
// opens it again, B at 185 goes back to the top menu, B at 235 closes it.
// Y opens the field menu on its first entry, down three times to the
// friends, decided; the page at 375; A on the first friend (its photo), B.
const char kGpsFriendsInput[] =
    "112 wpad0 MINUS\n145 wpad0 MINUS\n180 wpad0 MINUS\n205 wpad0 B\n255 pad0 B\n285 pad0 Y\n310 pad0 DOWN\n"
    "320 pad0 DOWN\n330 pad0 DOWN\n340 pad0 A\n400 pad0 A\n410 pad0 B\n";

TEST(MenuGpsFriendsScene, TheGpsKeyOpensTheMapAndTheFriendsAreListed) {
  const fs::path dir = gh_test::temp_dir("menu_gps_friends");
  const std::string shots = "--screenshot 140 --screenshot 395 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kGpsFriendsInput, 440, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "gps_friends"));
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  std::vector<std::string> got;
  for (const auto& l : trace)
    if ((l.rfind("menu ", 0) == 0 && l.rfind("menu page start", 0) != 0 && l.rfind("menu pause", 0) != 0) ||
        l == "se play 79" || l == "se play 84")
      got.push_back(l);
  const std::vector<std::string> want = {
      "menu start 65 0", "menu page 31 start", "menu page 31 gps row 3 area 0",
      // The party at the scene's origin, the map's centre; heading 0 is
      // half a turn.
      "menu page 31 mark 320 243 angle 3.142", "se play 79", "menu page 31 gps key", "menu page back 1",
      "menu ret 1", "menu done", "menu start 65 0", "menu page 31 start", "menu page 31 gps row 3 area 0",
      "menu page 31 mark 320 243 angle 3.142", "se play 79", "menu page 31 cancel", "menu page back 0",
      "menu ret 1", "menu done", "menu start 0 0", "menu page 32 start", "menu page 32 friends 22",
      "menu page 32 photo 1 shown", "se play 79", "menu page back 0"};
  EXPECT_EQ(got, want);
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  // The map with the mark at the centre pointing down; the friends page
  // with the sample friendships (ミラ at 0 under the cursor, levels 1 to 7
  // below her, friend 7 not met: "？？？").
  if (!gh_test::expect_run_shots(dir.string(), {{140, 0xf1896db3c5003deull}, {395, 0x80023f652322fbceull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
