// The item pages under scripted input, in three runs.
// 1. The sample scene's field menu (its bag sorted by type): on "アイテム"
//    the healing item is used through page 07, first on a member at full HP
//    (999110, nothing spent), then on the hurt one (760001, one spent); the
//    item for everyone opens page 07 with three cursors; one healing item
//    is handed to the first member, whose page 05 lists it before the
//    attached coating, and returned; left leads back to the bag; the
//    letter shows its two messages, sets flag 35 and is spent; the move
//    pack opens page 08, steps to its second page and back, and warps the
//    party to tst02 at its link (fade, sound 92, scene change), where tst02
//    runs. The transcript is tests/scene/menu_items.expected.
// 2. The same bag's move pack: page 08's second page.
// 3. The item test scene: the bag sorted by name with the action window
//    and the member window, page 07 with one cursor and with three, page
//    05 with the attached coating, then the battle items (page 05B): its second
//    page, item 51 through the target select page (the stand-in answers
//    as a confirmed choice: the member and slot recorded), then item 51
//    refused the second time on the same day; then a member's item for
//    everyone used on three hurt members: spent once, so the item after it
//    in the slots stays (page 07 reads the item once and rolls the loss
//    only while the slot still holds it).
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/scene_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/utf8.h"

namespace {
namespace fs = std::filesystem;

// Y opens the menu, right to "仕事と道具", "アイテム" decided. Down three
// times to the healing item, decided, "つかう": page 07 on the first
// member (full HP), decided and its message acknowledged; right to the
// second, decided, acknowledged; B back. Down to
// the item for everyone, "つかう", B back. Up to the healing item, "個人用に
// セット", the first member. Right to the first member's page 05: decided,
// down to "個人用からもどす", decided; left to the bag. Down twice to the
// letter, "つかう", its two messages answered. Up to the move pack,
// "つかう": page 08; right twice to its second page, left twice back to
// the first, down to the pack to tst02 (row 1), decided.
const char kBagInput[] =
    "120 pad0 Y\n145 pad0 RIGHT\n160 pad0 A\n220 pad0 DOWN\n226 pad0 DOWN\n232 pad0 DOWN\n250 pad0 A\n280 pad0 A\n"
    "310 pad0 A\n360 pad0 A\n390 pad0 RIGHT\n410 pad0 A\n460 pad0 A\n500 pad0 B\n560 pad0 DOWN\n580 pad0 A\n"
    "600 pad0 A\n660 pad0 B\n720 pad0 UP\n740 pad0 A\n760 pad0 DOWN\n780 pad0 A\n820 pad0 A\n870 pad0 RIGHT\n"
    "940 pad0 A\n960 pad0 DOWN\n980 pad0 A\n1020 pad0 LEFT\n1080 pad0 DOWN\n1086 pad0 DOWN\n1100 pad0 A\n1120 pad0 A\n"
    "1180 pad0 A\n1220 pad0 A\n1270 pad0 UP\n1290 pad0 A\n1310 pad0 A\n1370 pad0 RIGHT\n1380 pad0 RIGHT\n1420 pad0 LEFT\n"
    "1430 pad0 LEFT\n1450 pad0 DOWN\n1470 pad0 A\n";

// The field menu: right to "仕事と道具", "アイテム" decided; the first
// entry decided (the action window), down to "個人用にセット", decided (the
// member window); B twice. Down to the healing item, "つかう" (page 07, one
// cursor), B; up to the item for everyone, "つかう" (three cursors), B;
// right to the first member's page 05; B, and B closes. The battle items:
// right to the second page and left back, down five times to item 51,
// decided (the target select page, down five times to its target and
// decided); again: item 51 decided and refused, B.
// The field menu again: "アイテム", right twice to the second member's page
// 05, its item for everyone decided, "つかう", decided on page 07, the
// three messages acknowledged; B twice.
const char kItemsInput[] =
    "112 pad0 RIGHT\n128 pad0 A\n200 pad0 A\n220 pad0 DOWN\n235 pad0 A\n270 pad0 B\n280 pad0 B\n"
    "290 pad0 DOWN\n296 pad0 DOWN\n302 pad0 DOWN\n308 pad0 DOWN\n320 pad0 A\n340 pad0 A\n400 pad0 B\n"
    "440 pad0 UP\n446 pad0 UP\n452 pad0 UP\n460 pad0 A\n480 pad0 A\n540 pad0 B\n580 pad0 RIGHT\n"
    "660 pad0 B\n700 pad0 B\n750 pad0 RIGHT\n780 pad0 LEFT\n790 pad0 DOWN\n796 pad0 DOWN\n802 pad0 DOWN\n"
    "808 pad0 DOWN\n814 pad0 DOWN\n830 pad0 A\n870 pad0 DOWN\n876 pad0 DOWN\n882 pad0 DOWN\n"
    "888 pad0 DOWN\n894 pad0 DOWN\n910 pad0 A\n960 pad0 DOWN\n966 pad0 DOWN\n972 pad0 DOWN\n"
    "978 pad0 DOWN\n984 pad0 DOWN\n1000 pad0 A\n1020 pad0 B\n1071 pad0 RIGHT\n1087 pad0 A\n"
    "1150 pad0 RIGHT\n1210 pad0 RIGHT\n1270 pad0 A\n1290 pad0 A\n1350 pad0 A\n1400 pad0 A\n1440 pad0 A\n"
    "1480 pad0 A\n1600 pad0 B\n1640 pad0 B\n";

// Trace lines are UTF-8; narrow literals here are Shift-JIS.

// The sample scene's bag by type: down to the move pack, "つかう", right
// twice to page 08's second page.
const char kPackInput[] =
    "120 pad0 Y\n145 pad0 RIGHT\n160 pad0 A\n220 pad0 DOWN\n240 pad0 A\n260 pad0 A\n310 pad0 RIGHT\n320 pad0 RIGHT\n";

// The trace lines asked for, in order (others may come between).
bool in_order(const std::vector<std::string>& trace, const std::vector<std::string>& want) {
  auto it = trace.begin();
  for (const auto& w : want) {
    it = std::find(it, trace.end(), w);
    if (it == trace.end()) {
      ADD_FAILURE() << "missing in order: " << w;
      return false;
    }
    ++it;
  }
  return true;
}
}  // namespace

