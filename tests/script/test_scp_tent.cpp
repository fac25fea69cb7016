// The tent's night (the day, the salary against the carried deduction, the
// water, the TV mark, the story rows) and the tent check of the map's row.
#include <gtest/gtest.h>
#include <string>
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "script/scp_shop.h"
#include "script/scp_state.h"
#include "tests/script/scp_state_fixture.h"

namespace {
using state_test::StateTest;

// Adds a water item to the fixture's sheets so that the tests can count and give it by name, and
// marks jobs straight in GameEnv.work. Each test then prepares GameEnv, runs scp_tent_day_pass for
// one night and reads GameEnv back.
class ScpTent : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    std::string text = state_test::sheets();
    // The row goes in just ahead of the colony heading, so it joins the section that ends there.
    // The heading must be in the text: with find returning npos, insert would throw.
    text.insert(text.find("[colony_param.bin]"), "row\nid = 31\nname = " + utf8(u8"ミネラルウォーター") + "\n");
    load(text);
  }
  // n jobs of 100 a day.
  static void jobs(int n) {
    // Only the first n rows are marked and later ones keep their value, so going from 3 jobs to 1
    // needs the array cleared first.
    for (int i = 0; i < n; ++i) GameEnv.work[i][0] = 1;
  }
  static s32 water() { return scp_item_check("ミネラルウォーター"); }
};

TEST_F(ScpTent, SalaryAgainstTheCarriedDeduction) {
  // Salary is 100 a job and the debt comes off it first. In the last case 999999950 + 300 would
  // pass the limit, so the money stops at 999999999.
  struct Case {
    s32 jobs, debt, money, want_money, want_debt;
  } cases[] = {
      {3, 500, 1000, 1000, 200},  // 300 against 500: nothing paid, 200 carried
      {3, 200, 1000, 1100, 0},    // the next night pays 100
      {1, -50, 0, 100, 0},        // a negative deduction is no deduction
      {3, 0, 999999950, 999999999, 0},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.work, 0, sizeof GameEnv.work);
    jobs(c.jobs);
    GameEnv.int_flag[4] = s16(c.debt);
    GameEnv.money = c.money;
    scp_tent_day_pass();
    EXPECT_EQ(GameEnv.money, c.want_money) << c.debt;
    EXPECT_EQ(GameEnv.int_flag[4], c.want_debt) << c.debt;
    EXPECT_TRUE(flag_bit(210));
  }
}

TEST_F(ScpTent, DayNineHundredNinetyNineStaysAndStillPaysAndRunsTheRows) {
  // Time 2 and tick 77 start away from zero, so the zeros below show that the night resets both
  // even when the day stays at 999.
  GameEnv.headline.day_time = game_day_time_pack(999, 2, 77);
  GameEnv.bank = 1000;
  jobs(1);
  flag_bit_set(950);
  // Starts at 9 so that the 0 expected below can only come from the night.
  GameEnv.int_flag[8] = 9;
  scp_tent_day_pass();
  EXPECT_EQ(game_day(GameEnv.headline), 999u);
  EXPECT_EQ(game_time(GameEnv.headline), 0u);
  EXPECT_EQ(game_tick(GameEnv.headline), 0u);
  EXPECT_EQ(GameEnv.bank, 1000);  // no day passed: no interest
  EXPECT_EQ(GameEnv.money, 100);
  EXPECT_TRUE(flag_bit(951));
  EXPECT_EQ(GameEnv.int_flag[8], 0);
  EXPECT_EQ(trace_count("night row 1"), 1);
}

TEST_F(ScpTent, WaterOnlyWithLicenceOneWithoutTwo) {
  // A night adds 5, and 97 + 5 = 102 is held at 99. Holding licence 2 as well stops the delivery.
  struct Case {
    bool l1, l2;
    s32 before, want;
  } cases[] = {{true, false, 0, 5}, {true, false, 97, 99}, {true, true, 0, 0}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    std::memset(GameEnv.item, 0, sizeof GameEnv.item);
    if (c.l1) scp_license_set(1);
    if (c.l2) scp_license_set(2);
    if (c.before) scp_item_calc("ミネラルウォーター", c.before);
    scp_tent_day_pass();
    EXPECT_EQ(water(), c.want) << c.l1 << c.l2 << c.before;
  }
}

