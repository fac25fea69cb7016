// Debug select menus driven through the first controller record, the debug
// print and the fatal stop.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_dbg.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "game/u_pad.h"
#include "sdk/sc.h"
#include "test_tasks_fixture.h"

namespace {
// One recorded text call. `sjis` tells which service drew it: false for debug_puts, true for
// font_puts.
struct Drawn {
  s32 x, y;
  u32 color;
  std::string text;
  bool sjis;
};
std::vector<Drawn> g_drawn;

constexpr u32 kWhite = 0xFFFFFFFF, kYellow = 0xFFFF00FF;

struct Menus : TaskSystemTest {
  void SetUp() override {
    TaskSystemTest::SetUp();
    InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
    InitPacket();
    // The remembered rows, the close-all flag and the error counters are globals that outlive a
    // menu, so they are cleared here; otherwise one test's closing row would become the next
    // test's opening row.
    std::memset(g_dbg_menu_pos, 0, sizeof g_dbg_menu_pos);
    g_dbg_close_all = 0;
    err_print_buf_max = err_print_buf_cur = 0;
    dbg_text_services.debug_puts = [](s32 x, s32 y, u32 c, const char* s) { g_drawn.push_back({x, y, c, s, false}); };
    dbg_text_services.font_puts = [](s32 x, s32 y, s32, u32 c, const char* s) -> s32 {
      g_drawn.push_back({x, y, c, s, true});
      return 0;
    };
    // A fixed 10 units per byte makes widths in the current font predictable: "abc" is 30.
    dbg_text_services.width = [](const char* s) -> s32 { return 10 * static_cast<s32>(std::strlen(s)); };
  }
  // The text services are global, so the stubs must be taken out again before tests that do not
  // use this fixture.
  void TearDown() override { dbg_text_services = dbg_text_services_default; }

  // One frame: the controller bits, the menus' programs, then their drawing.
  void frame(u32 trg = 0, u32 cnt = 0, u32 rpt = 0) {
    CnData[0].trg = trg;
    // A newly pressed button also counts as held. `rpt` is not derived from the other two, so a
    // test that needs repeat bits passes them itself.
    CnData[0].cnt = cnt | trg;
    CnData[0].rpt = rpt;
    ExecPrgList(&gSystemGrp[3]);
    FrameIndex ^= 1;
    PktSwap(static_cast<s32>(FrameIndex));
    // Cleared between the menu programs and the drawing, so the record holds just this frame's
    // text, and that text already reflects this frame's input.
    g_drawn.clear();
    ExecPrgList(&gSystemGrp[18]);
  }
  static constexpr s32 kPkt = 256 * 1024, kFifo = 64 * 1024;
};

// The labels drawn this frame, in order, and the one drawn in yellow.
std::vector<std::string> labels(const std::string& prefix = "item") {
  std::vector<std::string> out;
  for (const Drawn& d : g_drawn)
    if (d.text.rfind(prefix, 0) == 0) out.push_back(d.text);
  return out;
}
std::string highlighted() {
  for (const Drawn& d : g_drawn)
    if (d.color == kYellow) return d.text;
  return "";
}
// Matches the whole text and returns the first hit, or null. The pointer leads into g_drawn, so it
// must not be used after the next frame().
const Drawn* find_text(const std::string& t) {
  for (const Drawn& d : g_drawn)
    if (d.text == t) return &d;
  return nullptr;
}
bool marker() { return find_text(">") != nullptr; }

// n items of kind 0 labelled item00, item01, ...
struct Items {
  std::vector<_DBG_ITEM> items;
  std::vector<std::string> names;
  // Both vectors get their final size at once, because each item points at the characters of its
  // name; growing `names` later could leave those pointers dangling. The object must outlive the
  // menus that show its items.
  explicit Items(int n) : items(n), names(n) {
    for (int i = 0; i < n; ++i) {
      names[i] = (i < 10 ? "item0" : "item") + std::to_string(i);
      items[i] = {};
      items[i].str = names[i].data();
    }
  }
};

std::string rows(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += (i < 10 ? "item0" : "item") + std::to_string(i) + " ";
  return s;
}
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + " ";
  return s;
}
}  // namespace

