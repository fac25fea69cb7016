// Overlimit running out on combatants with models: the speed_down visual
// is force-pack entry 1550 played at node "Frame_root" and hooked to its
// slot's end word; a member's and an enemy's alike.
#include <gtest/gtest.h>
#include "battle/btl_state.h"
#include "effect/eff_if.h"
#include "tests/force/shape_fixture.h"

namespace {
using namespace force_test;
using C = _BTL_CHARA_STATE;

TEST(StateVisuals, SpeedDownPlaysEntry1550AtTheRootNode) {
  Shapes s;
  std::vector<int> lengths(BTL_SPEED_DOWN_ENTRY + 1, 0);
  lengths[BTL_SPEED_DOWN_ENTRY] = kLong;
  pack(lengths);
  for (C* g : {s.m, s.e0}) {
    g->stat |= btl_stat::OVERLIMIT;
    g->s_overlimit_time = 1, g->s_overlimit_actc = -1;
    g->s_overlimit_time_keep = 40;
    battle_state_update(g, 0);
    EXPECT_TRUE(g->stat & btl_stat::SPEED_DOWN);
    ASSERT_NE(g->eff_speed_down, nullptr);
    EXPECT_EQ(g->eff_speed_down->eff_back, &g->_eff_speed_down);
    EXPECT_EQ(g->_eff_speed_down, 0);
    EXPECT_EQ(s.trace.count(Shapes::play_at(BTL_SPEED_DOWN_ENTRY, g, "Frame_root")), 1u);
    // Its bit gone, the visual fades over 15 frames.
    _EFFECT_PLAY_WORK* p = g->eff_speed_down;
    g->stat &= ~btl_stat::SPEED_DOWN;
    battle_state_update(g, 0);
    EXPECT_EQ(g->eff_speed_down, nullptr);
    EXPECT_EQ(p->fade, _effect_fade_stop);
  }
}
}  // namespace
