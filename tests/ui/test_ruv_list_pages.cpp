// Menu pages 11 (the held licences) and 12 (the job list) built on small
// sheets in memory: their lists, counters, knobs, stripes, cursors and
// details, and what hostile game states and sheets leave them reading.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "tests/engine/pkt_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_11.h"
#include "ui/ruv_12.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

namespace {
struct Lic {
  s32 id;
  const char *name, *lv, *txt, *txt2;
};
struct Job {
  s32 id;
  const char* name;
  s32 day_money, money;
  const char* client;
};

template <size_t N>
void put(char (&dst)[N], const char* s) {
  std::memset(dst, 0, N);
  if (s) std::memcpy(dst, s, std::min(std::strlen(s), N));  // may fill the field without a terminator
}

class ListPages : public ::testing::Test {
 protected:
  static constexpr s32 kAllRows = 0x7fffffff;  // the sheet's count: its rows
  _RUV_WORK w{};
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    easy_test_reset();
    reset();
  }
  // A fresh game state and no sheets, for each case of a table.
  static void reset() {
    ruv_common_test_reset();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    std::memset(MPadData, 0, sizeof MPadData);
    license_param_sheet = work_param_sheet = nullptr;
  }
  void TearDown() override {
    license_param_sheet = work_param_sheet = nullptr;
    GXHostResetForTest();
  }
  static PARAM_SHEET* sheet(void* rows, s32 n) {
    auto* sh = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
    sh->tag = rows;
    sh->tag_max = s16(n);
    return sh;
  }
  static void licences(const std::vector<Lic>& rows, s32 count = kAllRows) {
    auto* r = static_cast<LICENSE_PARAM_SHEET_TAG*>(_vq_mallocf(u32((rows.size() + 1) * sizeof(LICENSE_PARAM_SHEET_TAG)), 0));
    for (size_t i = 0; i < rows.size(); ++i) {
      r[i].id = u16(rows[i].id);
      put(r[i].name, rows[i].name);
      put(r[i].lv_name, rows[i].lv);
      put(r[i].txt, rows[i].txt);
      put(r[i].txt2, rows[i].txt2);
    }
    license_param_sheet = sheet(r, count == kAllRows ? s32(rows.size()) : count);
  }
  static void jobs(const std::vector<Job>& rows, s32 count = kAllRows) {
    auto* r = static_cast<WORK_PARAM_SHEET_TAG*>(_vq_mallocf(u32((rows.size() + 1) * sizeof(WORK_PARAM_SHEET_TAG)), 0));
    for (size_t i = 0; i < rows.size(); ++i) {
      r[i].id = u16(rows[i].id);
      put(r[i].name, rows[i].name);
      r[i].day_money = rows[i].day_money;
      r[i].money = rows[i].money;
      put(r[i].client, rows[i].client);
      put(r[i].c_text, "c1");
      put(r[i].text5, "t5");
    }
    work_param_sheet = sheet(r, count == kAllRows ? s32(rows.size()) : count);
  }
  static void hold(s32 id) { GameEnv.license[id >> 3] = u8(GameEnv.license[id >> 3] | (1 << (id & 7))); }
  // One frame of a new press (and its repeat) of `key` on the first pad.
  static void press(u32 key) { MPadData[0].trg = MPadData[0].rpt = key; }
  static std::string str(const _EASY_FNT* f) { return f && f->str ? f->str : "(none)"; }
  static f32 alpha(const _EASY_SPR* s) { return s ? s->inf.alpha_max : -1.0f; }
};

// Ten licences named L1..L10 (ids 1..10) with grades G1..G10.
std::vector<Lic> ten_licences() {
  static std::vector<std::string> names, grades;
  names.clear(), grades.clear();
  names.reserve(10), grades.reserve(10);
  std::vector<Lic> rows;
  for (s32 i = 1; i <= 10; ++i) {
    names.push_back("L" + std::to_string(i));
    grades.push_back("G" + std::to_string(i));
  }
  for (s32 i = 0; i < 10; ++i) rows.push_back({i + 1, names[i].c_str(), grades[i].c_str(), "desc", "desc2"});
  return rows;
}
}  // namespace