TEST_F(ScpTent, TvMarkOnceFromTheFirstByteWithABit) {
  // Set once for all the nights here; between them only 944 is cleared, which lets the mark be
  // taken again.
  flag_bit_set(943);
  // Bits 0 and 1 of the third byte in memory order (word_bit 16 and 17).
  word_bit_set(&GameEnv.tv_info[2][1], 16, true);
  // With 16 and 17 both set the mark is 17, so the higher bit of the byte wins.
  word_bit_set(&GameEnv.tv_info[2][1], 17, true);
  scp_tent_day_pass();
  EXPECT_EQ(GameEnv.int_flag[38], 17);
  EXPECT_TRUE(flag_bit(944));
  word_bit_set(&GameEnv.tv_info[2][1], 7, true);
  scp_tent_day_pass();
  EXPECT_EQ(GameEnv.int_flag[38], 17);  // flag 944 is set now
  flag_bit_clr(944);
  scp_tent_day_pass();
  EXPECT_EQ(GameEnv.int_flag[38], 7);  // bit 7 of byte 0
  flag_bit_clr(944);
  // With no bit left the night writes 0 over the 7 it stored before.
  GameEnv.tv_info[2][1] = 0;
  scp_tent_day_pass();
  EXPECT_EQ(GameEnv.int_flag[38], 0);
}

// Rows that read what the rows before them left, and the "otherwise" rows.
TEST_F(ScpTent, StoryRowsInTheirOrder) {
  // After the night the flags in on must be set and those in off clear; an empty list checks
  // nothing.
  struct Case {
    const char* what;
    void (*set)();
    std::initializer_list<u32> on, off;
  } cases[] = {
      {"friend 6 at 3", [] { scp_friend_point_set(6, 3); }, {1322}, {1321}},
      {"friend 6 at 2", [] { scp_friend_point_set(6, 2); }, {1321}, {1322}},
      {"972 then not 970's", [] { flag_bit_set(972), flag_bit_set(970), flag_bit_set(971); }, {973}, {971}},
      {"970 alone", [] { flag_bit_set(970); }, {971}, {973}},
      {"any of 1096..1098: 1096", [] { flag_bit_set(1096); }, {1099}, {}},
      {"any of 1096..1098: 1097", [] { flag_bit_set(1097); }, {1099}, {}},
      {"any of 1096..1098: 1098", [] { flag_bit_set(1098); }, {1099}, {}},
      {"756 and 1309 cleared", [] { flag_bit_set(756), flag_bit_set(1309); }, {}, {756, 1309}},
      {"1682 1683 always cleared", [] { flag_bit_set(1682), flag_bit_set(1683); }, {}, {1682, 1683}},
      {"friend 3 at 2", [] { scp_friend_point_set(3, 2); }, {966}, {967}},
      {"friend 11 at 0", [] { scp_friend_point_set(11, 0); }, {476}, {1008, 1297}},
      {"friend 11 at 4", [] { scp_friend_point_set(11, 4); }, {1008, 1297}, {476}},
      {"friend 18 at 1", [] { scp_friend_point_set(18, 1); }, {992}, {}},
      {"licence 65", [] { scp_license_set(65); }, {1002}, {}},
  };
  for (const Case& c : cases) {
    // Flags, friend points and licences are wiped for each case, since one case's results could
    // pass for the next one's: the first expects 1322 set, the second expects it clear.
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    c.set();
    scp_tent_day_pass();
    for (u32 f : c.on) EXPECT_TRUE(flag_bit(f)) << c.what << " " << f;
    for (u32 f : c.off) EXPECT_FALSE(flag_bit(f)) << c.what << " " << f;
  }
  std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
  flag_bit_set(1151);
  flag_bit_set(1429);
  flag_bit_set(1569);
  scp_tent_day_pass();
  EXPECT_FALSE(flag_bit(1151));
  EXPECT_EQ(GameEnv.int_flag[52], 1);
  EXPECT_EQ(GameEnv.int_flag[54], 1);
  // Only the range is checked here, with 80 and 500 both allowed.
  EXPECT_GE(GameEnv.int_flag[55], 80);
  EXPECT_LE(GameEnv.int_flag[55], 500);
}

TEST_F(ScpTent, TheCheckReadsTheMapsMovePackBit) {
  EXPECT_EQ(scp_tent_check(), 0);
  // Writes the bit into the very row the slot points at, so nothing else differs between the two
  // checks.
  param_bits_set(const_cast<void*>(slot.map_flag), MAPFLAG_BITS[3], 1);
  EXPECT_EQ(scp_tent_check(), 1);
  map(nullptr);
  EXPECT_EQ(scp_tent_check(), 0);
  // Starting from 0, the equality below shows that the event sets the request bit and no other.
  GameFlag = 0;
  scp_tent_event(nullptr);
  EXPECT_EQ(GameFlag, u32(GAME_FLAG_TENT_REQ));
  GameFlag = 0;
}
}  // namespace
