// The menu page framework's shared routines: the list cursor, the wipe-in,
// the bottom bar and the background sets of the top menu, the viewed member.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "engine/s_system.h"
#include "tests/engine/pkt_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
class RuvCommon : public ::testing::Test {
 protected:
  _RUV_WORK w{};
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    easy_test_reset();
    ruv_common_test_reset();
  }
  void TearDown() override { GXHostResetForTest(); }
  // The top menu's sprites and fonts 7..9 (untextured: no menu pack).
  void top_menu() {
    for (s32 k = 0; k < RUV_SPR_NUM; ++k) w.spr_ctrl[k] = ruv_spr_make(&spr_tbl[k], nullptr);
    for (s32 k = 7; k <= 9; ++k) {
      const _EASY_FNT_TBL row = {s16(100 * k), 441, 18, 18, 0xffffffffu, 255, 0, 91, "x", {}};
      w.fnt_ctrl[k] = ruv_fnt_make(&row, nullptr);
    }
  }
};

struct CurCase {
  const char* what;
  s32 dir, row, offset, rows, count;
  u32 trg;
  s32 want_row, want_offset, want_result;
};
constexpr u32 kCommonDown = 0x2200, kCommonUp = 0x1100;
const CurCase kCur[] = {
    {"five in twelve: a new press of down on entry 4 wraps to 0", 1, 4, 0, 12, 5, kCommonDown, 0, 0, 0},
    {"five in twelve: a held down on entry 4 stays", 1, 4, 0, 12, 5, 0, 4, 0, 0},
    {"five in twelve: a new press of up on entry 0 wraps to 4", -1, 0, 0, 12, 5, kCommonUp, 4, 0, 0},
    {"five in twelve: a held up on entry 0 stays", -1, 0, 0, 12, 5, 0, 0, 0, 0},
    {"thirty in twelve: down from line 11 scrolls", 1, 11, 0, 12, 30, 0, 11, 1, 0},
    {"thirty in twelve: up on line 0 scrolls back", -1, 0, 5, 12, 30, 0, 0, 4, 0},
    {"thirty in twelve: up from the first entry wraps to the last page", -1, 0, 0, 12, 30, kCommonUp, 11, 18, 0},
    {"thirty in twelve: down from the last entry wraps to the top", 1, 11, 18, 12, 30, kCommonDown, 0, 0, 0},
    {"down inside the lines moves the cursor", 1, 2, 3, 12, 30, 0, 3, 3, 0},
    {"an empty list changes nothing", 1, 2, 3, 12, 0, kCommonDown, 2, 3, -1},
    {"no direction changes nothing", 0, 2, 3, 12, 30, kCommonDown, 2, 3, -1},
};
}  // namespace

TEST(RuvCurCtrl, MovesScrollsAndWrapsOnlyOnANewPress) {
  for (const CurCase& c : kCur) {
    s32 row = c.row, offset = c.offset;
    EXPECT_EQ(ruv_cur_ctrl(c.dir, &row, &offset, c.rows, c.count, c.trg), c.want_result) << c.what;
    EXPECT_EQ(row, c.want_row) << c.what;
    EXPECT_EQ(offset, c.want_offset) << c.what;
  }
}

// A part at px 100 of width 200: hidden until the edge (640 x progress)
// passes 100, then as wide as the edge's lead, at most 200. Progress grows
// by a third of the rest: 1 - (2/3)^n is 0.9884 at n = 11 and first passes
// 0.99 at n = 12 (0.9923), the step that says done and sets 1.
TEST_F(RuvCommon, WipeInRevealsFromTheLeftStopsAtTheWidthAndEndsPast099) {
  const _EASY_SPR_TBL rows[1] = {{100, 200, 200, 20, 0, 0, 64, 16, 0xffffffffu, 255, 0, 50, 0}};
  const _EASY_LINE_TBL lines[2] = {{300, 10, 500, 10, 0xffffffffu, 255, 0, 50, {}},   // horizontal
                                   {400, 10, 400, 90, 0xffffffffu, 255, 0, 50, {}}};  // vertical at x 400
  _EASY_SPR* spr[1] = {easy_spr_init_one(&rows[0], 0)};
  _EASY_LINE* line[2] = {easy_line_init_one(&lines[0], 0), easy_line_init_one(&lines[1], 0)};
  const s32 parts[1] = {0};
  f32 progress = 0.0f;
  s32 done_at = 0;
  for (s32 n = 1; n <= 20 && !done_at; ++n) {
    const s32 r = ruv_slide_in_ctrl(spr, rows, parts, 1, line, lines, nullptr, 2);
    progress += (1.0f - progress) / 3.0f;
    const f32 edge = 640.0f * (r ? 1.0f : progress);
    const f32 vis = edge < 100.0f ? 0.0f : std::fmin(edge - 100.0f, 200.0f);
    EXPECT_FLOAT_EQ(spr[0]->spr.size[0], vis / 2.0f) << n;
    EXPECT_EQ(spr[0]->spr.uw, s32(vis)) << n;
    EXPECT_FLOAT_EQ(line[1]->inf.scale, edge < 400.0f ? 0.0f : 1.0f) << n;  // whole once passed
    const f32 h = edge < 300.0f ? 0.0f : std::fmin((edge - 300.0f) / 200.0f, 1.0f);
    EXPECT_NEAR(line[0]->inf.scale, h, 1e-5f) << n;
    if (r) done_at = n;
    else EXPECT_LT(progress, 0.99f) << n;
  }
  EXPECT_EQ(done_at, 12);
  EXPECT_FLOAT_EQ(ruv_length_scale, 1.0f);
}