TEST_F(Menus, ThirtyItemsShowTwentyRowsAndScrollByOne) {
  Items it(30);
  _DBG_SELECT* tp = dbg_select_create(100, 50, it.items.data(), 30, nullptr, 1);
  // At most 20 rows are shown. A row is 18 high and a debug character 12 wide, which gives a
  // bottom of 50 + 360 = 410 and a right edge of 100 + 72 = 172.
  EXPECT_EQ(tp->h, 20);
  EXPECT_EQ(tp->ybtm, 50 + 18 * 20);
  EXPECT_EQ(tp->xbtm, 100 + 6 * 12);  // "item00" and no extra width
  frame();  // the first frame starts the menu
  frame();
  EXPECT_EQ(joined(labels()), rows(0, 19));
  ASSERT_NE(find_text(" 1/30"), nullptr);
  EXPECT_EQ(find_text(" 1/30")->y, 50 - 16);
  EXPECT_EQ(highlighted(), "item00");
  // 19 moves bring the cursor to the last visible row without scrolling. The next one takes it to
  // row 20, and the window shifts just enough to show it, to 20 - 19 = 1.
  for (int i = 0; i < 19; ++i) frame(DBG_PAD_DOWN);
  EXPECT_EQ(tp->cursor.y, 19);
  EXPECT_EQ(tp->hofs, 0);
  frame(DBG_PAD_DOWN);
  EXPECT_EQ(tp->cursor.y, 20);
  EXPECT_EQ(tp->hofs, 1);
  EXPECT_EQ(joined(labels()), rows(1, 20));
  EXPECT_NE(find_text("21/30"), nullptr);
  EXPECT_EQ(highlighted(), "item20");
  const Drawn* last = find_text("item20");
  EXPECT_EQ(last->y, 50 + 18 * 19);
}

TEST_F(Menus, UpOnTheFirstRowWrapsToTheLast) {
  Items it(30);
  _DBG_SELECT* tp = dbg_select_create(100, 50, it.items.data(), 30, nullptr, 1);
  frame();
  frame(DBG_PAD_UP);
  EXPECT_EQ(tp->cursor.y, 29);
  // The window goes to its last full position, 30 items - 20 rows = 10.
  EXPECT_EQ(tp->hofs, 10);
  EXPECT_EQ(joined(labels()), rows(10, 29));
  EXPECT_NE(find_text("30/30"), nullptr);
  frame(DBG_PAD_DOWN);  // and back round to the top
  EXPECT_EQ(tp->cursor.y, 0);
  EXPECT_EQ(tp->hofs, 0);
}

// With paging, Right moves the cursor and the window down by a window's
// rows and Left up, both wrapping round the items.
TEST_F(Menus, RightPagesDownAndLeftUpWrappingRound) {
  Items it(50);
  _DBG_SELECT* tp = dbg_select_create(100, 50, it.items.data(), 50, nullptr, 1);
  tp->flag |= DBG_SEL_PAGE;
  ASSERT_EQ(tp->h, 20);
  frame();
  // Cursor and window offset move together by 20, modulo the 50 items: 40 + 20 = 60 becomes 10,
  // and 10 - 20 becomes 40. The offset is not held to 50 - 20 = 30, so at 40 only ten items are
  // left below it.
  struct Step {
    u32 rpt;
    s32 row, hofs;
  } steps[] = {{DBG_PAD_RIGHT, 20, 20}, {DBG_PAD_RIGHT, 40, 40}, {DBG_PAD_RIGHT, 10, 10},
               {DBG_PAD_LEFT, 40, 40}, {DBG_PAD_LEFT, 20, 20}, {DBG_PAD_LEFT, 0, 0}, {DBG_PAD_LEFT, 30, 30}};
  for (const Step& st : steps) {
    frame(0, 0, st.rpt);
    EXPECT_EQ(tp->cursor.y, st.row);
    EXPECT_EQ(tp->hofs, st.hofs);
  }
}

TEST_F(Menus, HeldDirectionRepeatsAfterItsDelay) {
  Items it(30);
  _DBG_SELECT* tp = dbg_select_create(100, 50, it.items.data(), 30, nullptr, 1);
  frame();
  frame(DBG_PAD_DOWN);  // pressed: one row, delay 8
  std::vector<int> y;
  for (int f = 0; f < 12; ++f) {
    // Only the held bits are set, with no press and no repeat bits, so the repeat timing seen here
    // is the menu's own.
    frame(0, DBG_PAD_DOWN);
    y.push_back(tp->cursor.y);
  }
  // The first repeat comes on the eighth held frame (index 7), then one row every second frame:
  // row 3 at index 9 and row 4 at index 11.
  EXPECT_EQ(y, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4}));
}

