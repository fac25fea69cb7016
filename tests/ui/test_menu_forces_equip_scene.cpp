// A scene module opens the battle forces, the battle equipment and the
// field menu through the export list under scripted input: its transcript
// is the hand-written one (the bag count, the question and its answer);
// its trace shows the pages, the sounds, the last force used, the target
// page's cursor and the action handed back, and the change of slot 0, in
// order; the pictures of the forces and equipment pages are pinned.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"

namespace {
namespace fs = std::filesystem;

// The battle forces of character 1 (opened on frame 75): right to the
// second of its three category pages and back, down to "キュア", decided;
// on the target page left to the second member, decided. The battle
// equipment: the list of slot 0 opened and closed, B leaves. The field
// menu: down to "ボンボン", decided; slot 0 decided, the gold coating from
// the bag decided, yes, the two messages acknowledged; B back, down to
// "フォース", decided; up wraps to the last force (offset 1); right to the
// second member, who knows none; B back and B closes.
const char kForcesEquipInput[] =
    "135 pad0 RIGHT\n143 pad0 LEFT\n150 pad0 DOWN\n158 pad0 A\n168 pad0 LEFT\n178 pad0 A\n"
    "220 pad0 A\n235 pad0 B\n255 pad0 B\n"
    "310 pad0 DOWN\n320 pad0 A\n360 pad0 A\n380 pad0 A\n400 pad0 A\n420 pad0 A\n435 pad0 A\n470 pad0 B\n"
    "500 pad0 DOWN\n510 pad0 A\n542 pad0 UP\n555 pad0 RIGHT\n590 pad0 B\n610 pad0 B\n";

bool menu_line(const std::string& l) {
  for (const char* p : {"se play", "menu page", "menu use_force_no", "menu ruv_ret", "SetTargetCurPC", "param_calc",
                        "scene tsforce", "menu ret"})
    if (l.rfind(p, 0) == 0) return true;
  return false;
}

TEST(MenuForcesEquipScene, BattleAndFieldPagesThroughTheExportList) {
  const fs::path dir = gh_test::temp_dir("menu_forces_equip");
  const std::string shots = "--screenshot 141 --screenshot 215 --screenshot 355 --screenshot 375 --screenshot 550 "
                            "--screenshot 585 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsforce", {}, {}, kForcesEquipInput, 640, shots}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "menu_forces_equip"));
  const std::vector<std::string> want = {
      // 02B: the page turns (80, 80), down (80), キュア decided: its number
      // kept for the battle form, the target page on the actor, 78; left
      // to the second member (106); decided (78): one target computed and
      // the action handed back with the actor, slot 0.
      "scene tsforce battle forces", "menu page 02b start 0", "se play 80", "se play 80", "se play 80",
      "menu use_force_no 1 1 40", "menu page tgtsel start 1 1", "SetTargetCurPC pc 1", "se play 78",
      "se play 106", "SetTargetCurPC pc 2", "se play 78", "param_calc 1 1", "menu page tgtsel end 1",
      "menu ruv_ret 1 1 40 1 0", "menu page back 0", "menu ret 1", "scene tsforce battle forces ret 1 action 1",
      // 03B: the list opened (78) and closed (79), left (79).
      "scene tsforce battle equipment", "menu page 03b start 0", "se play 78", "se play 79", "se play 79",
      "menu page back 0", "menu ret 1", "scene tsforce battle equipment ret 1 action 0",
      // The field menu: 85, "ボンボン" (80, 78), page 03; slot 0 (78), the
      // coating (78) asked and taken into slot 0; back (79); "フォース"
      // (80, 78), page 02, the wrap (80), the next member (80), back, close.
      "scene tsforce field menu", "se play 85", "se play 80", "se play 78", "menu page 03 start 0", "se play 78",
      "se play 78", "se play 78", "menu page 03 ask 41 yes", "menu page 03 slot 0 item 41", "se play 79",
      "menu page back 0", "se play 80", "se play 78", "menu page 02 start 0", "se play 80", "se play 80",
      "menu page 02 start 1", "se play 79", "menu page back 0", "se play 86", "menu ret 1",
      "scene tsforce field menu ret 1 action 0"};
  std::vector<std::string> got;
  for (const auto& l : gh_test::read_lines(dir / "trace.txt"))
    if (menu_line(l) && l.rfind("menu page start", 0) != 0) got.push_back(l);
  auto from = std::find(got.begin(), got.end(), want.front());
  ASSERT_NE(from, got.end());
  EXPECT_EQ(std::vector<std::string>(from, std::min(got.end(), from + std::ptrdiff_t(want.size()))), want);
  gh_test::expect_no_dev_lines(dir / "trace.txt");
  // 02B on the second of three category pages ("２／３", ボンバー); 03B
  // choosing a slot; page 03 choosing slot 0 and with the list open on the
  // bag's gold coating (attack "＋２"); page 02 at offset 1 with the cursor
  // on the last row; page 02 of a member without forces.
  if (!gh_test::expect_run_shots(dir.string(), {{141, 0xa53af8255b69ee5dull}, {215, 0x2e65f067a65d4973ull}, {355, 0xde550932e31f942full},
                                                 {375, 0x7b406ade61303e1aull}, {550, 0x3cf884a8d3f6ec8dull}, {585, 0x9767a4b264f0b38bull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
}  // namespace