TEST_F(RuvCommon, TheBottomBarGoesAndComesBackWithItsTexts) {
  top_menu();
  f32 page_scale = 0.5f;
  w.fnt_ctrl[8]->inf.alpha_scale = &page_scale;
  w.fnt_ctrl[8]->str = "とじる";
  ruv_buttonbar_onoff(&w, 0);
  for (s32 k : {10, 11, 12, 13, 14, 16}) EXPECT_EQ(w.spr_ctrl[k]->inf.alpha_max, 0.0f) << k;
  for (s32 k : {7, 8, 9}) EXPECT_EQ(w.fnt_ctrl[k]->inf.alpha_max, 0.0f) << k;
  EXPECT_EQ(w.spr_ctrl[15]->inf.alpha_max, f32(spr_tbl[15].a_max));  // not a bar sprite
  w.fnt_ctrl[8]->str = "page text";
  w.fnt_ctrl[8]->inf.alpha_scale = nullptr;
  ruv_buttonbar_onoff(&w, 1);
  for (s32 k : {10, 11, 12, 13, 14, 16}) EXPECT_EQ(w.spr_ctrl[k]->inf.alpha_max, f32(spr_tbl[k].a_max)) << k;
  EXPECT_EQ(w.fnt_ctrl[8]->inf.alpha_max, 255.0f);
  EXPECT_STREQ(w.fnt_ctrl[8]->str, "とじる");
  EXPECT_EQ(w.fnt_ctrl[8]->inf.alpha_scale, &page_scale);
}

// Mode 1 shows a type's set with sprite 6 and 7 + type; mode 2 swaps the
// sets of types 0 and 1; mode 0 fades 1..9 out.
TEST_F(RuvCommon, BackgroundSetsShowAndSwap) {
  top_menu();
  auto shown = [&](s32 k) { return w.spr_ctrl[k]->inf.alpha_max > 0.0f; };
  for (s32 k = 1; k <= 9; ++k) w.spr_ctrl[k]->inf.alpha_max = 0.0f;
  struct Step {
    s32 mode, type;
    bool want[10];  // sprites 1..9 at [1..9]
  };
  const Step steps[] = {
      {1, 2, {false, false, false, false, true, true, true, false, false, true}},
      {0, 0, {}},
      {1, 0, {false, true, true, false, false, false, true, true, false, false}},
      {2, 1, {false, false, false, true, false, false, true, false, true, false}},
      {2, 0, {false, true, true, false, false, false, true, true, false, false}},
      {7, 0, {false, true, true, false, false, false, true, true, false, false}},  // other modes: nothing
  };
  for (const Step& s : steps) {
    ruv_bg_plus_onoff(&w, s.mode, s.type);
    for (s32 k = 1; k <= 9; ++k) EXPECT_EQ(shown(k), s.want[k]) << s.mode << " " << s.type << " sprite " << k;
  }
}

// Pages that show one member: an index outside the party shows slot 0; an
// empty party has none.
TEST(RuvViewMember, OutsideThePartyIsSlotZeroAndAnEmptyPartyNone) {
  _RUV_WORK w{};
  w.party_num = 2;
  for (const auto& [view, want] : {std::pair{0, 0}, {1, 1}, {-1, 0}, {2, 0}, {99, 0}}) {
    w.view_party_no = view;
    EXPECT_EQ(ruv_view_member(&w), want) << view;
  }
  w.party_num = 0;
  w.view_party_no = 0;
  EXPECT_EQ(ruv_view_member(&w), -1);
  EXPECT_STREQ(ruv_party_name(&w, 0), "ぜんいん");
  EXPECT_STREQ(ruv_party_name(&w, -1), "ぜんいん");
}

// Figures into a page's buffer: bounded by it, digits full-width.
// Pages whose sides lead to the bag (-1): the outer sides of the first and
// last member, both sides of a single one; left of the bag the last member,
// right of it the first; an empty party only the bag.
TEST(RuvSideJumps, TheOuterSidesLeadToTheBag) {
  struct Case {
    s32 member, party, left, right;
  } cases[] = {{0, 3, -1, 1}, {1, 3, 0, 2}, {2, 3, 1, -1}, {0, 1, -1, -1}, {-1, 3, 2, 0}, {-1, 1, 0, 0}, {-1, 0, -1, -1}};
  for (const Case& c : cases) {
    s32 jump[2] = {9, 9};
    ruv_side_jumps(c.member, c.party, jump);
    EXPECT_EQ(jump[0], c.left) << c.member << " of " << c.party;
    EXPECT_EQ(jump[1], c.right) << c.member << " of " << c.party;
  }
}

TEST(RuvFmtZen, FiguresAreFullWidthAndBoundedByTheBuffer) {
  char big[32];
  ruv_fmt_zen(big, sizeof big, "%d", 999999999);
  EXPECT_STREQ(big, "９９９９９９９９９");
  char guard[24];
  std::memset(guard, 'Z', sizeof guard);
  ruv_fmt_zen(guard, 16, "%d", -2147483647);
  EXPECT_LE(std::strlen(guard), 15u);
  for (size_t i = 16; i < sizeof guard; ++i) EXPECT_EQ(guard[i], 'Z') << i;
}