struct Page11Case {
  const char* what;
  s32 held;    // licences 1..held held of the ten
  s32 downs;   // presses of down after the start
  const char *pos, *count, *row0, *txt;
  bool cursor;
  s32 knob_len;
  f32 knob_y, stripe_shift;
};
// The knob: max(32, int(167 x min(1, 8 / n))), its travel (167 - len) /
// (n - 8) a row from y 122; stripes 23 lower at an odd offset.
const Page11Case kPage11[] = {
    {"no licence: 0 of 0, no cursor, empty description, down does nothing", 0, 3, "０", "０", "(none)", "", false, 167, 122, 0},
    {"exactly 8: the knob fills the bar and stays after a wrap", 8, 8, "１", "８", "L1", "desc", true, 167, 122, 0},
    {"ten, cursor on the 8th row", 10, 7, "８", "１０", "L1", "desc", true, 133, 122, 0},
    {"ten scrolled by one: the stripes shift, the knob moves 17", 10, 8, "９", "１０", "L2", "desc", true, 133, 139, 23},
    {"ten scrolled by two: the stripes back", 10, 9, "１０", "１０", "L3", "desc", true, 133, 156, 0},
    {"ten, a new press of down on the last wraps to the top", 10, 10, "１", "１０", "L1", "desc", true, 133, 122, 0},
};

TEST_F(ListPages, LicencePageCountersKnobStripesAndCursor) {
  for (const Page11Case& c : kPage11) {
    reset();
    licences(ten_licences());
    for (s32 id = 1; id <= c.held; ++id) hold(id);
    RUV_11_WORK p{};
    p.w = &w;
    ruv_11_build(&p);
    for (s32 i = 0; i < c.downs; ++i) {
      press(RUV_KEY_DOWN);
      EXPECT_FALSE(ruv_11_input(&p)) << c.what;
    }
    EXPECT_EQ(str(p.fnt_ctrl[0]), c.pos) << c.what;
    EXPECT_EQ(str(p.fnt_ctrl[2]), c.count) << c.what;
    EXPECT_EQ(str(p.fnt_list_ctrl[0]), c.row0) << c.what;
    EXPECT_EQ(str(p.fnt_ctrl[3]), c.txt) << c.what;
    EXPECT_EQ(alpha(p.spr_ctrl[10]) > 0, c.cursor) << c.what;
    EXPECT_EQ(alpha(p.spr_ctrl[11]) > 0, c.cursor) << c.what;
    if (c.cursor) {
      EXPECT_EQ(p.spr_ctrl[10]->inf.destination[1], 117 + 23 * p.row) << c.what;
    }
    ASSERT_NE(p.spr_ctrl[14], nullptr);
    EXPECT_EQ(p.spr_ctrl[14]->spr.size[1], c.knob_len / 2.0f) << c.what;
    EXPECT_EQ(p.spr_ctrl[14]->inf.pos[1], c.knob_y) << c.what;
    for (s32 k = 2; k <= 9; ++k)
      EXPECT_EQ(p.spr_ctrl[k]->inf.pos[1], spr_tbl_11[k].py + c.stripe_shift) << c.what << " stripe " << k;
    // Rows are built only below the number held.
    for (s32 r = 0; r < RUV_11_ROWS; ++r) EXPECT_EQ(p.fnt_list_ctrl[r] != nullptr, r < c.held) << c.what << " row " << r;
    press(RUV_KEY_CANCEL);
    EXPECT_TRUE(ruv_11_input(&p)) << c.what;
    ruv_11_free(&p);
  }
}

// Held in sheet order; "0" texts show empty; ids of 128 and more are not
// held even with every bit of the licence bytes set; fields filling their
// width without a terminator are cut at the width.
TEST_F(ListPages, LicenceRowsInSheetOrderWithEmptyZeroTexts) {
  licences({{9, "nine", "0", "0", "second"},
            {200, "far", "A", "x", "y"},
            {2, "two", "B", "0123456789012345678901234567890123456789012345678901234567890123", "0"},
            {128, "edge", "C", "x", "y"},
            {5, "abcdefghijklmnopqrstuvwxyz012345", "D", "x", "y"}});
  std::memset(GameEnv.license, 0xff, sizeof GameEnv.license);
  std::memset(GameEnv.work, 0xff, sizeof GameEnv.work);  // the bytes after the licence bits, all set
  RUV_11_WORK p{};
  p.w = &w;
  ruv_11_build(&p);
  ASSERT_EQ(p.num, 3);
  EXPECT_EQ(p.license_type[0], 9);
  EXPECT_EQ(p.license_type[1], 2);
  EXPECT_EQ(p.license_type[2], 5);
  EXPECT_EQ(str(p.fnt_list_ctrl[0]), "nine");
  EXPECT_EQ(str(p.fnt_list_ctrl2[0]), "");
  EXPECT_EQ(str(p.fnt_ctrl[3]), "");
  EXPECT_EQ(str(p.fnt_ctrl[4]), "second");
  EXPECT_EQ(str(p.fnt_list_ctrl[2]), "abcdefghijklmnopqrstuvwxyz012345");
  press(RUV_KEY_DOWN);
  ruv_11_input(&p);
  EXPECT_EQ(str(p.fnt_ctrl[3]), "0123456789012345678901234567890123456789012345678901234567890123");
  EXPECT_EQ(str(p.fnt_ctrl[4]), "");
  // Up from the second row, then up again wraps to the last.
  press(RUV_KEY_UP);
  ruv_11_input(&p);
  press(RUV_KEY_UP);
  ruv_11_input(&p);
  EXPECT_EQ(str(p.fnt_ctrl[0]), "３");
  ruv_11_free(&p);
  for (s32 id : {127, 128, 255, -1, 0x7fffffff}) EXPECT_EQ(ruv_license_held(id), id == 127) << id;
}

