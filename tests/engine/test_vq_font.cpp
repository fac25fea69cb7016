// The text layer and the font slots on recorded lists: empty and invalid
// slots, U+3000, shadows, sizes, the per-character paths, the option lock
// and the debug text.
#include "tests/engine/font_fixture.h"
#include "game/debug_print.h"

using namespace fonttest;

namespace {
// Checks text drawing by recording the display lists a call produces and comparing the quads,
// colours, texture loads and returned widths with expected values. Most tests select a slot, set
// the options, draw inside record() and then inspect the log. That order matters because selecting
// a slot while the options are unlocked puts the default options back, including a shadow of 32.
// The helper reads a character's advance straight from the slot's font resource, so expected
// widths do not come from the drawing code under test.
s32 adv(s32 slot, u16 code) { return tFONT_ctl[slot].res.GetCharWidth(code); }
}  // namespace

TEST_F(FontTest, InvalidOrEmptySlotDrawsNothingAndMeasuresZero) {
  for (s32 type : {4, -1, 0}) {  // slot 0 is still empty before the disc fonts
    SCOPED_TRACE(type);
    // Selecting a slot outside the range is tolerated here and leaves a width of 0, whereas the
    // tFONT calls in the last test stop the program for such a slot.
    font_select(type);
    EXPECT_EQ(gFontWork.font_w, 0);
    u32 n = 0;
    QuadLog log = record([&] {
      EXPECT_EQ(font_puts_sjis(10, 10, 0, 0xFFFFFFFF, "AB"), 0);
      EXPECT_EQ(font_puts(10, 10, 0, 0xFFFFFFFF, u"AB"), 0);
      EXPECT_EQ(font_puts_sjis_wh(10, 10, 0, 12, 12, 0xFFFFFFFF, "AB"), 0);
      // With no font the advance counts as 0, but the shift is still added per character: 2
      // characters * 2 = 4.
      EXPECT_EQ(font_puts_sjisL(10, 10, 0, 0xFFFFFFFF, "AB", 2), 4);  // only the shifts
      EXPECT_EQ(font_puts_sjis_whL(10, 10, 0, 12, 12, 0xFFFFFFFF, "AB", 0), 0);
      EXPECT_EQ(strdot_sjis("AB"), 0);
    }, &n);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(log.quads.empty());
  }
}

TEST_F(FontTest, SelectReportsTheSlotSizeAndThePreviousSlot) {
  EXPECT_EQ(font_select(3), 0);
  EXPECT_EQ(font_type_get(), 3);
  EXPECT_EQ(gFontWork.font_w, 26);
  EXPECT_EQ(gFontWork.font_h, tFONT_GetHeight(3));
  // The return value is the slot selected before the call, so this gives the 3 chosen above.
  EXPECT_EQ(font_select(1), 3);
}

TEST_F(FontTest, IdeographicSpaceIsMeasuredAndDrawnAsASpace) {
  font_select(3);
  const s32 space = adv(3, 0x20);
  ASSERT_GT(space, 0);
  // If both advances were equal, the checks below could not tell the replaced character from the
  // font's own.
  EXPECT_NE(space, adv(3, 0x3000));  // the font's own U+3000 is wider
  QuadLog log = record([&] {
    EXPECT_EQ(font_puts_sjis(0, 0, 0, 0xFFFFFFFF, "\x81\x40\x81\x40"), 2 * space);
    EXPECT_EQ(font_puts(0, 0, 0, 0xFFFFFFFF, u"\u3000\u3000\u3000"), 3 * space);
    EXPECT_EQ(font_puts_sjisL(0, 0, 0, 0xFFFFFFFF, "\x81\x40", 0), space);
  });
  EXPECT_TRUE(log.quads.empty());  // a space has no picture
  EXPECT_EQ(strdot_sjis("\x81\x40\x81\x40"), 2 * space);
  EXPECT_EQ(strdot_sjis(""), 0);
  EXPECT_EQ(font_puts_sjis(0, 0, 0, 0xFFFFFFFF, ""), 0);
}

