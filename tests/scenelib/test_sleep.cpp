// The overnight day change and the revival's payment, in-process on the
// library's host build: the salary against the debt, the calendar, the
// morning items, the TV mark and the overnight rules.
#include <gtest/gtest.h>
#include <vector>
#include "tests/scenelib/sleep_fixture.h"

namespace {
using Sleep = SleepTest;

TEST_F(Sleep, SalaryPaysTheDebtFirst) {
  struct Case {
    s32 salary, debt, want_money, want_debt;
  } cases[] = {
      {50, 80, 0, 30},   // nothing paid, 30 left
      {100, 80, 20, 0},  // the debt cleared, 20 paid
      {100, -7, 100, 0},  // a negative debt from a save counts as none
      {0, 32767, 0, 32767},
  };
  for (const Case& c : cases) {
    salary(c.salary);
    GameEnv.money = 0;
    flag_int_set(4, s16(c.debt));
    sleep_sub();
    EXPECT_EQ(GameEnv.money, c.want_money) << c.salary << " against " << c.debt;
    EXPECT_EQ(flag_int(4), c.want_debt) << c.salary << " against " << c.debt;
  }
}

// The first night sets day 4 before the day passes; kind 3 passes three.
TEST_F(Sleep, FirstNightIsDayFourBeforeTheDaysPass) {
  for (s32 kind : {0, 3}) {
    flag_bit_clr(210);
    GameEnv.headline.day_time = game_day_time_pack(1, 0, 0);
    bed_func_st = kind;
    EXPECT_EQ(sleep_sub(), 1);
    EXPECT_EQ(game_day(GameEnv.headline), kind == 3 ? 7u : 5u) << "kind " << kind;
    EXPECT_EQ(sleep_sub(), 0);  // flag 210 is set now
    EXPECT_EQ(game_day(GameEnv.headline), kind == 3 ? 10u : 6u) << "kind " << kind;
  }
}

// Five waters with licence 1 without 2; one breakfast ticket in the four
// inn fields only.
TEST_F(Sleep, MorningItemsByLicenceAndField) {
  struct Case {
    bool l1, l2;
    const char* field;
    s32 water, ticket;
  } cases[] = {
      {true, false, "t01", 5, 0},      {true, true, "t01", 0, 0},      {false, false, "t01", 0, 0},
      {false, false, "scene094", 0, 1}, {false, false, "scene012", 0, 1}, {false, false, "scene017", 0, 1},
      {true, false, "scene099", 5, 1},  {false, false, "c01", 0, 0},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    std::memset(GameEnv.item, 0, sizeof GameEnv.item);
    if (c.l1) scp_license_set(1);
    if (c.l2) scp_license_set(2);
    map(c.field);
    sleep_sub();
    EXPECT_EQ(bag("ミネラルウォーター"), c.water) << c.field << c.l1 << c.l2;
    EXPECT_EQ(bag("朝食券"), c.ticket) << c.field;
  }
}

// The watched-programme mask: the last byte (from the least significant
// one) with a bit set decides, (3 - byte) x 8 + its highest bit; once only.
TEST_F(Sleep, TvMarkFromTheMaskOnce) {
  const struct {
    u32 mask;
    s16 want;
  } cases[] = {{0, 0}, {0x1, 24}, {0x80000000u, 7}, {0x180, 16}, {0x102, 16}};
  for (const auto& c : cases) {
    flag_bit_set(943);
    flag_bit_clr(944);
    flag_int_set(38, -1);
    GameEnv.tv_info[2][1] = c.mask;
    sleep_sub();
    EXPECT_EQ(flag_int(38), c.want) << std::hex << c.mask;
    EXPECT_TRUE(flag_bit(944));
    GameEnv.tv_info[2][1] = 0x1;
    sleep_sub();  // marked already
    EXPECT_EQ(flag_int(38), c.want) << std::hex << c.mask;
  }
  flag_bit_clr(944);
  flag_bit_clr(943);
  flag_int_set(38, 5);
  sleep_sub();  // never asked: no mark
  EXPECT_EQ(flag_int(38), 5);
  EXPECT_FALSE(flag_bit(944));
}

// Each rule with its condition set and clear: the effect only when it holds.
TEST_F(Sleep, EachRuleActsOnlyWhenItsConditionHolds) {
  struct Case {
    std::vector<u32> on;        // flags set before
    s32 friend_id, level;       // a friend's level (0: none)
    u32 licence;                // a licence held (0: none)
    std::vector<u32> want_on, want_off;
  } cases[] = {
      {{950}, 0, 0, 0, {951}, {}},          {{957}, 0, 0, 0, {958}, {}},
      {{962}, 0, 0, 0, {963}, {}},          {{964}, 0, 0, 0, {965}, {}},
      {{}, 3, 2, 0, {966}, {967}},          {{}, 3, 3, 0, {967}, {966}},
      {{981}, 0, 0, 0, {982}, {}},          {{407}, 0, 0, 0, {408}, {}},
      {{}, 11, 0, 0, {476}, {1008, 1297}},  {{756}, 0, 0, 0, {}, {756}},
      {{1096}, 0, 0, 0, {1099}, {}},        {{1097}, 0, 0, 0, {1099}, {}},
      {{1098}, 0, 0, 0, {1099}, {}},
      {{628}, 0, 0, 0, {631}, {}},          {{577}, 0, 0, 0, {578}, {}},
      {{1141}, 0, 0, 0, {1161}, {}},        {{1142}, 0, 0, 0, {1162}, {}},
      {{1163}, 0, 0, 0, {1164}, {}},        {{1151}, 0, 0, 0, {}, {1151}},
      {{727}, 0, 0, 0, {728}, {}},          {{730}, 0, 0, 0, {731}, {}},
      {{733}, 0, 0, 0, {734}, {}},          {{736}, 0, 0, 0, {737}, {}},
      {{741}, 0, 0, 0, {742}, {}},          {{972, 971}, 0, 0, 0, {973}, {971}},
      {{970}, 0, 0, 0, {971}, {973}},       {{972, 970}, 0, 0, 0, {973}, {971}},  // 23b only without 23
      {{1197}, 0, 0, 0, {1198}, {}},        {{745}, 0, 0, 0, {1251}, {}},
      {{}, 18, 1, 0, {992}, {}},            {{}, 18, 0, 0, {}, {992}},
      {{993}, 0, 0, 0, {994}, {}},          {{}, 0, 0, 65, {1002}, {}},
      {{}, 11, 2, 0, {1008}, {476, 1297}},  {{}, 11, 4, 0, {1008, 1297}, {}},
      {{1421}, 0, 0, 0, {1422}, {}},        {{1309}, 0, 0, 0, {}, {1309}},
      {{}, 6, 3, 0, {1322}, {1321}},        {{}, 6, 2, 0, {1321}, {1322}},  // 33b only without 33
      {{}, 6, 1, 0, {}, {1321, 1322}},
      {{1327}, 0, 0, 0, {1328}, {}},        {{1329}, 0, 0, 0, {1330}, {}},
      {{1331}, 0, 0, 0, {1332}, {}},        {{1426}, 0, 0, 0, {1427}, {}},
      {{681}, 0, 0, 0, {682}, {}},          {{1652}, 0, 0, 0, {1653}, {}},
      {{1565}, 0, 0, 0, {1566}, {}},        {{1682, 1683}, 0, 0, 0, {}, {1682, 1683}},
      // Nothing set: no effect (the default level -1 of every friend).
      {{}, 0, 0, 0, {}, {951, 958, 963, 965, 966, 967, 982, 408, 476, 1099, 631, 578, 1161, 1162, 1164, 728,
                         731, 734, 737, 742, 973, 971, 1198, 1251, 992, 994, 1002, 1008, 1297, 1422, 1322,
                         1321, 1328, 1330, 1332, 1427, 682, 1653, 1566}},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
    std::memset(GameEnv.license, 0, sizeof GameEnv.license);
    flag_bit_set(210);
    for (u32 f : c.on) flag_bit_set(f);
    if (c.friend_id) scp_friend_point_set(c.friend_id, c.level);
    if (c.licence) scp_license_set(s32(c.licence));
    sleep_sub();
    const u32 first = c.on.empty() ? c.friend_id * 1000 + c.licence : c.on[0];
    for (u32 f : c.want_on) EXPECT_TRUE(flag_bit(f)) << "case " << first << ": flag " << f;
    for (u32 f : c.want_off) EXPECT_FALSE(flag_bit(f)) << "case " << first << ": flag " << f;
  }
}

// The counting rules and the random one, and what every night does last.
TEST_F(Sleep, CountersRandomWordAndTheNightsEnd) {
  flag_bit_set(210);
  flag_bit_set(1151);
  flag_bit_set(1429);
  flag_bit_set(1569);
  flag_int_set(52, 3);
  flag_int_set(54, 9);
  flag_int_set(8, 77);
  sleep_sub();
  EXPECT_EQ(flag_int(52), 4);
  EXPECT_FALSE(flag_bit(1151));
  EXPECT_EQ(flag_int(54), 10);
  EXPECT_TRUE(flag_bit(1429));
  sleep_sub();
  EXPECT_EQ(flag_int(52), 4);  // 1151 was cleared
  EXPECT_EQ(flag_int(54), 11);
  EXPECT_GE(flag_int(55), 80);
  EXPECT_LE(flag_int(55), 500);
  EXPECT_EQ(flag_int(8), 0);
}
}  // namespace