TEST_F(ListPages, JobPageNewestFirstWithIconsPayAndBonus) {
  jobs({{1, "Courier", 120, 0, "Boss A"}, {2, "Guard", 300, 5000, "0"}, {3, "0", 50, 7, "Boss C"}});
  GameEnv.work[0][0] = 1, GameEnv.work[0][1] = 0;
  GameEnv.work[1][0] = 2, GameEnv.work[1][1] = 2;
  GameEnv.work[7][0] = 3, GameEnv.work[7][1] = 4;
  RUV_12_WORK p{};
  p.w = &w;
  ruv_12_build(&p);
  ASSERT_EQ(p.num, 3);
  // The last entry of the work list first.
  const s32 want_type[3] = {3, 2, 1}, want_grade[3] = {4, 2, 0};
  for (s32 i = 0; i < 3; ++i) {
    EXPECT_EQ(p.work_type[i], want_type[i]);
    EXPECT_EQ(p.work_grade[i], want_grade[i]);
  }
  EXPECT_EQ(str(p.fnt_list_ctrl[0]), "");  // the name "0"
  EXPECT_EQ(str(p.fnt_list_ctrl[1]), "Guard");
  EXPECT_EQ(p.fnt_list_ctrl[3], nullptr);
  for (s32 r = 0; r < RUV_12_ROWS; ++r) EXPECT_EQ(alpha(p.spr_ctrl[15 + r]) > 0, r < 3) << r;
  struct Step {
    const char *pos, *client, *pay, *bonus;
    bool bonus_shown;
  };
  // Job 3 (bonus 7), job 2 (client "0", bonus 5000), job 1 (no bonus).
  const Step steps[] = {{"１", "Boss C", "５０", "７", true},
                        {"２", "", "３００", "５０００", true},
                        {"３", "Boss A", "１２０", "０", false}};
  for (const Step& s : steps) {
    EXPECT_EQ(str(p.fnt_ctrl[0]), s.pos);
    EXPECT_EQ(str(p.fnt_ctrl[2]), "３");
    EXPECT_EQ(str(p.fnt_ctrl[4]), s.client) << s.pos;
    EXPECT_EQ(str(p.fnt_ctrl[5]), "c1") << s.pos;
    EXPECT_EQ(str(p.fnt_ctrl[11]), "t5") << s.pos;
    EXPECT_EQ(str(p.fnt_ctrl[14]), s.pay) << s.pos;
    EXPECT_EQ(str(p.fnt_ctrl[15]), s.bonus) << s.pos;
    for (s32 k : {13, 15, 17}) EXPECT_EQ(p.fnt_ctrl[k]->inf.alpha_max, s.bonus_shown ? 255.0f : 0.0f) << s.pos << " " << k;
    EXPECT_EQ(p.spr_ctrl[13]->inf.destination[1], 117 + 23 * p.row);
    press(RUV_KEY_DOWN);
    EXPECT_FALSE(ruv_12_input(&p));
  }
  ruv_12_free(&p);
}

TEST_F(ListPages, EmptyJobListShowsNothingAndOnlyCancelActs) {
  jobs({{1, "Courier", 120, 0, "Boss A"}});
  RUV_12_WORK p{};
  p.w = &w;
  ruv_12_build(&p);
  for (u32 key : {RUV_KEY_DOWN, RUV_KEY_UP, RUV_KEY_DECIDE, RUV_KEY_LEFT}) {
    press(key);
    EXPECT_FALSE(ruv_12_input(&p)) << key;
    EXPECT_EQ(p.row + p.scroll, 0) << key;
  }
  EXPECT_EQ(str(p.fnt_ctrl[0]), "０");
  EXPECT_EQ(str(p.fnt_ctrl[2]), "０");
  for (s32 k = 4; k <= 11; ++k) EXPECT_EQ(str(p.fnt_ctrl[k]), "") << k;
  EXPECT_EQ(str(p.fnt_ctrl[14]), "");
  EXPECT_EQ(alpha(p.spr_ctrl[13]), 0.0f);
  EXPECT_EQ(alpha(p.spr_ctrl[14]), 0.0f);
  EXPECT_EQ(p.spr_ctrl[4]->spr.size[1], 259 / 2.0f);
  press(RUV_KEY_CANCEL);
  EXPECT_TRUE(ruv_12_input(&p));
  ruv_12_free(&p);
}