TEST_F(FontTest, ShadowOffsetIsTheOptionShiftedByFour) {
  struct Case { s32 shadow, offset; };
  // The offset is shadow >> 4: 15 gives 0, 16 gives 1 and 32 gives 2. A negative option such as
  // -32 draws no shadow at all, rather than one up and to the left.
  for (Case c : {Case{15, 0}, Case{16, 1}, Case{32, 2}, Case{0, 0}, Case{-32, 0}}) {
    SCOPED_TRACE(c.shadow);
    font_select(3);
    FONT_OPT o{0, 0, 0, 0, c.shadow};
    // This must follow font_select, which would otherwise overwrite the option with its default.
    font_opt_set(&o);
    for (int path = 0; path < 3; ++path) {
      QuadLog log = record([&] {
        if (path == 0) font_puts_sjis(100, 50, 7, 0xFF8040FF, "A");
        if (path == 1) font_puts(100, 50, 7, 0xFF8040FF, u"A");
        if (path == 2) font_puts_sjisL(100, 50, 7, 0xFF8040FF, "A", 0);
      });
      ASSERT_EQ(log.quads.size(), c.offset ? 2u : 1u);
      // The shadow quad is recorded before its text, so the text lies on top: back() is the text
      // and front() the shadow.
      const Quad& text = log.quads.back();
      EXPECT_EQ(text.color, 0xFF8040FFu);
      EXPECT_EQ(text.z, 7.0f);
      if (c.offset) {
        const Quad& sh = log.quads.front();
        EXPECT_EQ(sh.color, 0x00000050u);
        EXPECT_EQ(sh.x0 - text.x0, f32(c.offset));
        EXPECT_EQ(sh.y0 - text.y0, f32(c.offset));
        EXPECT_EQ(sh.z, 7.0f);
      }
    }
  }
}

TEST_F(FontTest, ShadowAlphaIsTheTextAlphaAtMost0x50) {
  font_select(3);  // 2-pixel shadow
  for (u32 alpha : {0xFFu, 0x50u, 0x30u, 0x00u}) {
    QuadLog log = record([&] { font_puts_sjis(0, 0, 0, 0x12345600 | alpha, "AB"); });
    // Each of the two characters gives a shadow and a text quad, 4 in all, even when the alpha is
    // 0.
    ASSERT_EQ(log.quads.size(), 4u);
    EXPECT_EQ(log.quads[0].color, std::min(alpha, 0x50u));
    EXPECT_EQ(log.quads[1].color, 0x12345600 | alpha);
  }
}

TEST_F(FontTest, SizedTextThenTheFontsOwnSize) {
  font_select(3);
  FONT_OPT o{0, 0, 0, 0, 0};
  font_opt_set(&o);
  const f32 h = f32(tFONT_GetHeight(3));
  QuadLog log = record([&] {
    // The product is formed before the division, so the fraction is dropped once for the string
    // and not per character. An advance of 17, for instance, would give 34 * 12 / 26 = 15, not 2 *
    // 7 = 14.
    EXPECT_EQ(font_puts_sjis_wh(0, 0, 0, 12, 12, 0xFFFFFFFF, "AA"), 2 * adv(3, 'A') * 12 / 26);
    // Sized and plain calls alternate so that a size left behind by one call would show in the
    // height of the next.
    font_puts_sjis(0, 100, 0, 0xFFFFFFFF, "A");
    font_puts_sjis_whL(0, 200, 0, 12, 12, 0xFFFFFFFF, "A", 0);
    font_puts_sjisL(0, 300, 0, 0xFFFFFFFF, "A", 0);
  });
  ASSERT_EQ(log.quads.size(), 5u);
  EXPECT_FLOAT_EQ(log.quads[0].y1 - log.quads[0].y0, 12.0f);
  EXPECT_FLOAT_EQ(log.quads[2].y1 - log.quads[2].y0, h);
  EXPECT_FLOAT_EQ(log.quads[3].y1 - log.quads[3].y0, 12.0f);
  EXPECT_FLOAT_EQ(log.quads[4].y1 - log.quads[4].y0, h);
}