TEST_F(Menus, ReopeningStartsOnTheRememberedRowClampedToTheItems) {
  Items it(30);
  _DBG_SELECT* tp = dbg_select_create(100, 50, it.items.data(), 30, nullptr, 7);
  frame();
  for (int i = 0; i < 25; ++i) frame(DBG_PAD_DOWN);
  frame(DBG_PAD_B);
  EXPECT_EQ(dbg_menu_num(), 0);
  EXPECT_EQ(g_dbg_menu_pos[7], 25);
  tp = dbg_select_create(100, 50, it.items.data(), 30, nullptr, 7);
  EXPECT_EQ(tp->cursor.y, 25);
  // The window is not remembered but follows from the row: row 25 is placed on the last visible
  // line, 25 - 19 = 6.
  EXPECT_EQ(tp->hofs, 6);
  frame();
  frame();
  EXPECT_EQ(highlighted(), "item25");
  EXPECT_EQ(joined(labels()), rows(6, 25));
  frame(DBG_PAD_START);
  // The same id now opens with 4 items, so the remembered row 25 is cut to the last one, 3, and
  // the window needs no offset.
  tp = dbg_select_create(100, 50, it.items.data(), 4, nullptr, 7);
  EXPECT_EQ(tp->cursor.y, 3);
  EXPECT_EQ(tp->hofs, 0);
}

TEST_F(Menus, MenuIdsAndPositionsAreKeptInRange) {
  Items it(3);
  _DBG_SELECT* a = dbg_select_create(10, 10, it.items.data(), 3, nullptr, -5);
  EXPECT_EQ(a->id, 0);
  _DBG_SELECT* b = dbg_select_create(10, 10, it.items.data(), 3, nullptr, 1000);
  // The id selects an entry of g_dbg_menu_pos, so it is held to 0..82. No message is printed for
  // this, as the next check shows.
  EXPECT_EQ(b->id, 82);
  EXPECT_EQ(err_print_buf_max, 0);
  // A position of -1 asks for a place beside the parent. Without a parent the menu goes to 0,0 and
  // one error line is printed; with one it opens 12 to the right of the parent's right edge, at
  // the same top.
  _DBG_SELECT* c = dbg_select_create(-1, -1, it.items.data(), 3, nullptr, 3);
  EXPECT_EQ(c->xtop, 0);
  EXPECT_EQ(c->ytop, 0);
  EXPECT_EQ(err_print_buf_max, 1);
  _DBG_SELECT* d = dbg_select_create(-1, -1, it.items.data(), 3, a, 4);
  EXPECT_EQ(d->xtop, a->xbtm + 12);
  EXPECT_EQ(d->ytop, a->ytop);
  frame(DBG_PAD_DOWN);
  frame(DBG_PAD_START);
  EXPECT_EQ(dbg_menu_num(), 0);
  EXPECT_EQ(g_dbg_menu_pos[0], 0);
}

TEST_F(Menus, AMenuOfNoItemsMovesAndActsOnNothing) {
  // A null item array counts as no items whatever the count says, and a negative count is taken as
  // 0 too.
  _DBG_SELECT* tp = dbg_select_create(10, 10, nullptr, 5, nullptr, 9);
  EXPECT_EQ(tp->ny, 0);
  _DBG_SELECT* tq = dbg_select_create(10, 10, Items(2).items.data(), -3, nullptr, 10);
  EXPECT_EQ(tq->ny, 0);
  static int calls;
  tp->func = [](_DBG_SELECT*) { ++calls; };
  frame();
  for (u32 b : {DBG_PAD_UP, DBG_PAD_DOWN, DBG_PAD_LEFT, DBG_PAD_RIGHT, DBG_PAD_A}) frame(b);
  EXPECT_EQ(tp->cursor.y, 0);
  // `func` ran on the five button frames but not on the frame that started the menu.
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(labels().empty());
  frame(DBG_PAD_B);
  EXPECT_EQ(dbg_menu_num(), 0);
  EXPECT_EQ(g_dbg_menu_pos[9], 0);
}

