// The hit timing in one table: for each pattern the wait every target
// starts from, its share of the result, and the hit steps on which each
// target is struck (the member's force on enemies of row F, or an enemy's
// on the party).
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "engine/vq_rand.h"
#include "tests/force/force_fixture.h"

namespace {
using force_test::Forces;

struct TimingCase {
  const char* name;
  bool enemy_actor;
  std::vector<s32> slots;  // row F slots of the targets (party slots for an enemy actor)
  s32 main;                // index of the main target, -1 none
  s32 pattern, start, tempo, c, dmg_tempo, type2, root2, start2;
  std::vector<s32> waits;  // empty: checked by the case itself
  f32 per;
  std::vector<std::vector<s32>> steps;  // hit steps per target; empty: not run
};

// Slot positions (x) of row F, tier 0: -45.9, -36.39, -25.42, -13.54, 0,
// 13.54, ...; depths 5.05 at slot 4. References: party actor, A = B row
// slot 0 (x -61.82), B = B row slot 12 (x 61.82); in pattern 3 A = F slot
// 0 (z -13.72), B = B slot 0 (z 84.04). Enemy actor: party slots 1, 2.
const TimingCase kCases[] = {
    {"P0ListOrder", false, {4, 5, 6}, -1, 0, 2, 3, 1, 0, 0, 0, 0, {-2, -5, -8}, 1.0f, {{3}, {6}, {9}}},
    {"P0ThirdAHit", false, {4}, -1, 0, 13, 0, 3, 13, 0, 0, 0, {0}, 1.0f / 3, {{14, 28, 42}}},
    // No count of hits: one hit's share, the loop ends once each was struck
    // (a target struck already is counted again until the last is).
    {"P0NoCountOneHit", false, {4, 5}, -1, 0, 0, 1, 0, 0, 0, 0, 0, {0, -1}, 1.0f, {{1, 2}, {2}}},
    {"P7AsP0", false, {4, 5}, -1, 7, 1, 2, 2, 0, 0, 0, 0, {-1, -3}, 0.5f, {{2, 3}, {4, 5}}},
    {"P5Whole", false, {4, 5}, -1, 5, 1, 2, 3, 0, 0, 0, 0, {-1, -3}, 1.0f, {}},
    {"P2ByX", false, {0, 3, 8}, -1, 2, 20, 10, 1, 0, 0, 0, 0, {-21, -23, -28}, 1.0f, {{22}, {24}, {29}}},
    {"P2DmgTempoLater", false, {4}, -1, 2, 0, 0, 1, 3, 0, 0, 0, {0}, 1.0f, {{4}}},
    {"P3ByZ", false, {4}, -1, 3, 20, 10, 1, 0, 0, 0, 0, {-21}, 1.0f, {}},
    {"P3ZeroSpan", true, {0, 1, 2}, -1, 3, 6, 40, 1, 0, 0, 0, 0, {-6, -6, -6}, 1.0f, {}},
    {"P2EnemyActor", true, {1, 0, 2}, -1, 2, 4, 10, 1, 0, 0, 0, 0, {-4, -9, -14}, 1.0f, {}},
    {"P4FromMain", false, {0, 4, 8}, 1, 4, 20, 10, 1, 0, 0, 0, 0, {-27, -20, -27}, 1.0f, {}},
    {"P4NoMainFromFirst", false, {4, 0}, -1, 4, 20, 10, 1, 0, 0, 0, 0, {-20, -27}, 1.0f, {}},
    {"P2Saturates", false, {8}, -1, 2, 0, 1000000000, 1, 0, 0, 0, 0, {-32768}, 1.0f, {}},
    {"P0Type2", false, {4, 5, 6}, 1, 0, 2, 3, 1, 0, 1, 4, 5, {-11, -5, -17}, 1.0f, {}},
    {"P2Type2GoesOn", false, {0, 3}, 1, 2, 20, 10, 1, 0, 1, 1, 2, {-24, -23}, 1.0f, {}},
};

class Timing : public testing::TestWithParam<TimingCase> {};

TEST_P(Timing, WaitsShareAndSteps) {
  const TimingCase& k = GetParam();
  Forces s;
  std::vector<_BTL_CHARA_STATE*> tg;
  _BTL_CHARA_STATE* actor = s.m;
  if (k.enemy_actor) {
    actor = s.e0;
    for (s32 slot : k.slots) {
      _BTL_CHARA_STATE& m = bsys.pc_stat[slot];
      m.hp = m.hp_max = 100;
      m.obj = &battle_obj_tbl.pc[slot];
      battle_pos_get_pc(m.obj->pos, slot);
      tg.push_back(&m);
    }
  } else {
    btl_fixture::reset();
    s.m = &btl_fixture::member_with(0, s.pc[0], 60, 10, 100, 50);
    actor = s.m;
    for (s32 slot : k.slots) tg.push_back(btl_fixture::enemy_with(slot, 100, 20)->bw);
  }
  _BTL_TGT_WORK& t = btl_fixture::action(*actor, {});
  for (auto* g : tg) t.tgt[t.tgt_c++] = g;
  t.force = &s.force;
  t.main_tgt = k.main >= 0 ? tg[size_t(k.main)] : nullptr;
  _act_force_timing_set2(&t, k.pattern, k.start, k.tempo, k.c, k.dmg_tempo, k.type2, k.root2, k.start2);
  EXPECT_EQ(t.tm_type, k.pattern);
  EXPECT_EQ(t.tm_st, k.start);
  EXPECT_EQ(t.dmg_tempo, k.dmg_tempo);
  EXPECT_FLOAT_EQ(t.dmg_set_per, k.per);
  for (size_t i = 0; i < k.waits.size(); ++i) {
    EXPECT_EQ(t.dmg_wait[i], k.waits[i]) << "target " << i;
    EXPECT_EQ(t.dmg_c[i], k.c < 0 ? 0 : k.c);
    EXPECT_EQ(t.dmg_c_use[i], 0);
  }
  if (k.type2 && k.pattern >= 2 && k.pattern <= 4) {
    EXPECT_TRUE(btl_param_test::dev_said("未対応パターン"));
  }
  if (k.steps.empty()) return;
  // The hit steps: each call a step, until the hits are done.
  param_calc(2, &t);
  _FORCE_WORK w;
  Forces::by_hand(w, t);
  std::vector<std::vector<s32>> got(tg.size());
  s32 step = 0;
  while (!force_hits_done(&w) && step < 200) {
    ++step;
    s32 before[BTL_TGT_MAX];
    std::copy(w._t.dmg_c_use, w._t.dmg_c_use + BTL_TGT_MAX, before);
    force_hit_step(&w);
    for (size_t i = 0; i < tg.size(); ++i)
      if (w._t.dmg_c_use[i] != before[i]) got[i].push_back(step);
  }
  EXPECT_EQ(got, k.steps);
  EXPECT_EQ(t.act_endback, 1) << "released at the first landed hit";
  // Every hit together the whole result: 30 a target.
  for (auto* g : tg) EXPECT_EQ(g->hp, 70);
}

INSTANTIATE_TEST_SUITE_P(Patterns, Timing, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

// Pattern 1 draws every target once, in an order of the generator's; with
// the main target first, the main at the start value and only the others
// drawn, each root2 + start2 later; a main target that is not a target
// leaves every target to the draw.
TEST(TimingDraw, EachOnceMainFirst) {
  struct Case {
    s32 main;  // -1 none, 9 not a target
    s32 type2;
  } cases[] = {{-1, 0}, {2, 1}, {9, 1}};
  for (const Case& k : cases) {
    Forces s;
    btl_fixture::reset();
    s.m = &btl_fixture::member_with(0, s.pc[0], 60, 10, 100, 50);
    std::vector<_BTL_CHARA_STATE*> tg;
    for (s32 slot = 0; slot < 6; ++slot) tg.push_back(btl_fixture::enemy_with(slot, 100, 20)->bw);
    _BTL_CHARA_STATE outsider{};
    _BTL_TGT_WORK& t = btl_fixture::action(*s.m, {});
    for (auto* g : tg) t.tgt[t.tgt_c++] = g;
    t.main_tgt = k.main < 0 ? nullptr : k.main < 6 ? tg[size_t(k.main)] : &outsider;
    game_srand(11);
    _act_force_timing_set2(&t, 1, 30, 5, 1, 0, k.type2, 3, 4);
    EXPECT_FLOAT_EQ(t.dmg_set_per, 1.0f);
    std::vector<s32> waits(t.dmg_wait, t.dmg_wait + 6), want;
    const bool main_first = k.type2 && k.main >= 0 && k.main < 6;
    if (main_first) {
      EXPECT_EQ(t.dmg_wait[k.main], -30);
      waits.erase(waits.begin() + k.main);
    }
    for (s32 j = 0; j < (main_first ? 5 : 6); ++j) want.push_back(-(30 + 5 * j) - (k.type2 ? 7 : 0));
    std::sort(waits.begin(), waits.end(), std::greater<>());
    EXPECT_EQ(waits, want) << "main " << k.main;
    // The order is the generator's: a drawn slot is not its list slot.
    std::vector<s32> list(t.dmg_wait, t.dmg_wait + 6);
    if (!main_first) {
      EXPECT_NE(list, (std::vector<s32>(want.begin(), want.end()))) << "main " << k.main;
    }
  }
}

// More targets than a work holds: 33 are timed, the rest untouched.
TEST(TimingDraw, AtMost33Targets) {
  Forces s;
  _BTL_TGT_WORK& t = s.force_work({s.e0});
  for (s32 i = 0; i < BTL_TGT_MAX; ++i) t.tgt[i] = s.e0;
  t.tgt_c = 90;
  _act_force_timing_set2(&t, 1, 0, 1, 1, 0, 0, 0, 0);
  std::vector<s32> w(t.dmg_wait, t.dmg_wait + BTL_TGT_MAX);
  std::sort(w.begin(), w.end());
  EXPECT_EQ(w.front(), -32);
  EXPECT_EQ(w.back(), 0);
  EXPECT_EQ(std::unique(w.begin(), w.end()), w.end()) << "each drawn once";
}
}  // namespace
