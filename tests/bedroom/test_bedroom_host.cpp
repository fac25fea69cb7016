// The bedroom's source as host code, in-process: the ending's set-up with
// pillar slots holding ids no friend has. Only the valid friend gains a
// point; nothing else in the game state moves but the ending's own flags.
#include <gtest/gtest.h>
#include <cstring>
#include "game/game_env.h"
#include "scp_src/common/scene.h"
#include "script/scp_state.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class Bedroom : public ScpObjTest {};

TEST_F(Bedroom, EndingSkipsPillarIdsNoFriendHas) {
  flag_bit_set(1414);
  constexpr s32 kSlots[7] = {-5, 65, 32767, 4, 0, 0, 0};
  for (s32 i = 0; i < 7; ++i) flag_int_set(13 + i, kSlots[i]);
  s32 points[65] = {};
  for (s32 k = 1; k <= 64; ++k) points[k] = scp_friend_point_get(k);
  const auto env = GameEnv;
  in_task([] { init_func(nullptr); });
  EXPECT_EQ(func_flag, 2);
  for (s32 k = 1; k <= 64; ++k) EXPECT_EQ(scp_friend_point_get(k), points[k] + (k == 4)) << "friend " << k;
  // Take back what the ending is meant to change: the rest is as it was.
  std::memcpy(GameEnv.friend_level, env.friend_level, sizeof env.friend_level);
  for (const auto& row : hashira_flag)
    for (s32 w = 0; w < 2; ++w)
      if (row[w] > 0) {
        EXPECT_TRUE(flag_bit(u32(row[w]))) << row[w];
        flag_bit_clr(u32(row[w]));
      }
  const auto* a = reinterpret_cast<const unsigned char*>(&GameEnv);
  const auto* b = reinterpret_cast<const unsigned char*>(&env);
  for (size_t i = 0; i < sizeof env; ++i) EXPECT_EQ(a[i], b[i]) << "GameEnv byte " << i;
}
}  // namespace
