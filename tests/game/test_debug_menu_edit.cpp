// The developer parameter menu's editors over the sheet writer's party and
// item sheets, driven by scripted pad 0 words.
#include <gtest/gtest.h>
#include <string>
#include "game/game.h"
#include "game/p_param.h"
#include "script/scp_if.h"
#include "tests/game/debug_menu_fixture.h"
#include "tests/game/test_party_fixture.h"

namespace {
// The party test's sheets over the menu fixture's heaps.
struct EditSheets {
  std::unique_ptr<param_test::GuardedImage> img;
  explicit EditSheets(const char8_t* more = u8"") {
    const std::string text = party_test::all_sheets() + reinterpret_cast<const char*>(more);
    const std::vector<u8> bytes = param_pack_build(param_test::parse_ascii(text));
    img = std::make_unique<param_test::GuardedImage>(bytes);
    param_data_reset();
    param_services = param_services_default;
    param_data_prepare(img->data, u32(bytes.size()));
  }
  ~EditSheets() { param_data_reset(); }
};

class DebugEdit : public DebugMenu {
 protected:
  // Parameter menu, then the Party list's entry `n` (or the encounter browser).
  static void open_party_entry(s32 n) {
    enter_main(8);
    press(0);
    press(PAD_BUTTON_A);  // Party
    for (s32 i = 0; i < n; ++i) press(PAD_BUTTON_DOWN);
    press(PAD_BUTTON_A);
  }
  static void open_encounter() {
    enter_main(8);
    press(0);
    press(PAD_BUTTON_DOWN);
    press(PAD_BUTTON_A);
  }
};

// Money, bank and coupons (Party entry 1) wrap at 0 and their maxima;
// friendship points (entry 5, friend id = row + 1) stop at -1 and 7.
s32* purse(s32 row) { return &GameEnv.money + 2 * row; }
s32 edited(s32 entry, s32 row) { return entry == 1 ? *purse(row) : scp_friend_point_get(row + 1); }
void set_edited(s32 entry, s32 row, s32 v) {
  if (entry == 1) *purse(row) = v;
  else scp_friend_point_set(row + 1, v);
}

TEST_F(DebugEdit, EditorsWrapOrStopAtTheirEnds) {
  struct Case {
    s32 entry, row, start;
    u32 key;
    s32 want;
  } cases[] = {
      {1, 0, 500, PAD_BUTTON_LEFT, 999999999}, {1, 0, 999999500, PAD_BUTTON_RIGHT, 0},
      {1, 0, 1000, PAD_BUTTON_LEFT, 0},         {1, 1, 9000, PAD_BUTTON_LEFT, 999999999},
      {1, 1, 999995000, PAD_BUTTON_RIGHT, 0},   {1, 2, 50, PAD_BUTTON_LEFT, 99999},
      {1, 2, 99950, PAD_BUTTON_RIGHT, 0},       {1, 2, 100, PAD_BUTTON_RIGHT, 200},
      {5, 0, -1, PAD_BUTTON_LEFT, -1},          {5, 0, -1, PAD_BUTTON_RIGHT, 0},
      {5, 20, 7, PAD_BUTTON_RIGHT, 7},          {5, 20, 7, PAD_BUTTON_LEFT, 6},
      {5, 2, 6, PAD_BUTTON_RIGHT, 7},
  };
  for (const Case& c : cases) {
    debug_menu_reset();
    GameEnv.money = GameEnv.bank = GameEnv.coupon = 7;
    std::memset(GameEnv.friend_level, 3, sizeof GameEnv.friend_level);
    set_edited(c.entry, c.row, c.start);
    open_party_entry(c.entry);
    for (s32 i = 0; i < c.row; ++i) press(PAD_BUTTON_DOWN);
    press(PAD_BUTTON_A);  // edit
    press(c.key);
    press(PAD_BUTTON_B);  // end editing
    EXPECT_EQ(edited(c.entry, c.row), c.want) << c.entry << " " << c.row << " " << c.start;
    const s32 rows = c.entry == 1 ? 3 : 64;
    for (s32 r = 0; r < rows; ++r)
      if (r != c.row) {
        EXPECT_EQ(edited(c.entry, r), c.entry == 1 ? 7 : 2) << c.entry << " " << r;
      }
  }
}

TEST_F(DebugEdit, FriendLinesShowTheSheetNameRightAlignedAndCut) {
  EditSheets sheets(u8R"([colony_param.bin]
row
id = 1
name = Mira
row
id = 2
name = ABCDEFGHIJKLM
row
id = 3
name = abcdefghijkあ
row
id = 21
name = abcdefghijあ
)");
  scp_friend_point_set(1, 4);
  scp_friend_point_set(4, 7);
  struct Case {
    s32 id;
    const char* want;
  } cases[] = {
      {1, "         Mira[5]"},
      {2, " ABCDEFGHIJKL[0]"},       // 13 bytes cut to 12
      {3, "  abcdefghijk[0]"},       // the two-byte letter would end past byte 12
      {4, "             [8]"},       // no row: an empty name
  };
  for (const Case& c : cases) {
    char line[kMenuLabelBytes];
    debug_friend_line(line, c.id);
    EXPECT_STREQ(line, c.want) << c.id;
  }
  char line[kMenuLabelBytes];
  debug_friend_line(line, 21);  // the whole two-byte letter fits
  EXPECT_EQ(std::strlen(line), 1u + 12u + 3u);
  EXPECT_EQ(std::strncmp(line, " abcdefghij", 11), 0);
}

TEST_F(DebugEdit, BagCountsStayWithinZeroAndNinetyNine) {
  EditSheets sheets;
  GameEnv.item[3] = 98;
  open_party_entry(2);
  for (int i = 0; i < 3; ++i) press(PAD_BUTTON_DOWN);
  press(PAD_BUTTON_A);
  for (int i = 0; i < 3; ++i) press(PAD_BUTTON_RIGHT);
  EXPECT_EQ(GameEnv.item[3], 99);
  for (int i = 0; i < 101; ++i) press(PAD_BUTTON_LEFT);
  EXPECT_EQ(GameEnv.item[3], 0);
  press(PAD_BUTTON_A);
  // Past the tenth line the window scrolls: the cursor stays on the last line.
  for (int i = 0; i < 7; ++i) press(PAD_BUTTON_DOWN);
  press(PAD_BUTTON_A);
  press(PAD_BUTTON_RIGHT);
  press(PAD_BUTTON_A);
  EXPECT_EQ(GameEnv.item[10], 1);
  press(PAD_TRIGGER_L);  // the window wraps over 256 ids
  press(PAD_TRIGGER_L);
  press(PAD_BUTTON_A);
  press(PAD_BUTTON_RIGHT);
  EXPECT_EQ(GameEnv.item[246], 1);
}

TEST_F(DebugEdit, PartyEditorStepsThroughCharactersWithRecordsAndClosesGaps) {
  EditSheets sheets;
  GameEnv.party_id[0] = 1, GameEnv.party_id[1] = 2, GameEnv.party_id[2] = 3;
  open_party_entry(3);
  press(PAD_BUTTON_A);
  press(PAD_BUTTON_RIGHT);  // 1 -> 2
  EXPECT_EQ(GameEnv.party_id[0], 2);
  press(PAD_BUTTON_RIGHT);  // 2 -> 3, then 4..19 have no records: back to 1
  press(PAD_BUTTON_RIGHT);
  EXPECT_EQ(GameEnv.party_id[0], 1);
  press(PAD_BUTTON_LEFT);
  EXPECT_EQ(GameEnv.party_id[0], 3);
  press(PAD_BUTTON_X);  // the slot empties
  EXPECT_EQ(GameEnv.party_id[0], 0);
  press(PAD_BUTTON_A);  // editing ends: slots 0..2 are closed up
  EXPECT_EQ(GameEnv.party_id[0], 2);
  EXPECT_EQ(GameEnv.party_id[1], 3);
  EXPECT_EQ(GameEnv.party_id[2], 0);
}

TEST_F(DebugEdit, PartyEditorWithoutAnyRecordLeavesTheSlot) {
  GameEnv.party_id[0] = 5;
  open_party_entry(3);
  press(PAD_BUTTON_A);
  press(PAD_BUTTON_RIGHT);
  press(PAD_BUTTON_LEFT);
  EXPECT_EQ(GameEnv.party_id[0], 5);
}

TEST_F(DebugEdit, PartyLevelsMoveOnlyWhereRowsExist) {
  EditSheets sheets;
  GameEnv.party_id[0] = 2;
  party_change_end();
  ASSERT_EQ(GameEnv.pc_param_work[2].save.lv, 1);
  open_party_entry(4);
  press(PAD_BUTTON_A);
  press(PAD_BUTTON_LEFT);  // no level 0 row
  EXPECT_EQ(GameEnv.pc_param_work[2].save.lv, 1);
  for (int i = 0; i < 6; ++i) press(PAD_BUTTON_RIGHT);
  EXPECT_EQ(GameEnv.pc_param_work[2].save.lv, 5);  // the last row
  EXPECT_EQ(GameEnv.pc_param_work[2].save.exp, 800);  // the level-up from 0: level 5's experience
  const _PC_PARAM_WORK* rec = GameEnv2.party_pc[0].get();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(GameEnv.pc_param_work[2].save.hp, rec->now.hp_max);
}

TEST_F(DebugEdit, EncounterBrowserWithoutRowsShowsNothingAndTakesOnlyB) {
  enemy_encounter_sheet = nullptr;
  open_encounter();
  for (u32 k : {PAD_BUTTON_LEFT, PAD_BUTTON_DOWN, PAD_BUTTON_A}) press(k);
  EXPECT_EQ(GameDebugMenu, 1);
  press(PAD_BUTTON_B);
  press(PAD_BUTTON_B);  // out of the parameter menu
  EXPECT_EQ(DebugMenuFuncP, nullptr);
}

TEST_F(DebugEdit, EncounterBrowserStepsByOneAndTenAndHandsTheIdOver) {
  // 25 rows with ids 100 + n.
  auto* sheet = static_cast<PARAM_SHEET*>(_vq_malloc(sizeof(PARAM_SHEET)));
  auto* rows = static_cast<ENEMY_ENCOUNTER_SHEET_TAG*>(_vq_malloc(25 * sizeof(ENEMY_ENCOUNTER_SHEET_TAG)));
  std::memset(sheet, 0, sizeof *sheet);
  std::memset(rows, 0, 25 * sizeof *rows);
  for (s16 n = 0; n < 25; ++n) rows[n].id = s16(100 + n);
  sheet->tag_max = 25;
  sheet->tag = rows;
  enemy_encounter_sheet = sheet;
  struct Step {
    u32 key;
    s32 want;
  } steps[] = {{PAD_BUTTON_LEFT, 124}, {PAD_BUTTON_RIGHT, 100}, {PAD_BUTTON_UP, 115}, {PAD_BUTTON_DOWN, 100},
               {PAD_BUTTON_DOWN, 110},  {PAD_BUTTON_DOWN, 120},  {PAD_BUTTON_DOWN, 105}};
  open_encounter();
  for (const Step& s : steps) {
    press(s.key);
    press(PAD_BUTTON_A);
    GameDebugMenu = 1;
    const auto& lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "encount_tile_set " + std::to_string(s.want));
  }
  enemy_encounter_sheet = nullptr;
}
// Every way out of the developer menu gives the pad back to the player:
// switch 3851 is clear on the next frame, whichever handler was current
// (our choice: not only the main menu's handler clears it).
TEST_F(DebugEdit, EveryWayOutOfTheMenuClearsItsPadSwitch) {
  auto* sheet = static_cast<PARAM_SHEET*>(_vq_malloc(sizeof(PARAM_SHEET)));
  auto* rows = static_cast<ENEMY_ENCOUNTER_SHEET_TAG*>(_vq_malloc(sizeof(ENEMY_ENCOUNTER_SHEET_TAG)));
  std::memset(sheet, 0, sizeof *sheet);
  std::memset(rows, 0, sizeof *rows);
  sheet->tag_max = 1;
  sheet->tag = rows;
  enemy_encounter_sheet = sheet;
  struct Way {
    const char* name;
    void (*in)();
    void (*out)();
  } ways[] = {
      {"B in the main list", [] { press(PAD_TRIGGER_Z), press(0); }, [] { press(PAD_BUTTON_B); }},
      {"Z in the parameter menu", [] { enter_main(8), press(0); }, [] { press(PAD_TRIGGER_Z); }},
      {"A in the encounter browser", open_encounter, [] { press(PAD_BUTTON_A); }},
      {"Z with messages waiting", [] { enter_main(8), press(0); }, [] { err_print_chk = 1, press(PAD_TRIGGER_Z); }},
      {"the scene module gone", [] { enter_main(8), press(0); }, [] { MainFuncInitFlag = 0, press(0); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    debug_menu_reset();
    MainFuncInitFlag = 1;
    err_print_chk = 0;
    w.in();
    ASSERT_TRUE(flag_bit(DSW_MENU_OPEN));
    w.out();
    EXPECT_EQ(GameDebugMenu, 0);
    press(0);
    EXPECT_FALSE(flag_bit(DSW_MENU_OPEN));
  }
  MainFuncInitFlag = 1;
  err_print_chk = 0;
  enemy_encounter_sheet = nullptr;
}
}  // namespace