TEST_F(FontTest, PerCharacterPenMovesByAdvancePlusShift) {
  // Full-width characters of a 20-pixel font advance 20 each.
  make_slot(0, 20, u"あいう");
  font_select(0);
  ASSERT_EQ(adv(0, u'あ'), 20);
  u32 lists = 0;
  // Each step is 20 + 2, so three characters give 66; the start position 10 is not part of the
  // result.
  QuadLog log = record([&] { EXPECT_EQ(font_puts_sjisL(10, 0, 0, 0xFFFFFFFF, "あいう", 2), 66); }, &lists);
  EXPECT_EQ(lists, 3u);  // one display list per character
  FONT_OPT o{0, 0, 0, 0, 0};
  font_opt_set(&o);
  // Half size makes the advance 10, and the shift of -1 makes each step 9. The shadow is off, so
  // quads[1] is the second character and not the first one's text.
  log = record([&] { EXPECT_EQ(font_puts_sjis_whL(10, 0, 0, 10, 10, 0xFFFFFFFF, "あいう", -1), 3 * 9); });
  ASSERT_EQ(log.quads.size(), 3u);
  EXPECT_FLOAT_EQ(log.quads[1].x0 - log.quads[0].x0, 9.0f);
}

TEST_F(FontTest, PerCharacterDrawingSwitchesFilteringOffThenOn) {
  font_select(3);
  const QuadLog on = record([] { font_puts_sjis(0, 0, 0, 0xFFFFFFFF, "A"); });
  const QuadLog off = record([] { font_puts_sjisL(0, 0, 0, 0xFFFFFFFF, "A", 0); });
  ASSERT_FALSE(on.tex_loads.empty());
  ASSERT_FALSE(off.tex_loads.empty());
  // The filter is part of the recorded texture load, so differing loads for the same glyph show
  // that the mode changed.
  EXPECT_NE(on.tex_loads[0], off.tex_loads[0]);
  EXPECT_TRUE(tFONT_ctl[3].pen.LinearFilter());  // on again afterwards
  // Locked options and developer value 5 keep filtering on.
  flag_bit_set(3853);
  debug_val[5] = 1.0f;
  const QuadLog kept = record([] { font_puts_sjisL(0, 0, 0, 0xFFFFFFFF, "A", 0); });
  ASSERT_FALSE(kept.tex_loads.empty());
  EXPECT_EQ(kept.tex_loads[0], on.tex_loads[0]);
  // Below 1.0 it goes off even while locked; after the call it is on.
  debug_val[5] = 0.5f;
  const QuadLog low = record([] { font_puts_sjisL(0, 0, 0, 0xFFFFFFFF, "A", 0); });
  EXPECT_EQ(low.tex_loads.at(0), off.tex_loads[0]);
  // Filtering is off before the call and on after it, so the call sets it on and does not restore
  // the earlier state.
  tFONT_SetLinearFilter(0);
  font_puts_sjisL(0, 0, 0, 0xFFFFFFFF, "A", 0);
  EXPECT_TRUE(tFONT_ctl[3].pen.LinearFilter());
}

TEST_F(FontTest, OptionLockKeepsAZeroShadow) {
  FONT_OPT zero{1, 2, 3, 4, 0};
  flag_bit_set(3853);
  // Written directly, because font_opt_set has no effect while the lock flag is set.
  font_opt = zero;
  font_select(3);
  FONT_OPT got;
  font_opt_get(&got);
  EXPECT_EQ(std::memcmp(&got, &zero, sizeof got), 0);
  FONT_OPT other{0, 0, 0, 0, 48};
  font_opt_set(&other);  // ignored while locked
  font_opt_get(&got);
  EXPECT_EQ(got.font_shadow, 0);
  EXPECT_EQ(record([] { font_puts_sjis(0, 0, 0, 0xFFFFFFFF, "A"); }).quads.size(), 1u);
  EXPECT_EQ(font_opt_reset()->font_shadow, 32);  // an explicit reset always resets
  font_opt = zero;
  // Flag 3853 lies in byte 3853 / 8 = 481, so clearing that byte releases the lock and the next
  // font_select restores the defaults.
  GameEnv.bit_flag[481] = 0;
  font_select(3);
  font_opt_get(&got);
  EXPECT_EQ(got.font_shadow, 32);
  EXPECT_EQ(got.font_height_add, 0);
  EXPECT_EQ(record([] { font_puts_sjis(0, 0, 0, 0xFFFFFFFF, "A"); }).quads.size(), 2u);
}

TEST_F(FontTest, SizedPerCharacterDepthBelowZeroIsZero) {
  font_select(3);
  QuadLog log = record([] { font_puts_sjis_whL(0, 0, -5, 20, 20, 0xFFFFFFFF, "A", 0); });
  ASSERT_FALSE(log.quads.empty());
  for (const Quad& q : log.quads) EXPECT_EQ(q.z, 0.0f);
}