TEST_F(Menus, WholeValuesClampOrWrapAtTheirLimits) {
  s16 v4 = 10, v5 = 10;
  s32 v6 = 2, v7 = 2;
  _DBG_ITEM items[4] = {};
  const char* labels4[] = {"clamp16", "loop16", "clamp32", "loop32"};
  void* data[] = {&v4, &v5, &v6, &v7};
  // The kinds 4 to 7 pair a size with a limit rule: 4 and 5 work on s16, 6 and 7 on s32; the even
  // ones stop at the limits 2 and 10, the odd ones wrap from one to the other.
  for (int i = 0; i < 4; ++i) items[i] = {4 + i, const_cast<char*>(labels4[i]), data[i], {}, 2, 10};
  _DBG_SELECT* tp = dbg_select_create(10, 10, items, 4, nullptr, 2);
  frame();
  frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_EQ(v4, 10);
  frame(DBG_PAD_DOWN);
  frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_EQ(v5, 2);
  EXPECT_NE(find_text("   2"), nullptr);
  // The value follows the label after one blank: 10 + (6 + 1) * 12 = 94.
  EXPECT_EQ(find_text("   2")->x, 10 + (6 + 1) * 12);
  frame(DBG_PAD_DOWN);
  frame(0, 0, DBG_PAD_LEFT);
  EXPECT_EQ(v6, 2);
  frame(DBG_PAD_DOWN);
  frame(0, 0, DBG_PAD_LEFT);
  EXPECT_EQ(v7, 10);
  EXPECT_EQ(tp->cursor.y, 3);
}

TEST_F(Menus, BitItemsShowOnAndOff) {
  u8 bits[2] = {0, 0x04};  // bit 10 set
  // For these kinds the first limit field holds the bit number: bit 10 is bit 2 of byte 1, hence
  // 0x04. Kind 3 shows the same bit inverted, so the two rows read ON and OFF, and one toggle
  // swaps both.
  _DBG_ITEM items[2] = {{2, const_cast<char*>("bit"), bits, {}, 10, 0},
                        {3, const_cast<char*>("nbit"), bits, {}, 10, 0}};
  dbg_select_create(10, 10, items, 2, nullptr, 2);
  frame();
  frame();
  EXPECT_EQ(find_text("ON")->y, 10);
  EXPECT_EQ(find_text("OFF")->y, 28);
  frame(DBG_PAD_RIGHT);  // toggles the bit of the current item
  EXPECT_EQ(bits[1], 0);
  EXPECT_EQ(find_text("OFF")->y, 10);
  EXPECT_EQ(find_text("ON")->y, 28);
}

TEST_F(Menus, FloatItemStepsInThousandths) {
  f32 a = 2.0f, b = 1.0f;
  _DBG_ITEM items[2] = {};
  items[0] = {8, const_cast<char*>("coarse"), &a, {}, 0, 3};
  // 250 thousandths is 0.25, while the limits 0 and 3 are whole units.
  items[0].action.step = 250;
  items[1] = {8, const_cast<char*>("fine"), &b, {}, 0, 3};
  items[1].action.step = 10;
  dbg_select_create(10, 10, items, 2, nullptr, 2);
  frame();
  frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_FLOAT_EQ(a, 2.25f);
  frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_FLOAT_EQ(a, 2.5f);
  EXPECT_NE(find_text("2.5"), nullptr);
  EXPECT_NE(find_text("1.00"), nullptr);  // a step under 100: two decimals
  // 2.75 and 3.0 are reached after two of these steps; the other two must leave the value at the
  // limit.
  for (int i = 0; i < 4; ++i) frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_FLOAT_EQ(a, 3.0f);
}

TEST_F(Menus, ValueNamesAndNumbersOutsideTheirTable) {
  static const char* const names[] = {"zero", "one", "100%%"};
  s16 v = 2;
  _DBG_ITEM item = {4, const_cast<char*>("mode"), &v, {}, -1, 2};
  item.action.names = names;
  _DBG_SELECT* tp = dbg_select_create(10, 10, &item, 1, nullptr, 2);
  // 10 characters of 12, or 120: the label's 4, one blank, and 5 for the longest name as stored,
  // "100%%", although it is drawn as "100%".
  EXPECT_EQ(get_item_width(tp, &item), (4 + 5 + 1) * 12);
  frame();
  frame();
  EXPECT_NE(find_text("100%"), nullptr);
  // Names are looked up by the value itself and not by its distance from the lower limit, so -1
  // has no name and is shown as a number, while 0 gives "zero".
  v = -1;
  frame();
  EXPECT_NE(find_text("  -1"), nullptr);
  frame(0, 0, DBG_PAD_RIGHT);
  EXPECT_NE(find_text("zero"), nullptr);
}

