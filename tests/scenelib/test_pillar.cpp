// The friendship talks of the shared scene library as host code, on the
// field-object fixture with the message window in-process: the pillar
// table, the frames the talks wait, and saves whose slots and levels no
// script could have made.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <vector>
#include "game/u_pad.h"
#include "scp_src/common/scene.h"
#include "tests/script/scp_test_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kSlot0 = 13;

std::array<s16, 7> slots() {
  std::array<s16, 7> s{};
  for (u32 k = 0; k < 7; ++k) s[k] = flag_int(kSlot0 + k);
  return s;
}
void slots_set(s16 v) {
  for (u32 k = 0; k < 7; ++k) flag_int_set(kSlot0 + k, v);
}
std::vector<u32> flags_on() {
  std::vector<u32> on;
  for (u32 n = 0; n < FLAG_BIT_NUM; ++n)
    if (flag_bit(n)) on.push_back(n);
  return on;
}

class SceneLibPillar : public ScpObjTest {
 public:
  void SetUp() override {
    ScpObjTest::SetUp();
    std::memset(MPadData, 0, sizeof MPadData);
    std::memset(GameEnv.int_flag, 0, sizeof GameEnv.int_flag);
    std::memset(GameEnv.friend_level, 0, sizeof GameEnv.friend_level);
    message_test_reset();
    easy_test_reset();
  }
  void TearDown() override {
    MPadData[0].trg = 0;
    message_test_reset();
    ScpObjTest::TearDown();
  }
  // Runs body in a task with the decide button pressed on every frame;
  // answers the frames it took.
  static u32 decided(void (*body)()) {
    MPadData[0].trg = 0x8;
    const u32 start = FrameCount;
    in_task(body);
    MPadData[0].trg = 0;
    return FrameCount - start;
  }
};
}  // namespace

// Words 0..3 of rows 0, 1, 6, 10 and 21 as the table is described.
TEST(SceneLibPillarTable, RowsByFriendId) {
  struct Row {
    s32 id, w[4];
  } rows[] = {{0, {-1, -1, 0, 0}},
              {1, {1612, 1613, 0, 51}},
              {6, {1324, 1325, 1, 65596}},
              {10, {-1, -1, 0, 113}},
              {21, {1295, 1296, 0, 73}}};
  for (const Row& r : rows)
    for (s32 k = 0; k < 4; ++k) EXPECT_EQ(hashira_flag[r.id][k], r.w[k]) << "row " << r.id << " word " << k;
}

// The 10-frame waits: before the messages only when they are shown, after
// the window has closed always; a friend who holds a pillar already gets
// no message and no wait.
TEST_F(SceneLibPillar, WaitsAddTenFramesEach) {
  static s32 before, after, show;
  struct Case {
    s32 show, before, after;
    u32 extra;
  } cases[] = {{1, 0, 0, 0}, {1, 1, 0, 10}, {1, 0, 1, 10}, {1, 1, 1, 20}, {0, 0, 0, 0}, {0, 1, 1, 10}};
  u32 base[2] = {};
  for (const Case& c : cases) {
    GameEnv.friend_level[5 - 1] = 8;  // at the top: one message
    show = c.show, before = c.before, after = c.after;
    const u32 took = decided([] { scp_inc_tomodachi_ex(5, 2, show, after, before); });
    if (c.extra == 0) base[c.show] = took;
    EXPECT_EQ(took, base[c.show] + c.extra) << "show " << c.show << " before " << c.before << " after " << c.after;
  }
  flag_int_set(kSlot0, 3);
  EXPECT_EQ(decided([] { scp_message_hashiraCnt(3, 1); }), base[0]);
  EXPECT_EQ(trace_count("msg start 770108 flg 0"), 0);
}

// The window and its print task end while the replacement choice is open
// (as a scene change ends them): the choice answers -103, which is no
// cancel: the replacement ends with nothing changed and a development line.
TEST_F(SceneLibPillar, ChoiceWithoutWindowEndsTheReplacementUnchanged) {
  for (s16 k = 0; k < 7; ++k) flag_int_set(kSlot0 + u32(k), s16(k + 1));
  flag_bit_set(1585);
  start_task([] { scp_message_hashiraCnt(8, 0); });
  // Pages acknowledged until the choice is open.
  MPadData[0].trg = 0x8;
  ASSERT_TRUE(run_until([] { return msg_wnd_work && (msg_wnd_work->flg & MSG_WND_CHOICE_OPEN); }));
  MPadData[0].trg = 0;
  TsGrpDone(&TsCtrlGrp1);
  ASSERT_TRUE(run_until([] { return task_done_; }));
  EXPECT_EQ(slots(), (std::array<s16, 7>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(flags_on(), std::vector<u32>{1585});
  EXPECT_TRUE(has_dev_line("scp_message_hashiraCnt: the choice answered -103: pillar of 8 not given"));
  EXPECT_EQ(trace_count("msg start 770115 flg 0"), 0);
}

// Slots and levels from a damaged save: ids outside the table name no flag,
// ids above 64 still count as held, levels stay within -1..7; nothing else
// of the game state changes. The choice is decided on its start word, the
// last one: slot 0.
TEST_F(SceneLibPillar, HostileSlotsAndLevelsStayInsideTheTables) {
  struct Case {
    s16 slot;        // in all seven slots
    s32 id;          // the friend who comes
    s32 slot_taken;  // the slot that then holds id
    std::vector<u32> flags;
  } cases[] = {
      {-5, 6, 0, {1324}}, {0, 40, 0, {}}, {22, 6, 0, {1324}},
      {64, 2, 0, {1578}}, {65, 21, 0, {1295}}, {32767, 50, 0, {}},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    slots_set(c.slot);
    static s32 id;
    id = c.id;
    decided([] { scp_message_hashiraCnt(id, 0); });
    std::array<s16, 7> want{};
    want.fill(c.slot);
    want[c.slot_taken] = s16(c.id);
    EXPECT_EQ(slots(), want) << "slots " << c.slot;
    EXPECT_EQ(flags_on(), c.flags) << "slots " << c.slot;
  }
  // A gap before a held slot: the new pillar takes the gap, and the friend
  // behind it keeps his.
  slots_set(0);
  flag_int_set(kSlot0 + 1, 5);
  decided([] { scp_message_hashiraCnt(6, 0); });
  EXPECT_EQ(slots(), (std::array<s16, 7>{6, 5, 0, 0, 0, 0, 0}));
  struct Level {
    u8 byte;
    s32 after;
  } levels[] = {{0, 1}, {255, 0}};
  for (const Level& l : levels) {
    GameEnv.friend_level[9 - 1] = s8(l.byte);
    decided([] { scp_inc_tomodachi_ex(9, 2, 1, 0, 0); });
    EXPECT_EQ(scp_friend_point_get(9), l.after) << "byte " << int(l.byte);
  }
}

// The print task ends (as a scene change ends it) while the offer's yes/no
// waits (the choice asked, its pages not yet read): the choice answers -1,
// which is no yes.
TEST_F(SceneLibPillar, OfferWhoseChoiceCannotBeAskedIsNoYes) {
  static s32 answer;
  answer = -5;
  start_task([] { answer = scp_message_YN_tomoHashira(3); });
  ASSERT_TRUE(run_until([] { return msg_work && msg_work->sel_flg; }));
  TsGrpDone(&TsCtrlGrp1);
  ASSERT_TRUE(run_until([] { return task_done_; }));
  EXPECT_EQ(answer, 0);
}
