// The ore deposit on the real start-up (the item sheet, the messages): a
// deposit broken from the board pays its ore, and the totals crossing 1,
// 1000, 3000 and 10000 raise at most one milestone flag per deposit; the
// drilling effect the disc's pack lacks counts as ended.
#include <gtest/gtest.h>
#include <cstring>
#include <optional>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "script/scp_common.h"
#include "script/scp_state.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/ui/msg_fixture.h"

namespace {
class CommonOre : public MsgTest {
 protected:
  CMN_PARAM_SHEET_TAG row{};
  std::optional<CommonWall> wall;
  void SetUp() override {
    MsgTest::SetUp();
    Player1 = obj_create(1);
    Player1->r = 4.0f;
    scp_item_calc("ロックドリル", 1);
    scp_item_calc("ホバージェット", 1);
    for (s32 job = 24; job <= 27; ++job) scp_work_info_set(job, 0);
  }
  void TearDown() override {
    wall.reset();
    MsgTest::TearDown();
  }
};

TEST_F(CommonOre, TotalsCrossingTheMarksRaiseAtMostOneFlagEach) {
  struct Case {
    s32 before, ore;
    u32 already;  // milestone flags set before, 601 + bit
    s32 raised;   // the flag raised, 0 none
  } cases[] = {
      {0, 5, 0, 601},     {0, 20000, 0, 601},      {0, 1500, 0x1, 602},  {2000, 2000, 0x3, 603},
      {9000, 2000, 0x7, 604}, {100, 100, 0xF, 0}, {0, 999, 0x1, 0},
  };
  for (const Case& c : cases) {
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    for (u32 f = 601; f <= 604; ++f) flag_bit_clr(f);
    for (u32 b = 0; b < 4; ++b)
      if (c.already >> b & 1) flag_bit_set(601 + b);
    flag_bit_set(11);  // on the board
    GameEnv.int_flag[12] = c.before;
    const s32 money = GameEnv.money;
    wall.emplace(Player1, 1003, kCommonOre);
    row = {};
    row.id = 1003;
    std::snprintf(row.item_name, sizeof row.item_name, "%d", c.ore);
    script([this] { kouseki_open_func(&row); });
    for (int i = 0; i < 900 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_) << c.before << " + " << c.ore;  // the missing effect held nothing
    EXPECT_EQ(GameEnv.money, money + c.ore);
    EXPECT_EQ(GameEnv.int_flag[12], c.before + c.ore);
    s32 raised = 0, count = 0;
    for (u32 b = 0; b < 4; ++b)
      if (!(c.already >> b & 1) && flag_bit(601 + b)) raised = s32(601 + b), ++count;
    EXPECT_LE(count, 1) << c.before << " + " << c.ore;
    EXPECT_EQ(raised, c.raised) << c.before << " + " << c.ore;
    EXPECT_NE(wall->map->obj[0].flag & FOBJ_HIDDEN, 0) << "the deposit is gone";
  }
}
// The drilling effect is the fill of 203: 208, since drilling needs the
// hover jet held; one step of the fill, never a second on top (213).
TEST_F(CommonOre, TheDrillingEffectIsTheFillOf203) {
  flag_bit_set(11);
  wall.emplace(Player1, 1003, kCommonOre);
  row.id = 1003;
  std::snprintf(row.item_name, sizeof row.item_name, "%d", 5);
  const size_t at = trace_size();
  script([this] { kouseki_open_func(&row); });
  for (int i = 0; i < 900 && !done_; ++i) frame(0x8);
  ASSERT_TRUE(done_);
  EXPECT_EQ(trace_from(at, "effect play 208 ").size(), 1u);
  EXPECT_EQ(trace_from(at, "effect play 213 ").size(), 0u);
}

// A deposit of an item (a name, not an amount) counts a find; the 10th,
// 30th, 60th and 100th find each add message 770093 while the job of its
// count (12, 20, 21, 22) has a record of 0.
TEST_F(CommonOre, FindCountsAtTheirJobsMarksAddTheirMessage) {
  struct Case {
    s32 before, job;  // job: its record made 1 first (-1: none)
    bool shown;
  } cases[] = {{9, -1, true},   {8, -1, false}, {10, -1, false}, {9, 12, false}, {29, -1, true},
               {29, 20, false}, {59, -1, true}, {99, -1, true},  {99, 22, false}, {100, -1, false}};
  for (const Case& c : cases) {
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    for (s32 job : {12, 20, 21, 22}) scp_work_info_set(job, job == c.job ? 1 : 0);
    flag_bit_set(11);
    GameEnv.int_flag[11] = s16(c.before);
    wall.emplace(Player1, 1003, kCommonOre);
    row = {};
    row.id = 1003;
    std::snprintf(row.item_name, sizeof row.item_name, "%s", "ore");
    const size_t at = trace_size();
    script([this] { kouseki_open_func(&row); });
    for (int i = 0; i < 900 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_) << c.before;
    EXPECT_EQ(GameEnv.int_flag[11], c.before + 1);
    EXPECT_EQ(trace_from(at, "msg start 770043 ").size(), 1u) << c.before;
    EXPECT_EQ(trace_from(at, "msg start 770093 ").size(), c.shown ? 1u : 0u) << c.before << " job " << c.job;
  }
}
}  // namespace