TEST_F(Menus, LabelWidthsByKind) {
  _DBG_ITEM items[10] = {};
  for (int k = 0; k < 10; ++k) items[k] = {k, const_cast<char*>("abc"), nullptr, {}, 0, 0};
  _DBG_SELECT* tp = dbg_select_create(10, 10, items, 0, nullptr, 2);
  // Characters added to the label for kinds 0 to 9, in order; they leave room for the value, such
  // as a blank and "OFF" for kinds 2 and 3.
  const s32 extra[10] = {0, 0, 4, 4, 5, 5, 5, 5, 6, 0};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(get_item_width(tp, &items[k]), (3 + extra[k]) * 12) << k;
  tp->flag |= DBG_SEL_SJIS;
  // With DBG_SEL_SJIS the width service measures the label, 3 * 10 = 30, and no room for a value
  // is added.
  EXPECT_EQ(get_item_width(tp, &items[4]), 30);
}

TEST_F(Menus, BInAChildClosesOnlyTheChild) {
  Items kids(3);
  static Items* g_kids = &kids;
  // The callback below captures nothing, so it can reach the child pointer and the item list only
  // through static variables.
  static _DBG_SELECT* child;
  _DBG_ITEM open = {1, const_cast<char*>("open"), nullptr, {}, 0, 0};
  open.action.func = [](_DBG_SELECT* p) { child = dbg_select_create(-1, -1, g_kids->items.data(), 3, p, 11); };
  _DBG_ITEM other = {0, const_cast<char*>("other"), nullptr, {}, 0, 0};
  _DBG_ITEM items[2] = {open, other};
  _DBG_SELECT* parent = dbg_select_create(10, 10, items, 2, nullptr, 10);
  frame();
  frame(DBG_PAD_A);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(parent->flag & DBG_SEL_CHILD);
  frame();  // the child's first frame
  frame(DBG_PAD_DOWN);
  EXPECT_EQ(parent->cursor.y, 0);  // the parent waits
  EXPECT_EQ(child->cursor.y, 1);
  // One press of B must end just one level: the parent stays open on this frame, loses its child
  // flag and takes input again from the next one.
  frame(DBG_PAD_B);
  EXPECT_EQ(dbg_menu_num(), 1);
  EXPECT_FALSE(parent->flag & DBG_SEL_CHILD);
  EXPECT_EQ(g_dbg_menu_pos[11], 1);
  frame(DBG_PAD_DOWN);
  EXPECT_EQ(parent->cursor.y, 1);
}

TEST_F(Menus, StartClosesAParentAndItsChildTogether) {
  Items it(3);
  _DBG_SELECT* parent = dbg_select_create(10, 10, it.items.data(), 3, nullptr, 10);
  _DBG_SELECT* child = dbg_select_create(-1, -1, it.items.data(), 3, parent, 11);
  static int done;
  child->done = [](_DBG_SELECT*) { ++done; };
  frame();
  frame(DBG_PAD_START);
  EXPECT_EQ(dbg_menu_num(), 0);
  // `done` runs once when the child closes, even though Start ends the parent in the same frame.
  EXPECT_EQ(done, 1);
}

TEST_F(Menus, KeepOpenMenusIgnoreStartAndB) {
  Items it(3);
  _DBG_SELECT* tp = dbg_select_create(10, 10, it.items.data(), 3, nullptr, 2);
  tp->flag |= DBG_SEL_KEEP_OPEN;
  frame();
  frame(DBG_PAD_START);
  frame(DBG_PAD_B);
  EXPECT_EQ(dbg_menu_num(), 1);
  // Code can still close such a menu by setting the close flag, which takes effect when the menu's
  // program next runs.
  tp->flag |= DBG_SEL_CLOSE;
  frame();
  EXPECT_EQ(dbg_menu_num(), 0);
}

TEST_F(Menus, CloseAllEndsEveryMenuAndClearsThePad) {
  Items it(3);
  dbg_select_create(10, 10, it.items.data(), 3, nullptr, 2);
  dbg_select_create(200, 10, it.items.data(), 3, nullptr, 3);
  frame();
  CnData[0].cnt = CnData[0].trg = 0xFFFF;
  dbg_close_all();
  EXPECT_EQ(CnData[0].cnt, 0u);
  EXPECT_EQ(CnData[0].trg, 0u);
  // The group is run directly because frame() would write the pad record anew. dbg_close_all()
  // only asks for the closing; the menus end when their programs run.
  ExecPrgList(&gSystemGrp[3]);
  EXPECT_EQ(dbg_menu_num(), 0);
  dbg_select_create(10, 10, it.items.data(), 3, nullptr, 2);
  // Opening a menu withdraws the close-all request; if it stayed set, the new menu would be closed
  // as well.
  EXPECT_EQ(g_dbg_close_all, 0);
}