// The knob of the job list: max(32, int(259 x min(1, 12 / n))), travel
// (258 - len) / (n - 12) a row; the licence list's over 167.
TEST(ListKnob, LengthAndTravel) {
  struct Case {
    s32 n, rows, rail, span, len;
    f32 step;
  } cases[] = {{0, 12, 259, 258, 259, 0}, {12, 12, 259, 258, 259, 0}, {24, 12, 259, 258, 129, 129 / 12.0f},
               {200, 12, 259, 258, 32, 226 / 188.0f}, {10, 8, 167, 167, 133, 17}, {-3, 8, 167, 167, 167, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ruv_list_knob_len(c.n, c.rows, c.rail), c.len) << c.n;
    EXPECT_FLOAT_EQ(ruv_list_knob_step(c.n, c.rows, c.span, c.len), c.step) << c.n;
  }
}

// Hostile game states and sheets: licence bits beyond the sheet, jobs
// without rows, values out of the icon table, a full work list longer than
// the sheet, negative row counts. Nothing outside GameEnv, the sheets or
// the page's arrays is read (the sanitizer preset runs this too).
TEST_F(ListPages, HostileStatesReadNothingOutside) {
  struct Case {
    const char* what;
    s32 lic_count, job_count;  // the sheets' row counts (rows really present: 2)
    s32 work_id, work_value, work_entries;
    s32 want_lic, want_jobs;
    bool icon;
  } cases[] = {
      {"every licence bit, jobs without rows, value -1", 2, 2, 100, -1, 4, 2, 4, false},
      {"value 9 has no icon", 2, 2, 1, 9, 1, 2, 1, false},
      {"value 4 has one", 2, 2, 1, 4, 1, 2, 1, true},
      {"all 256 entries live, sheet of 2 rows", 2, 2, 2, 0, 256, 2, 256, true},
      {"negative row counts count as 0", -5, -1, 1, 0, 3, 0, 3, true},
      {"negative ids are free entries", 2, 2, -7, 0, 256, 2, 0, false},
  };
  for (const Case& c : cases) {
    reset();
    licences({{1, "one", "A", "a", "b"}, {127, "last", "B", "a", "b"}}, c.lic_count);
    jobs({{1, "Courier", 120, 0, "Boss"}, {2, "Guard", 300, 9, "Boss"}}, c.job_count);
    std::memset(GameEnv.license, 0xff, sizeof GameEnv.license);
    for (s32 i = 0; i < c.work_entries; ++i) GameEnv.work[i][0] = s8(c.work_id), GameEnv.work[i][1] = s8(c.work_value);
    RUV_11_WORK p11{};
    p11.w = &w;
    ruv_11_build(&p11);
    EXPECT_EQ(p11.num, c.want_lic) << c.what;
    for (s32 i = 0; i < 12; ++i) {
      press(i % 3 ? RUV_KEY_DOWN : RUV_KEY_UP);
      ruv_11_input(&p11);
    }
    ruv_11_free(&p11);
    RUV_12_WORK p12{};
    p12.w = &w;
    ruv_12_build(&p12);
    EXPECT_EQ(p12.num, c.want_jobs) << c.what;
    if (c.want_jobs) {
      EXPECT_EQ(alpha(p12.spr_ctrl[15]) > 0, c.icon) << c.what;
    }
    for (s32 i = 0; i < 300; ++i) {
      press(i % 5 ? RUV_KEY_DOWN : RUV_KEY_UP);
      ruv_12_input(&p12);
    }
    ruv_12_free(&p12);
  }
  for (s32 v : {-128, -1, 5, 9, 127}) EXPECT_EQ(ruv_12_icon(v), nullptr) << v;
  const char* const want[5] = {"w_icon5.tpl", "w_icon4.tpl", "w_icon3.tpl", "w_icon2.tpl", "w_icon1.tpl"};
  for (s32 v = 0; v < 5; ++v) EXPECT_STREQ(ruv_12_icon(v), want[v]) << v;
}
