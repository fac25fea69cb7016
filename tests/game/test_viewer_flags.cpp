// The viewer's story-flag editor: its rows, the flag_int, flag_bit and
// licence pages, and print_flags.
#include <cstdint>
#include "tests/game/viewer_menu_fixture.h"

namespace {
// Drives the flag editor through the fixture's simulated controller. choose puts the newest menu's
// cursor on a row and runs a frame with A pressed, so each page opens on top of the menu it was
// chosen from. The fixture zeroes the flag arrays and the remembered cursor rows before each test,
// which lets the tests compare whole bytes and exact output.
class ViewerFlags : public ViewerMenus {
 protected:
  // The flag editor opened from the configuration menu's "flag edit    ".
  static _DBG_SELECT* open_editor() {
    EXPECT_EQ(viewer_config_menu(), 1);
    frame();
    choose(1);
    frame();
    return newest();
  }
};

TEST_F(ViewerFlags, TheEditorHasTwentyThreeRows) {
  _DBG_SELECT* ed = open_editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->id, VIEWER_MENU_FLAG_EDIT);
  EXPECT_EQ(ed->parent, menus()[0]);
  EXPECT_NE(ed->flag & DBG_SEL_OWN_ITEMS, 0u);
  ASSERT_EQ(ed->ny, kViewerFlagEditItems);
  std::vector<std::string> want = {"IntFlag    "};
  // Row 0 is the integer page, so BitFlag labels run one behind their rows: k = 2 gives
  // "BitFlag0200" at row 3.
  for (int k = 0; k < 20; ++k) {
    char b[16];
    std::snprintf(b, sizeof b, "BitFlag%02d00", k);
    want.push_back(b);
  }
  want.push_back("License");
  want.push_back("Print      ");
  for (s32 r = 0; r < ed->ny; ++r) {
    EXPECT_EQ(ed->item[r].str, want[size_t(r)]);
    EXPECT_EQ(ed->item[r].type, DBG_ITEM_FUNC);
  }
}

TEST_F(ViewerFlags, BitPageOfRow3ShowsFlags200To299AndToggling215SetsBit7OfByte26) {
  open_editor();
  choose(3);
  _DBG_SELECT* page = newest();
  ASSERT_EQ(menus().size(), 3u);
  EXPECT_EQ(page->id, 36);
  EXPECT_NE(page->flag & DBG_SEL_OWN_ITEMS, 0u);
  ASSERT_EQ(page->ny, 100);
  EXPECT_STREQ(page->item[0].str, "0200");
  EXPECT_STREQ(page->item[99].str, "0299");
  for (s32 i = 0; i < page->ny; ++i) {
    EXPECT_EQ(page->item[i].type, DBG_ITEM_BIT);
    EXPECT_EQ(page->item[i].data, GameEnv.bit_flag);
    // All items share the array's base address; val_min carries the flag number that picks the
    // bit.
    EXPECT_EQ(page->item[i].val_min, 200 + i);
  }
  frame();
  // Item 15 of this page is flag 200 + 15 = 215; 215 / 8 is byte 26, remainder 7, hence mask 0x80.
  page->cursor.y = 15;
  frame(DBG_PAD_RIGHT);
  EXPECT_EQ(u8(GameEnv.bit_flag[26]), 0x80);
  EXPECT_TRUE(flag_bit(215));
  for (s32 b = 0; b < s32(sizeof GameEnv.bit_flag); ++b) {
    if (b != 26) {
      EXPECT_EQ(GameEnv.bit_flag[b], 0) << b;
    }
  }
}

