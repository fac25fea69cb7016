// The revival's payment, the scene-entry commands and the save stand's
// revival at scene start, in-process on the library's host build (the
// sanitizers watch the hostile words of a save).
#include <gtest/gtest.h>
#include <array>
#include <limits>
#include "script/scp_chapter.h"
#include "tests/scenelib/sleep_fixture.h"

namespace {
using Stand = SleepTest;
constexpr s32 kMax = std::numeric_limits<s32>::max();

// Money and bank are taken within 0..999999999 before the fee; the shortfall
// comes out of the bank; in "scene094" the fee goes onto the 16-bit debt,
// which stops at 32767 and counts from 0 when a save holds a negative one.
TEST_F(Stand, RevivalPaymentFromMoneyThenBankOrOntoTheDebt) {
  struct Case {
    const char* field;
    s32 money, bank, debt, fee;
    s32 want_money, want_bank, want_debt, want_total;
  } cases[] = {
      {"t01", 200, 1000, 0, 500, 0, 700, 0, 1200},
      {"t01", 700, 1000, 0, 500, 200, 1000, 0, 1700},
      {"t01", 0, 0, 0, 500, 0, 0, 0, 0},
      {"t01", 100, 300, 0, 500, 0, 0, 0, 400},
      {"t01", -1, -1, 0, 500, 0, 0, 0, 0},
      {"t01", kMax, kMax, 0, 500, 999999499, 999999999, 0, 1999999998},
      {"t01", 100, kMax, 0, 500, 0, 999999599, 0, 1000000099},
      {"scene094", 200, 1000, 10, 500, 200, 1000, 510, 1200},
      {"scene094", 0, 0, 32767, 500, 0, 0, 32767, 0},
      {"scene094", 0, 0, 32600, 500, 0, 0, 32767, 0},
      {"scene094", 0, 0, -40, 500, 0, 0, 500, 0},
  };
  for (const Case& c : cases) {
    map(c.field);
    GameEnv.money = c.money;
    GameEnv.bank = c.bank;
    flag_int_set(4, s16(c.debt));
    scp_revival_pay(c.fee);
    SCOPED_TRACE(testing::Message() << c.field << " money " << c.money << " bank " << c.bank << " debt " << c.debt);
    EXPECT_EQ(GameEnv.money, c.want_money);
    EXPECT_EQ(GameEnv.bank, c.want_bank);
    EXPECT_EQ(flag_int(4), c.want_debt);
    EXPECT_EQ(zenmetsu_genYokin, c.want_total);
    EXPECT_EQ(zenmetsu_tiryoudai, c.fee);
  }
}

// The revival runs only with flag 3 and one of 39 or 40 (each cleared when
// read); it passes the night, pays, and makes the save stand's talk due.
TEST_F(Stand, RevivalAtSceneStartNeedsFlag3AndAMode) {
  struct Case {
    bool f3, f39, f40;
    s32 want_start;
  } cases[] = {{true, false, true, 1}, {true, true, false, 1}, {true, false, false, 0}, {false, false, true, 0}};
  for (const Case& c : cases) {
    stand_start = 0;
    flag_bit_clr(210);
    c.f3 ? flag_bit_set(3) : flag_bit_clr(3);
    c.f39 ? flag_bit_set(39) : flag_bit_clr(39);
    c.f40 ? flag_bit_set(40) : flag_bit_clr(40);
    scp_init_func_save_stand();
    SCOPED_TRACE(testing::Message() << c.f3 << c.f39 << c.f40);
    EXPECT_EQ(stand_start, c.want_start);
    EXPECT_FALSE(flag_bit(39));
    EXPECT_FALSE(flag_bit(40));
    EXPECT_EQ(flag_bit(3), c.f3 && !c.want_start);
    EXPECT_EQ(flag_bit(210), c.want_start == 1);  // the night passed
  }
}

// The fixed bed wakes the leader at the early place up to chapter 50 and at
// the late one after it, each with its own facing.
TEST_F(Stand, TheFixedBedsPlaceByChapter) {
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  Player1 = obj_create(1);
  ASSERT_NE(Player1, nullptr);
  struct Case {
    u32 milestone;
    s32 chapter;
    f32 x, z;
    s32 rot;
  } cases[] = {{1494, 50, 14.228f, -16.303f, 283}, {1414, 51, -67.169f, -187.336f, 49391}};
  for (const Case& c : cases) {
    flag_bit_set(c.milestone);
    ASSERT_EQ(get_chapter(), c.chapter);
    flag_bit_set(3);
    flag_bit_set(40);
    scp_init_func_save_stand();
    EXPECT_EQ(stand_start, 1) << c.chapter;
    EXPECT_FLOAT_EQ(Player1->pos[0], c.x) << c.chapter;
    EXPECT_FLOAT_EQ(Player1->pos[1], 0.0f) << c.chapter;
    EXPECT_FLOAT_EQ(Player1->pos[2], c.z) << c.chapter;
    EXPECT_EQ(Player1->rot[1], c.rot) << c.chapter;
  }
  obj_release(Player1);
  Player1 = nullptr;
}

// Scene-entry commands: 1 and 2 place the player (the facing in 64 bits,
// the low 16 bits kept), 3 and 4 set a parameter or a job, 5 a friend;
// anything else is dropped; word 123 is cleared every time.
TEST_F(Stand, EntryCommandsRunOnceAndClearTheirWord) {
  struct Case {
    s16 cmd, a1, a2, a3, a4;
    const char* line;  // the placement's trace line, or null
  } cases[] = {
      {1, 12, 0, 0, 9, "entry command place 120 0 0 facing 16384"},
      {2, 5, -3, 7, 90, "entry command place 5 -3 7 facing 16384"},
      {1, 32767, -32768, 0, 32767, "entry command place 327670 -327680 0 facing 12743"},
      {1, 0, 0, 0, -32768, "entry command place 0 0 0 facing 50973"},
      {2, -32768, 32767, 0, -32768, "entry command place -32768 32767 0 facing 64080"},
      {7, 1, 2, 3, 4, nullptr},
      {0, 1, 2, 3, 4, nullptr},
      {-32768, 1, 2, 3, 4, nullptr},
      {32767, 1, 2, 3, 4, nullptr},
  };
  for (const Case& c : cases) {
    const s16 words[] = {c.cmd, c.a1, c.a2, c.a3, c.a4};
    for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, words[i]);
    const int before = trace_count(c.line ? c.line : "");
    scp_init_bgm(0);
    EXPECT_EQ(flag_int(123), 0) << c.cmd;
    if (c.line) {
      EXPECT_EQ(trace_count(c.line), before + 1) << c.cmd;
    }
  }
  // Jobs: a negative value switches the job off.
  for (s16 v : {s16(2), s16(-1)}) {
    for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, std::array<s16, 5>{4, 1, v, 0, 0}[i]);
    scp_init_bgm(0);
    EXPECT_EQ(scp_work_info_get(1) > 0, v > 0);
  }
}

// Command 5 sets a friend's points and prints them read back; friend ids
// outside 1..64 change nothing.
TEST_F(Stand, FriendCommandSetsThePointsOfFriendsOneToSixtyFour) {
  const struct {
    s16 id, points;
    const char* line;
  } cases[] = {{1, 4, "tomodachi 1 Mira 4"}, {2, 32767, "tomodachi 2 Bob 7"}, {65, 3, "tomodachi 65 ??? -1"},
               {0, 3, "tomodachi 0 ??? 0"}, {-32768, 3, "tomodachi -32768 ??? -1"}};
  for (const auto& c : cases) {
    std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
    for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, std::array<s16, 5>{5, c.id, c.points, 0, 0}[i]);
    scp_init_bgm(0);
    EXPECT_EQ(trace_count(c.line), 1) << c.id;
    EXPECT_EQ(flag_int(123), 0);
  }
  std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
  for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, std::array<s16, 5>{5, 65, 3, 0, 0}[i]);
  scp_init_bgm(0);
  for (s8 lv : GameEnv.friend_level) EXPECT_EQ(lv, 0);
}
}  // namespace
