// Story chapters: the chapter from the milestone flags, the chapter tables,
// and the developer tool's jumps with their presets, resets and grants.
#include <gtest/gtest.h>
#include <cstring>
#include "game/game_env.h"
#include "script/scp_chapter.h"
#include "script/scp_fade.h"
#include "tests/script/scp_state_fixture.h"

namespace {

// The items the jumps give and take, added to the state tests' sheet.
std::string chapter_items() {
  const char8_t* names[] = {u8"ＲＵＶ",         u8"壁紙１　ブルー", u8"インカム",     u8"ミュージアムパス",
                            u8"金のストラップ", u8"精霊の詩　白紙", u8"変身カプセル", u8"ＧＰＳカード",
                            u8"カタログレゾネ"};
  std::string s;
  for (int i = 0; i < 9; ++i) s += state_test::item_row(121 + i, utf8(names[i]), "type = 3\n");
  return s;
}

// Characters 1 to 4 of 25 levels each (the jumps set levels 7, 8 and 22).
std::string long_characters() {
  std::string s = "[pc_param.bin]\n";
  for (int id = 1; id <= 4; ++id) {
    s += "row 0\nid = " + std::to_string(id) + "\nname = c" + std::to_string(id) + "\n";
    for (int lv = 1; lv <= 25; ++lv)
      s += party_test::lv_row(lv, 100L * (lv - 1) * lv, "0",
                              "hp_max_2 = " + std::to_string(10 * lv) + "\nhp_max_3 = " + std::to_string(10 * lv) + "\n");
  }
  return s;
}

class ScpChapter : public state_test::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    load_sheets(party_test::characters());
  }
  void load_sheets(const std::string& characters) {
    load(party_test::forces() + state_test::heal_force() + characters + party_test::licences() + state_test::items() +
         chapter_items() + state_test::others() + "[single_word_param.bin]\n" + state_test::single_rows());
  }
};

// The milestones as written: chapter, the flag that starts it, newest first.
constexpr s32 kMilestones[][2] = {
    {52, 44},  {51, 1414}, {50, 1494}, {49, 1088}, {48, 1066}, {47, 1055}, {46, 926}, {44, 914}, {43, 905},
    {42, 894}, {41, 886},  {40, 874},  {39, 855},  {38, 823},  {36, 812},  {35, 798}, {34, 784}, {33, 1238},
    {32, 675}, {30, 624},  {29, 1261}, {28, 521},  {27, 482},  {26, 466},  {25, 457}, {24, 366}, {23, 335},
    {22, 429}, {20, 400},  {19, 383},  {18, 304},  {16, 292},  {15, 268},  {13, 252}, {12, 244}, {11, 232},
    {10, 226}, {9, 191},   {7, 178},   {6, 163},   {5, 156},   {4, 144},   {3, 135},  {2, 107},
};
}  // namespace

// Each milestone alone gives its chapter, and wins over every later row's
// flag; no flag is chapter 1; the out-of-order flags 1238 and 1261 win over
// the lower-numbered flags of the rows after them.
TEST_F(ScpChapter, MilestonesDecideNewestFirst) {
  EXPECT_EQ(get_chapter(), 1);
  for (size_t i = 0; i < std::size(kMilestones); ++i) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (size_t j = i; j < std::size(kMilestones); ++j) flag_bit_set(u32(kMilestones[j][1]));
    EXPECT_EQ(get_chapter(), kMilestones[i][0]) << kMilestones[i][1];
  }
  struct Case {
    std::vector<u32> flags;
    s32 chapter;
  } cases[] = {{{107}, 2}, {{1238, 675}, 33}, {{1261, 624}, 30}, {{1261, 521}, 29},
               {{44, 1414, 107, 1238}, 52}, {{1, 8, 14, 4000}, 1}};
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    for (u32 f : c.flags) flag_bit_set(f);
    EXPECT_EQ(get_chapter(), c.chapter) << c.flags[0];
  }
}

