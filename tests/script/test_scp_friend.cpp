// Friendship points over GameEnv.friend_level: clamping, the mode-switched
// access with its developer value, and friend ids outside 1..64.
#include <gtest/gtest.h>
#include <cstring>
#include "game/game_env.h"
#include "base/trace.h"
#include "script/scp_if.h"
#include "tests/support/startup_fixture.h"

namespace {
// A point is stored one higher than it reads, at index id - 1, so the zeroed GameEnv means -1 for
// every friend and the range -1 to 7 is held as 0 to 8.
class Friend : public testing::Test {
 protected:
  void SetUp() override { std::memset(&GameEnv, 0, sizeof GameEnv); }
};

TEST_F(Friend, PointsAreClampedToMinusOneAndSeven) {
  EXPECT_EQ(scp_friend_point_get(5), -1);  // never touched
  EXPECT_EQ(scp_friend_point_add(5, 10), 7);
  EXPECT_EQ(scp_friend_point_get(5), 7);
  EXPECT_EQ(GameEnv.friend_level[4], 8);
  EXPECT_EQ(scp_friend_point_set(5, -5), -1);
  EXPECT_EQ(GameEnv.friend_level[4], 0);
  EXPECT_EQ(scp_friend_point_set(64, 3), 3);
  EXPECT_EQ(GameEnv.friend_level[63], 4);
  // The point is 3 here, so a plain 32-bit sum would overflow before the clamp to 7.
  EXPECT_EQ(scp_friend_point_add(64, 0x7FFFFFFF), 7);  // no overflow on the way
  EXPECT_EQ(scp_friend_point_add(64, -0x7FFFFFFF - 1), -1);
  EXPECT_EQ(scp_friend_point_add(1, 2), 1);
  EXPECT_EQ(scp_friend_point_add(1, -1), 0);
}

TEST_F(Friend, IdsOutsideOneToSixtyFourReadMinusOneAndStoreNothing) {
  // A nonzero fill makes a stray read differ from -1, and comparing the whole GameEnv also catches
  // a write that lands beside friend_level.
  std::memset(GameEnv.friend_level, 5, sizeof GameEnv.friend_level);
  const _GAME_ENV before = GameEnv;
  for (s32 k : {0, -1, 65, 1000, -0x7FFFFFFF - 1}) {
    EXPECT_EQ(scp_friend_point_get(k), -1) << k;
    EXPECT_EQ(scp_friend_point_set(k, 3), -1) << k;
    EXPECT_EQ(scp_friend_point_add(k, 3), -1) << k;
  }
  EXPECT_EQ(std::memcmp(&before, &GameEnv, sizeof GameEnv), 0);
}

TEST_F(Friend, FriendPointModes) {
  // Mode 0 sets, 1 adds, 2 reads, and other modes answer -1. The rows build on each other: 3 is
  // set, adding 2 gives 5, and adding 9 stops at 7.
  struct Case {
    s32 mode, id, value, want, stored;  // stored: friend 5's point afterwards
  } cases[] = {
      {0, 5, 3, 3, 3},   {1, 5, 2, 5, 5},  {2, 5, 0, 5, 5},  {1, 5, 9, 7, 7},    {0, 5, -9, -1, -1},
      {1, 0, 3, -1, -1}, {0, 0, 3, -1, -1}, {3, 5, 0, -1, -1}, {-1, 5, 0, -1, -1}, {2, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(friend_point(c.mode, c.id, c.value), c.want) << c.mode << " " << c.id << " " << c.value;
    EXPECT_EQ(scp_friend_point_get(5), c.stored) << c.mode << " " << c.id << " " << c.value;
  }
}

TEST_F(Friend, DeveloperValueIsHandedOutOnce) {
  const auto path = gh_test::temp_dir("friend") / "trace.txt";
  ASSERT_TRUE(gh_trace_open(path.c_str()));
  EXPECT_EQ(friend_point(2, 0, 0), -1);
  // Flag 123 arms the hand-out and flag 124 holds the value. The read with id 0 returns 6 and
  // clears 123, so the next one falls back to -1.
  flag_int_set(123, 1);
  flag_int_set(124, 6);
  EXPECT_EQ(friend_point(2, 0, 0), 6);
  EXPECT_EQ(flag_int(123), 0);
  EXPECT_EQ(friend_point(2, 0, 0), -1);
  // The trace is closed before it is read back; its single line shows that the two reads answering
  // -1 wrote nothing.
  ASSERT_TRUE(gh_trace_close());
  EXPECT_EQ(gh_test::read_lines(path), std::vector<std::string>{"debug tomodachido 6"});
}
}  // namespace