TEST_F(ViewerFlags, PagesByEditorRow) {
  _DBG_SELECT* ed = open_editor();
  struct Case {
    s32 row, id, n;
    const char *first, *last;
  };
  // Bit pages have id 33 + row and start at flag (row - 1) * 100, so row 20 ends at 1999. The
  // licence page breaks the pattern with 128 items and id 49.
  const Case cases[] = {{1, 34, 100, "0000", "0099"}, {20, 53, 100, "1900", "1999"}, {21, 49, 128, "0000", "0127"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    _DBG_SELECT* page = viewer_flag_page_open(ed, c.row);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->id, c.id);
    ASSERT_EQ(page->ny, c.n);
    EXPECT_STREQ(page->item[0].str, c.first);
    EXPECT_STREQ(page->item[c.n - 1].str, c.last);
    EXPECT_EQ(page->item[c.n - 1].val_min, c.row == 21 ? 127 : (c.row - 1) * 100 + 99);
    EXPECT_EQ(page->item[0].data, c.row == 21 ? static_cast<void*>(GameEnv.license) : GameEnv.bit_flag);
    // Closes this page before the next case opens its own from the same editor.
    page->flag |= DBG_SEL_CLOSE;
    frame();
  }
  EXPECT_EQ(viewer_flag_page_open(ed, 22), nullptr);  // Print opens no page
  EXPECT_EQ(viewer_flag_page_open(ed, -1), nullptr);
  EXPECT_EQ(viewer_flag_page_open(ed, 23), nullptr);
}

TEST_F(ViewerFlags, LicencePageTogglesTheLicenceBits) {
  open_editor();
  choose(21);
  frame();
  // Licence 9 is bit 1 of byte 1, mask 0x02. Either direction flips the bit: left sets it here and
  // right clears it again.
  newest()->cursor.y = 9;
  frame(DBG_PAD_LEFT);
  EXPECT_EQ(GameEnv.license[1], 0x02);
  frame(DBG_PAD_RIGHT);
  EXPECT_EQ(GameEnv.license[1], 0);
}

// The licence page and bit page 16 have the same id, so one remembers the
// other's row.
TEST_F(ViewerFlags, LicencePageAndBitPage16ShareTheirRememberedRow) {
  open_editor();
  choose(21);
  frame();
  newest()->cursor.y = 7;
  frame(DBG_PAD_B);
  // B has closed the licence page, so the editor is newest again and takes this choice. Label
  // "1507", from 15 * 100 + 7, shows that the bit page opened despite the licence id.
  choose(16);
  EXPECT_EQ(newest()->id, VIEWER_MENU_LICENSE);
  EXPECT_EQ(newest()->cursor.y, 7);
  EXPECT_STREQ(newest()->item[7].str, "1507");
}

TEST_F(ViewerFlags, IntFlagPageEditsEachValueAsASixteenBitNumber) {
  open_editor();
  choose(0);
  _DBG_SELECT* page = newest();
  EXPECT_EQ(page->id, VIEWER_MENU_INT_FLAGS);
  ASSERT_EQ(page->ny, 128);
  for (s32 i = 0; i < page->ny; ++i) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d", i);
    EXPECT_STREQ(page->item[i].str, b);
    EXPECT_EQ(page->item[i].type, DBG_ITEM_S16_LOOP);
    EXPECT_EQ(page->item[i].data, &GameEnv.int_flag[i]);
    EXPECT_EQ(page->item[i].val_min, INT32_MIN);
    EXPECT_EQ(page->item[i].val_max, INT32_MAX);
  }
  frame();
  page->cursor.y = 127;
  // Only the auto-repeat bit is set, so a held button also steps the value. 0 goes down to -1, and
  // the neighbour checked below must stay untouched.
  frame(0, DBG_PAD_LEFT);
  EXPECT_EQ(GameEnv.int_flag[127], -1);
  EXPECT_EQ(GameEnv.int_flag[126], 0);
}

TEST_F(ViewerFlags, PrintFlagsWritesNonZeroIntegersThenSetBits) {
  GameEnv.int_flag[3] = 5;
  GameEnv.int_flag[127] = -2;
  flag_bit_set(0);
  flag_bit_set(215);
  // Flag 4351 lies beyond the last bit page, which ends at 1999, yet it is still printed.
  flag_bit_set(4351);
  open_editor();
  choose(22);
  const std::vector<std::string> want = {"flag_int(3)=5", "flag_int(127)=-2", "flag_bit(0)=1", "flag_bit(215)=1",
                                         "flag_bit(4351)=1"};
  // Comparing the full list also proves that zero integers and clear bits print nothing.
  EXPECT_EQ(reports(), want);
  EXPECT_EQ(menus().size(), 2u);  // printing opens and closes nothing
}
}  // namespace