// The tables as written: the names at the ends of each part, the pages
// newest first with their next-page entries, the pillar rows.
TEST_F(ScpChapter, TablesAsWritten) {
  EXPECT_EQ(chapter_data[0], nullptr);
  struct Name {
    s32 n;
    const char* text;
  } names[] = {{1, "2_a 旅立ち"},         {28, "7_g zidの死"},     {52, "28_a 聖者の島　エンディング後"},
               {53, "99 debug"},           {54, "DEBUG_CHAPTER_1st"}, {55, "param_up"},
               {56, "7_d ボンボン占い師１"}, {98, "28_g 大自然界　エンディング後"},
               {99, "tomo5 トモダチ度５"},  {100, "enemy_reset ダークローグブックリセット"}};
  for (const Name& n : names) EXPECT_STREQ(chapter_data[n.n], n.text) << n.n;
  for (s32 n = 1; n <= 100; ++n) EXPECT_NE(chapter_data[n], nullptr) << n;

  const std::vector<std::vector<s32>> pages = {
      {6, 5, 4, 3, 2, 1},         {9, 8, 7},          {13, 12, 11, 10},           {17, 16, 15, 14},
      {23, 22, 21, 20, 19, 18},   {28, 27, 26, 25, 24}, {33, 32, 31, 30, 29},     {37, 36, 35, 34},
      {42, 41, 40, 39, 38},       {45, 44, 43},       {49, 48, 47, 46},           {53, 52, 51, 50},
      {58, 57, 56, 55},           {64, 63, 62, 61, 60, 59}, {70, 69, 68, 67, 66, 65}, {76, 75, 74, 73, 72, 71},
      {78, 77},                   {84, 83, 82, 81, 80, 79}, {90, 89, 88, 87, 86, 85}, {100, 99}};
  ASSERT_EQ(kScpPages, 21);
  for (size_t p = 0; p < pages.size(); ++p) {
    size_t i = 0;
    for (; i < pages[p].size(); ++i) EXPECT_EQ(scp_page[p][i].value, pages[p][i]) << p;
    EXPECT_EQ(scp_page[p][i].value, -1) << p;
    EXPECT_STREQ(scp_page[p][i].text, "次のページ");
    if (i + 1 < 8) {
      EXPECT_EQ(scp_page[p][i + 1].value, 0) << p;
    }
  }
  EXPECT_EQ(scp_page[20][0].value, -2);

  const s32 pillars[22][2] = {{-1, -1},     {1612, 1613}, {1578, 1579}, {1585, 1586}, {1581, 1582}, {1691, 1692},
                              {1324, 1325}, {1100, 1101}, {1387, 1388}, {1701, 1702}, {-1, -1},     {1431, 1432},
                              {1333, 1334}, {1441, 1442}, {1292, 1293}, {1102, 1103}, {1698, 1699}, {1383, 1384},
                              {1583, 1584}, {1853, 1854}, {1466, 1467}, {1295, 1296}};
  for (int k = 0; k < 22; ++k) {
    EXPECT_EQ(hashira_flag[k][0], pillars[k][0]) << k;
    EXPECT_EQ(hashira_flag[k][1], pillars[k][1]) << k;
  }
  EXPECT_EQ(hashira_flag[9][3], 262241);
  EXPECT_EQ(hashira_flag[6][2], 1);
}

// A jump to chapter 28 from a fresh game: the three items of its row once
// each and the two starter items exactly once (the reset of the key items
// comes before them), the party of members 1 and 2, rank 4.
TEST_F(ScpChapter, JumpToTwentyEightFromAFreshGame) {
  EXPECT_EQ(scp_chapter_apply(28), 28);
  for (const char* name : {"ミュージアムパス", "金のストラップ", "精霊の詩　白紙", "ＲＵＶ", "壁紙１　ブルー"})
    EXPECT_EQ(scp_item_check(name), 1) << name;
  EXPECT_EQ(scp_item_check("インカム"), 1);  // row 20's grant
  EXPECT_EQ(scp_item_check("ホバーボード"), 1);  // row 10's grant
  EXPECT_EQ(scp_item_check("変身カプセル"), 0);
  EXPECT_EQ(scp_people_rank_id_get(1), 4);
  EXPECT_EQ(GameEnv.party_id[0], 1);
  EXPECT_EQ(GameEnv.party_id[1], 2);
  EXPECT_TRUE(flag_bit(107));
  EXPECT_TRUE(flag_bit(0));
  EXPECT_TRUE(flag_bit(532));
  EXPECT_FALSE(flag_bit(541));
  // Again from 28: cleared first and rebuilt the same.
  flag_bit_set(2000);
  GameEnv.int_flag[5] = 7;
  GameEnv.int_flag[64] = 9;
  scp_item_calc("ＲＵＶ", 3);
  EXPECT_EQ(scp_chapter_apply(28), 28);
  EXPECT_FALSE(flag_bit(2000));
  EXPECT_EQ(GameEnv.int_flag[5], 0);
  EXPECT_EQ(GameEnv.int_flag[64], 9);  // only the first 64 words go
  for (const char* name : {"ミュージアムパス", "ＲＵＶ", "壁紙１　ブルー"}) EXPECT_EQ(scp_item_check(name), 1) << name;
}

// Where a jump leaves the story: a row that sets the next chapter's
// milestone reports that chapter; 8 and 14 set the rows of 9 and 15; the
// side stories and "tomo5" end in their base chapters (45 reports 46, as
// its row sets the next milestone); a jump forward keeps
// the flags set before it.
TEST_F(ScpChapter, JumpsReportTheChapterTheirFlagsMake) {
  struct Case {
    s32 target, reported;
  } cases[] = {{1, 1},   {2, 2},   {8, 9},   {14, 15}, {17, 18}, {21, 22}, {31, 32}, {37, 38},
               {45, 46}, {52, 52}, {56, 26}, {63, 25}, {66, 23}, {77, 29}, {84, 46}, {90, 48}, {99, 49}};
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    EXPECT_EQ(scp_chapter_apply(c.target), c.reported) << c.target;
    EXPECT_EQ(get_chapter(), c.reported);
  }
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  scp_chapter_apply(5);
  flag_bit_set(2000);
  scp_chapter_apply(10);
  EXPECT_TRUE(flag_bit(2000));
}

