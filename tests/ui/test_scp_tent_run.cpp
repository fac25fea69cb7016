// The tent's whole sequence on the real start-up: its steps in order, and a
// tent model that is missing or refused skips the model's steps while the
// night goes on; on a map without the tent only its message shows.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "script/scp_shop.h"
#include "tests/ui/msg_fixture.h"

namespace {
class TentRun : public MsgTest {
 protected:
  u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)] = {};
  _FLD_SLOT slot{};
  void SetUp() override {
    MsgTest::SetUp();
    slot.map_flag = row;
    CurrentFld = &slot;
    Player1 = obj_create(1);
  }
  void TearDown() override {
    CurrentFld = nullptr;
    MsgTest::TearDown();
  }
  // The sequence run to its end, the decide button pressed every frame.
  void run() {
    script([] { _scp_tent_event(Player1); });
    for (int i = 0; i < 900 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_);
  }
  // Which of `want` appear in the trace from `from`, in that order.
  std::vector<std::string> seen(size_t from, const std::vector<std::string>& want) {
    std::vector<std::string> got;
    size_t k = 0;
    for (const std::string& l : trace_from(from, ""))
      if (k < want.size() && l.rfind(want[k], 0) == 0) got.push_back(want[k++]);
    return got;
  }
};

TEST_F(TentRun, WithoutItsModelTheNightStillPassesInOrder) {
  param_bits_set(row, MAPFLAG_BITS[3], 1);
  const u32 day = game_day(GameEnv.headline);
  const size_t at = trace_size();
  run();
  const std::vector<std::string> want = {"tent start", "msg start 760014", "subfld entry refused",
                                         "elevator party", "fade 10", "tent night", "night row 37",
                                         "se play 1070", "fade 6", "tent end"};
  EXPECT_EQ(seen(at, want), want);
  EXPECT_TRUE(trace_from(at, "tent unfolded").empty());
  EXPECT_EQ(game_day(GameEnv.headline), day + 1);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
  EXPECT_EQ(GameFlag & GAME_FLAG_CTRL_LOCK, 0u);
}

TEST_F(TentRun, OnAMapWithoutTheTentOnlyItsMessageShows) {
  const size_t at = trace_size();
  run();
  EXPECT_EQ(trace_from(at, "msg start 760014").size(), 1u);
  EXPECT_TRUE(trace_from(at, "tent night").empty());
  EXPECT_EQ(trace_from(at, "tent end").size(), 1u);
}
}  // namespace