TEST_F(Menus, MarkerBlinksFourteenOnThirteenOff) {
  Items it(3);
  dbg_select_create(10, 10, it.items.data(), 3, nullptr, 2);
  std::string seen;
  for (int f = 0; f < 30; ++f) {
    frame();
    seen += marker() ? '#' : '.';
  }
  // The cycle is 27 frames long, so the 30 frames end with the first three of the second cycle.
  EXPECT_EQ(seen, std::string(14, '#') + std::string(13, '.') + "###");
  frame(DBG_PAD_DOWN);  // a move shows it again at once
  EXPECT_TRUE(marker());
  EXPECT_EQ(find_text(">")->x, 10 - 8);
  EXPECT_EQ(find_text(">")->y, 10 + 18);
}

TEST_F(Menus, ShiftJisLabelsGoThroughTheCurrentFont) {
  Items it(2);
  _DBG_SELECT* tp = dbg_select_create(10, 10, it.items.data(), 2, nullptr, 2);
  tp->flag |= DBG_SEL_SJIS | DBG_SEL_NO_HILITE;
  frame();
  frame();
  ASSERT_NE(find_text("item00"), nullptr);
  EXPECT_TRUE(find_text("item00")->sjis);
  EXPECT_EQ(highlighted(), "");
  // With the highlight off, the marker alone shows the current row. It sits 4 lower than beside
  // debug font labels.
  EXPECT_EQ(find_text(">")->y, 10 + 4);
}

TEST(DbgItems, AllocationLaysOutLabelsAndRefusesOverflow) {
  OSResetMemoryForTest();
  heap_init();
  _DBG_ITEM* items = dbg_alloc_select_item(3, 16);
  ASSERT_NE(items, nullptr);
  for (int i = 0; i < 3; ++i) {
    // Items and labels share one block: the labels start right behind the item array, 16 bytes
    // apart, so a single _vq_free releases both.
    EXPECT_EQ(items[i].str, reinterpret_cast<char*>(items + 3) + 16 * i);
    EXPECT_EQ(items[i].type, 0);
    EXPECT_EQ(items[i].str[0], 0);
  }
  _vq_free(items);
  EXPECT_EQ(dbg_alloc_select_item(0x7FFFFFFF, 0x7FFFFFFF), nullptr);
  // 0x10000000 * 64 is 2^34, whose low 32 bits are 0. A size worked out in 32 bits would look
  // tiny, so the request has to be refused instead of wrapping.
  EXPECT_EQ(dbg_alloc_select_item(0x10000000, 64), nullptr);
  EXPECT_EQ(dbg_alloc_select_item(-1, 16), nullptr);
  EXPECT_EQ(dbg_alloc_select_item(4, -16), nullptr);
}

TEST(DbgPrint, FormatsIntoTheDebugFont) {
  static std::vector<Drawn> got;
  dbg_text_services.debug_puts = [](s32 x, s32 y, u32 c, const char* s) { got.push_back({x, y, c, s, false}); };
  db_printf(1, 2, "a%d", 1);
  dbg_printf(3, 4, "b%s", "c");
  dbg_printf2(5, 6, 0x11223344, "%0300d", 7);
  // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
  // the stub in place.
  dbg_text_services = dbg_text_services_default;
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, "a1");
  EXPECT_EQ(got[0].color, kWhite);
  EXPECT_EQ(got[1].text, "bc");
  EXPECT_EQ(got[1].x, 3);
  EXPECT_EQ(got[2].color, 0x11223344u);
  // The format yields 300 digits; the text is cut to 255 characters.
  EXPECT_EQ(got[2].text.size(), 255u);
}

TEST(DbgFatal, ErrorWritesTheMessageAndStops) {
  // EXPECT_EXIT runs the call in a child process, so the stop does not end the test run, and
  // compares that process's exit code and stderr output. The ^ and $ rule out extra text around
  // the message.
  EXPECT_EXIT(error("bad value %d", 42), testing::ExitedWithCode(GH_EXIT_FATAL), "^fatal: bad value 42\n$");
}

TEST(DbgFatal, Error2WritesTheSourcePlaceFirst) {
  EXPECT_EXIT(error2("vq_test.cpp", 123, "lost %s", "it"), testing::ExitedWithCode(GH_EXIT_FATAL),
              "^fatal: vq_test.cpp:123\tlost it\n$");
}