// People rank by base chapter; the pillar slots of chapter 50; the targets
// that only do their own thing.
TEST_F(ScpChapter, RanksPillarsAndTheTargetsWithoutPresets) {
  struct Rank {
    s32 target, rank;
  } ranks[] = {{3, 1}, {4, 2}, {13, 2}, {15, 3}, {23, 3}, {24, 4}, {28, 4}, {29, 5}, {32, 5}, {33, 6}, {52, 6}, {53, 8}};
  for (const Rank& r : ranks) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    scp_chapter_apply(r.target);
    EXPECT_EQ(scp_people_rank_id_get(1), r.rank) << r.target;
  }
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  scp_chapter_apply(50);
  for (s32 k = 1; k <= 7; ++k) EXPECT_EQ(flag_int(u32(12 + k)), k);
  for (u32 f : {1612u, 1578u, 1585u, 1581u, 1691u, 1324u, 1100u}) EXPECT_TRUE(flag_bit(f)) << f;
  EXPECT_FALSE(flag_bit(1613));

  // enemy_reset: the first 256 bytes of the book counts, nothing else.
  for (u16& e : GameEnv.enemy) e = 5;
  flag_bit_set(107);
  scp_chapter_apply(100);
  EXPECT_EQ(GameEnv.enemy[0], 0);
  EXPECT_EQ(GameEnv.enemy[127], 0);
  EXPECT_EQ(GameEnv.enemy[128], 5);
  EXPECT_TRUE(flag_bit(107));
  // 54 has no preset and 53 sets flag 17 and no story.
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  EXPECT_EQ(scp_chapter_apply(54), 1);
  EXPECT_EQ(scp_chapter_apply(53), 1);
  EXPECT_TRUE(flag_bit(17));
  EXPECT_FALSE(flag_bit(107));
}

// The day, the party, its levels and the full heal by base chapter, at the
// ends of each range (a fresh game on day 10, character 1 at 1 HP, character
// 4 never levelled: 0); licence 43 is switched off below chapter 26 only.
TEST_F(ScpChapter, DayPartyLevelsAndHealAtTheEndsOfEachRange) {
  struct Case {
    s32 target;
    u32 day;
    std::vector<s32> party;
    s32 lv2, lv3, lv4;
    bool healed, licence43;
  } cases[] = {
      {3, 10, {1}, 1, 1, 0, false, false},     {4, 4, {1}, 1, 1, 0, false, false},
      {24, 4, {1}, 1, 1, 0, false, false},     {25, 4, {1, 2}, 8, 1, 0, true, false},
      {26, 4, {1, 2}, 8, 1, 0, true, true},    {33, 4, {1, 2}, 8, 1, 0, true, true},
      {34, 4, {3}, 1, 7, 0, false, true},      {35, 34, {3}, 1, 7, 0, false, true},
      {36, 34, {3}, 1, 7, 0, false, true},     {37, 34, {3, 4}, 1, 7, 22, false, true},
      {43, 34, {3, 4}, 1, 7, 22, false, true}, {44, 34, {3}, 1, 1, 0, false, true},
      {45, 34, {1, 2, 3}, 1, 1, 0, true, true}, {50, 34, {1, 2, 3}, 1, 1, 0, true, true},
      {51, 34, {1}, 1, 1, 0, true, true},      {52, 10, {1, 2, 3}, 1, 1, 0, true, true},
  };
  for (const Case& c : cases) {
    load_sheets(long_characters());
    scp_game_time_set(10, 0, 0);
    save(1).hp = 1;
    byte_bit_set(GameEnv.license, 43, true);
    scp_chapter_apply(c.target);
    EXPECT_EQ(game_day(GameEnv.headline), c.day) << c.target;
    std::vector<s32> party;
    for (s32 id : GameEnv.party_id)
      if (id) party.push_back(id);
    EXPECT_EQ(party, c.party) << c.target;
    EXPECT_EQ(scp_level_get(2), c.lv2) << c.target;
    EXPECT_EQ(scp_level_get(3), c.lv3) << c.target;
    EXPECT_EQ(scp_level_get(4), c.lv4) << c.target;
    EXPECT_EQ(save(1).hp > 1, c.healed) << c.target;
    EXPECT_EQ(scp_license_get(43) != 0, c.licence43) << c.target;
  }
  // Chapter 52 clears flag 45 (and leaves the day).
  flag_bit_set(45);
  scp_chapter_apply(52);
  EXPECT_FALSE(flag_bit(45));
}