TEST(MenuItemsScene, BagPersonalItemsTargetsAndTheMovePack) {
  const fs::path dir = gh_test::temp_dir("menu_items");
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kBagInput, 1561, ""}), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", "menu_items"));
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  EXPECT_TRUE(in_order(trace, {
      "menu page 04 start", "se play 78", "se play 78", "menu page 07 start 3 52 1 -1", "se play 78",
      "map_force_calc 1 29", utf8(u8"msg slot 23 タヴリン"), "menu page 07 target 1 hp 31 fp 12 changed 0", "se play 80",
      "se play 78", "map_force_calc 2 29", utf8(u8"msg slot 23 ミラ"), utf8(u8"msg slot 25 ＨＰ"), utf8(u8"msg slot 15 １８"),
      "menu page 07 target 2 hp 22 fp 20 changed 1", "se play 79", "menu page 07 back",
      "menu page 07 start 3 53 3 -1", "se play 79", "menu page 07 back", "menu page 05 start 0",
      "menu page 05 items 52 52 41", "se play 78", "se play 80", "se play 78", "menu page 05 items 52 41",
      "se play 80", "menu page 04 start", "menu page 08 start 26", "se play 80", "se play 80", "se play 78",
      "menu page 08 warp 3", "fade 10 30 0", "se play 92", "scene change scp_src/tst02 begin mode 3",
      "scene scp_src/tst02 objects ready", "scene change scp_src/tst02 end at 700 ms"}));
  for (const auto& l : trace) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
  if (!HasFailure()) fs::remove_all(dir);
}

// Page 08's second page: destinations 21 to 26, none learned ("？？？"),
// the cursor mirrored in the right column, "２／２", the side labels.
TEST(MenuItemsScene, MovePackSecondPage) {
  const fs::path dir = gh_test::temp_dir("menu_items_pack");
  const std::string shots = "--screenshot 350 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tst01", {}, {}, kPackInput, 360, shots}), 0);
  EXPECT_TRUE(in_order(gh_test::read_lines(dir / "trace.txt"), {"menu page 08 start 26", "se play 80", "se play 80"}));
  if (!gh_test::expect_run_shots(dir.string(), {{350, 0xb366de26618a9061ull}})) GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(MenuItemsScene, BagByNameAndBattleItems) {
  const fs::path dir = gh_test::temp_dir("menu_items_battle");
  const std::string shots = "--screenshot 210 --screenshot 260 --screenshot 380 --screenshot 520 --screenshot 640 "
                            "--screenshot 770 --screenshot-dir " + dir.string();
  ASSERT_EQ(gh_test::run_scene(dir, {"tsitems", {}, {}, kItemsInput, 1667, shots}), 0);
  const std::vector<std::string> trace = gh_test::read_lines(dir / "trace.txt");
  EXPECT_TRUE(in_order(trace, {
      "menu page 04 start", "se play 78", "se play 80", "se play 78", "se play 79", "se play 79",
      "menu page 07 start 3 52 1 -1", "menu page 07 back", "menu page 07 start 3 53 3 -1", "menu page 07 back",
      "menu page 05 start 0", "menu page 05 items 52 60 1 5 12 51 10 11 2 3 41", "se play 79",
      "scene tsitems field menu ret 1 act 0 chara 0 slot 0 day -1", "menu page 05b start 0", "se play 80",
      "menu page tgtsel start 2 1", "menu page tgtsel end 1",
      "scene tsitems battle items ret 1 act 1 chara 1 slot 5 day 0",
      "menu page 05b start 0", "se play 84", "se play 79",
      "scene tsitems battle items again ret 1 act 0 chara 0 slot 0 day 0", "menu page 05 start 1",
      "menu page 05 items 53 54", "menu page 07 start 2 0 3 1", "menu page 07 target 1 hp 31 fp 12 changed 1",
      "menu page 07 target 2 hp 20 fp 23 changed 1", "menu page 07 target 3 hp 31 fp 0 changed 1",
      "menu page 07 back", "menu page 05 items 54", "scene tsitems everyone healed ret 1 act 0 chara 0 slot 0 day 0",
      "scene tsitems done"}));
  // The battle items used outside a battle have no acting combatant: their
  // computation is refused, said once.
  for (const auto& l : trace)
    if (l != "dev: param_calc 3: no acting combatant") {
      EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
    }
  // The bag by name (Zebra, みんなの薬, テント, ..., 石 twice, 石ころ, ...,
  // 薬草) with the action window on its first entry and with the member
  // window; page 07 on the healing item (one cursor, on the first member)
  // and on the item for everyone (three cursors); the first member's page
  // 05 (eleven items, the attached coating last with the bonbon icon);
  // page 05B's second page of two (火の玉, the attached coating).
  if (!gh_test::expect_run_shots(dir.string(), {{210, 0x74f8821b145319cfull}, {260, 0xaf25439fdc80e9b1ull},
                                                {380, 0xcfaf5726f17834c7ull}, {520, 0x3c9e3b0cf75b840eull},
                                                {640, 0xfe3b66eb960fa052ull}, {770, 0x4b8b259599124305ull}}))
    GTEST_SKIP() << "gamehost ran without graphics";
  if (!HasFailure()) fs::remove_all(dir);
}