TEST_F(FontTest, DebugTextGoesToItsListInSlotTwoAndPutsBothBack) {
  make_slot(2, 16, u"AB");
  font_select(3);
  _PRIM_LIST* window = WindowPrim;
  // An unchanged write position shows that nothing was added to the window list.
  _PRIM_ENTRY* window_from = WindowPrim->cur;
  u32 n = 0;
  QuadLog log = record(DbgFontPrim, [] { dbg_font_puts(5, 6, 0xFFFFFFFF, "AB"); }, &n);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(WindowPrim, window);
  EXPECT_EQ(WindowPrim->cur, window_from);
  EXPECT_EQ(font_type_get(), 3);
  EXPECT_EQ(gFontWork.font_w, 26);
  ASSERT_EQ(log.quads.size(), 4u);  // shadow and text of each
  // quads[1] is the text of the first character; its height comes from slot 2 although slot 3 was
  // selected by the caller.
  EXPECT_FLOAT_EQ(log.quads[1].y1 - log.quads[1].y0, f32(tFONT_GetHeight(2)));
  EXPECT_EQ(log.quads[1].z, 0.0f);
}

TEST_F(FontTest, WholeStringCutAt255UnitsAndLineFeedGoesBackToTheStart) {
  font_select(3);
  std::u16string s(300, u'A');
  EXPECT_EQ(font_puts(0, 0, 0, 0xFFFFFFFF, s.c_str()), 255 * adv(3, 'A'));
  FONT_OPT o{0, 0, 0, 0, 0};
  font_opt_set(&o);
  // The second line is shorter than the first and does not add to the result, so the width is two
  // advances, not three. This relies on B advancing as far as A.
  QuadLog log = record([] { EXPECT_EQ(font_puts(40, 10, 0, 0xFFFFFFFF, u"AB\nA"), 2 * adv(3, 'A')); });
  ASSERT_EQ(log.quads.size(), 3u);
  EXPECT_EQ(log.quads[2].x0, log.quads[0].x0);
  EXPECT_EQ(log.quads[2].y0 - log.quads[0].y0, f32(tFONT_ctl[3].res.GetLineFeed()));
}

TEST_F(FontTest, OptionBlockAndClutStartValues) {
  FONT_OPT o{48, 1, 2, 3, 7};
  font_opt_set(&o);
  FONT_OPT got;
  font_opt_get(&got);
  EXPECT_EQ(std::memcmp(&got, &o, sizeof o), 0);
  FONT_OPT* r = font_opt_reset();
  EXPECT_EQ(r, &font_opt);
  EXPECT_EQ(r->font_height_add, 0);
  EXPECT_EQ(r->font_shadow, 32);
  // The low three bytes stay 0xFFFFFF while the top byte rises by 8 per entry: entry 15 is
  // 0x78FFFFFF.
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(gIDX4Alpha_CLUT[i], (8 * i) << 24 | 0xFFFFFF);
}

TEST_F(FontTest, SecondCreateOfASlotStops) {
  make_slot(2, 16, u"A");
  // EXPECT_EXIT runs the call in a child process, so the stop does not end the test run.
  EXPECT_EXIT(tFONT_CreateWait(2, system_font_26), ::testing::ExitedWithCode(70),
              "jx_font:[0-9]+: SameFont Creates Twice");
}

TEST_F(FontTest, FatalStopsNameTheUnitAndLine) {
  EXPECT_EXIT(tFONT_CreateWait(4, system_font_26), ::testing::ExitedWithCode(70), "jx_font:[0-9]+: Font Create Type is wrong.");
  EXPECT_EXIT(tFONT_Delete(-1), ::testing::ExitedWithCode(70), "jx_font:[0-9]+: Font Delete Type is wrong.");
  EXPECT_EXIT(tFONT_GetWidth(4), ::testing::ExitedWithCode(70), "jx_font:[0-9]+: ");
  static u8 damaged[64] = {'G', 'H', 'F', 'N', 0, 0, 0, 64};
  // Slot 1 is in range, so this stop comes from the font data and not from the slot check.
  EXPECT_EXIT(tFONT_CreateWait(1, damaged), ::testing::ExitedWithCode(70),
              "jx_font:[0-9]+: NW4R:Failed assertion bSuccess");
}
