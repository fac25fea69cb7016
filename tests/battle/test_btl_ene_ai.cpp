// Enemy decisions over combatants entered straight into the records, the
// generator at known seeds (its draws foreseen by a copy): the flee chance
// by party level, the weights of the random rules, the ordered rules, the
// group cool-downs and their block, the actions of one turn, the records
// the loader left as text, and what a new action sets.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <string>
#include "battle/btl_ene.h"
#include "battle/btl_sys.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "tests/battle/btl_param_fixture.h"
#include "tests/support/btl_fixture.h"

using btl_param_test::dev_said;
using btl_param_test::Gen;

namespace {
using Recs = std::array<_BTL_ENE_ACTION, 6>;

// In game memory (static storage below 2 GB): the party slot holds its
// address in a 32-bit field.
_PC_PARAM_WORK g_ai_pc;
_PC_SAVE g_ai_save;

class EneAi : public ::testing::Test {
 protected:
  _PC_PARAM_WORK& pc = g_ai_pc;
  _PC_SAVE& save = g_ai_save;
  Recs recs[4]{};
  _BATTLE_OBJECT* e[4];
  btl_param_test::Trace tr;
  void SetUp() override {
    btl_fixture::reset();
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    GameFlag = GAME_FLAG_BATTLE;
    GameEnv.energy_timer = 100;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    pc = {};
    save = {};
    pc.save = &save;
    save.lv = 1;
    GameEnv2.party_pc[0] = &pc;
    for (s32 i = 0; i < 4; ++i) {
      e[i] = btl_fixture::enemy(i, 0, 0);
      _ENE_PARAM& now = e[i]->ene_param_work.now;
      now.id = 1 + i;
      for (s32 k = 0; k < 6; ++k) {
        recs[i][k] = {};
        recs[i][k].type = btl_ene_type::WAIT;
        recs[i][k].val = s16(10 * (k + 1));
        now.action[k] = &recs[i][k];
      }
      e[i]->_bw.encount_group = 0;
      e[i]->_bw.energy = ACTION_ENERGY_MAX;
    }
    game_srand(1);
  }
  void TearDown() override {
    GameEnv2.party_pc[0] = nullptr;
    GameFlag = 0;
    GameEnv.energy_timer = 0;
    btl_fixture::reset();
  }
  _BTL_CHARA_STATE* b(s32 i = 0) { return e[i]->bw; }
  _ENE_PARAM& now(s32 i = 0) { return e[i]->ene_param_work.now; }
  // The slot (1..6) of a choice, 0 for none.
  s32 choose(s32 i = 0) {
    const _BTL_ENE_ACTION* a = battle_get_ene_action(b(i));
    for (s32 k = 0; k < 6; ++k)
      if (a == &recs[i][k]) return k + 1;
    return 0;
  }
  s32* stop() { return bsys.ene_stop_action[0]; }
};

// escape_per 1 at top level 12 (column 1, 20 %): a flee exactly when the
// first draw % 10000 is at most 2000, at every choice; below level 5 there
// is no check and no draw.
TEST_F(EneAi, FleeByPartyLevel) {
  now().escape_per = 1;
  now().action_type = 4;
  save.lv = 12;
  s32 fled = 0;
  for (u32 seed = 1; seed <= 200; ++seed) {
    game_srand(seed);
    Gen g(seed);
    const bool want = g.rand() % 10000 <= 2000;
    b()->ctrl = 0;
    const s32 slot = choose();
    EXPECT_EQ(want, slot == 0) << "seed " << seed;
    EXPECT_EQ(want, (b()->ctrl & btl_ctrl::ESCAPE) != 0) << "seed " << seed;
    fled += want;
  }
  EXPECT_GT(fled, 20);
  EXPECT_LT(fled, 70);
  save.lv = 4;
  for (u32 seed = 1; seed <= 50; ++seed) {
    game_srand(seed);
    EXPECT_NE(choose(), 0);
    EXPECT_EQ(game_rand(), Gen(seed).rand()) << "no draw below level 5";
  }
  // Rows past the table never flee; a row below 0 is row 0.
  save.lv = 60;
  for (s32 row : {4, 100, -1}) {
    now().escape_per = row;
    b()->ctrl = 0;
    for (u32 seed = 1; seed <= 30; ++seed) EXPECT_NE(choose(), 0) << row;
  }
}

// Rule 2 favours slot 1 by far, and slot 6 can still win (seed found by a
// separate search over the same generator).
TEST_F(EneAi, WeightedRuleFavoursFirstSlots) {
  now().action_type = 2;
  b()->encount_group = -1;
  s32 n[7] = {};
  for (s32 i = 0; i < 4000; ++i) ++n[choose()];
  EXPECT_EQ(n[0], 0);
  EXPECT_GT(n[1], 5 * n[2]);
  for (s32 k = 2; k <= 5; ++k) EXPECT_GT(n[k], 0) << k;
  EXPECT_GE(n[2], n[5]);
  for (u32 seed : {1039264u, 1313032u}) {
    game_srand(seed);
    EXPECT_EQ(choose(), 6) << seed;
  }
  // Rule 0 is even: every slot often.
  now().action_type = 0;
  s32 m[7] = {};
  for (s32 i = 0; i < 1200; ++i) ++m[choose()];
  for (s32 k = 1; k <= 6; ++k) EXPECT_GT(m[k], 120) << k;
}

// The ordered rules: 4 in turn, 5 in pairs by a draw's low bit (slot 6
// then 1, not past the slots), 6 alternating the first slot with a drawn
// one, 7 as 4 with its development line; an unknown rule gives none.
TEST_F(EneAi, OrderedRules) {
  b()->encount_group = -1;
  now().action_type = 4;
  for (s32 want : {1, 2, 3, 4, 5, 6, 1}) EXPECT_EQ(choose(), want);

  now().action_type = 5;
  b()->action_proc = 0;
  Gen g(77);
  game_srand(77);
  for (s32 i = 0; i < 6; ++i) {
    const s32 at = 2 * (i % 3);
    const s32 r = g.rand() << 15 | g.rand();
    EXPECT_EQ(choose(), (at + (r & 1)) % 6 + 1) << i;
    EXPECT_EQ(b()->action_proc, (at + 2) % 6);
  }
  b()->action_proc = 5;  // a pair starting at the last slot goes round
  bool seen_first = false;
  for (s32 i = 0; i < 20; ++i) {
    b()->action_proc = 5;
    const s32 s = choose();
    EXPECT_TRUE(s == 6 || s == 1) << s;
    seen_first = seen_first || s == 1;
  }
  EXPECT_TRUE(seen_first);

  now().action_type = 6;
  b()->action_proc = 0;
  g = Gen(9);
  game_srand(9);
  for (s32 i = 0; i < 4; ++i) {
    EXPECT_EQ(choose(), 1);
    const s32 r = g.rand() << 15 | g.rand();
    EXPECT_EQ(choose(), r % 5 + 2);
  }

  now().action_type = 7;
  b()->action_proc = 2;
  EXPECT_EQ(choose(), 3);
  EXPECT_TRUE(dev_said("## 未対応個所 btl 8777"));
  EXPECT_EQ(choose(), 4);
  now().action_type = 8;
  EXPECT_EQ(choose(), 0);
}

// A class-2 slot chosen in a group of three living enemies (a fourth dead,
// one of another group) blocks that slot for trunc(3 × U(2, 4)) choices of
// the group, lowered by every member's choice; all six set: each lowered,
// no action.
TEST_F(EneAi, GroupCoolDowns) {
  e[3]->_bw.ctrl |= btl_ctrl::DEAD;
  btl_fixture::enemy(5, 0, 0)->bw->encount_group = 1;
  for (s32 i = 0; i < 2; ++i) now(i).action_type = 4;
  now(0).group[0] = 2;
  Gen g(3);
  game_srand(3);
  ASSERT_EQ(choose(0), 1);
  const s32 n = s32(3.0f * g.frand2(2.0f, 4.0f));
  ASSERT_EQ(stop()[0], n);
  ASSERT_GE(n, 6);
  ASSERT_LE(n, 12);
  for (s32 i = 1; i < n; ++i) {
    EXPECT_NE(choose(1), 1) << i;
    EXPECT_EQ(stop()[0], n - i);
  }
  EXPECT_NE(choose(1), 1);
  EXPECT_EQ(stop()[0], 0);
  for (s32 i = 0; i < 6; ++i) {
    // Enemy 1 is at slot 1 again after six choices.
    if (choose(1) == 1) break;
  }
  EXPECT_EQ(stop()[0], 0) << "enemy 1's slot 1 has class 0";

  const s32 set[6] = {3, 1, 2, 5, 1, 9};
  std::memcpy(stop(), set, sizeof set);
  EXPECT_EQ(choose(0), 0);
  for (s32 k = 0; k < 6; ++k) EXPECT_EQ(stop()[k], set[k] - 1) << k;
  EXPECT_NE(choose(0), 0) << "two counters reached 0";
}

// Groups 11 and -1 keep no cool-downs: nothing read or written outside the
// table; the slot is chosen as ever.
TEST_F(EneAi, GroupsOutsideTheTable) {
  now().action_type = 4;
  now().group[0] = 3;
  for (s32 g : {11, -1, 1 << 20}) {
    b()->encount_group = g;
    b()->action_proc = 0;
    const _BTL_SYS before = bsys;
    EXPECT_EQ(choose(), 1) << g;
    EXPECT_EQ(std::memcmp(&before, &bsys, sizeof bsys), 0) << g;
  }
}

// Rule 2 with only slot 6 free: after the round limit the free slots alone
// are drawn (a development line).
TEST_F(EneAi, OnlyTheRareSlotFree) {
  now().action_type = 2;
  const s32 set[6] = {5, 5, 5, 5, 5, 0};
  std::memcpy(stop(), set, sizeof set);
  game_srand(5);
  EXPECT_EQ(choose(), 6);
  EXPECT_TRUE(dev_said("no free slot after 1000 choices"));
  for (s32 k = 0; k < 5; ++k) EXPECT_EQ(stop()[k], 4);
}

// What a new action sets by type, each begun through the dispatcher (once:
// the routine is left to the next call), and the records it refuses: an
// unlisted type, a text left as "e" or "f" (types 101, 102 with no row),
// rows that are not rows of the sheets.
TEST_F(EneAi, NewActionByType) {
  now().action_type = 4;
  b()->encount_group = -1;
  static FORCE_PARAM_SHEET_TAG stray{};  // game memory: a 32-bit field holds its address
  struct Case {
    s32 type;
    void* work;
    s32 ctrl, stat;
  } cases[] = {
      {0, nullptr, btl_ctrl::WAIT, 0},
      {1, nullptr, btl_ctrl::ESCAPE, 0},
      {2, nullptr, btl_ctrl::GUARD, 0},
      {3, nullptr, 0, btl_stat::SLEEP},
      {4, nullptr, btl_ctrl::DODGE, 0},
      {5, nullptr, btl_ctrl::DODGE | btl_ctrl::CATCH, 0},
      {6, nullptr, 0, 0},
      {'e', nullptr, 0, 0},
      {'f', nullptr, 0, 0},
      {102, &stray, 0, 0},
      {2, &stray, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    recs[0][0] = {};
    recs[0][0].type = c.type;
    recs[0][0].work = c.work;
    recs[0][0].val = 120;
    b()->ctrl = 0;
    b()->stat = btl_stat::ENEMY;
    b()->action_proc = 0;
    b()->energy = ACTION_ENERGY_MAX;
    ene_action_func(e[0], 1, 0);
    EXPECT_EQ(b()->action_p, &recs[0][0]);
    EXPECT_EQ(b()->ctrl, c.ctrl);
    EXPECT_EQ(b()->stat, btl_stat::ENEMY | c.stat);
  }
  // Sleep with val 120: 120 frames, no count limit.
  recs[0][0].type = 3;
  b()->stat = btl_stat::ENEMY;
  b()->action_proc = 0;
  ene_action_func(e[0], 1, 0);
  EXPECT_EQ(b()->s_sleep_time, 120);
  EXPECT_EQ(b()->s_sleep_actc, -1);
}

// multi_attack 0..4: 1, 1 or 2 (by a draw at 0.5), 2, 3, 1 actions in one
// turn; the extra ones need no full energy.
TEST_F(EneAi, ActionsOfOneTurn) {
  now().action_type = 4;
  b()->encount_group = -1;
  struct Case {
    s32 multi;
    u32 seed;
    s32 want;
  } cases[] = {{0, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 1}, {9, 1, 1}, {1, 0, 0}, {1, 0, 0}};
  // Two seeds for multi_attack 1, one each side of 0.5.
  s32 filled = 0;
  for (u32 seed = 1; filled < 2; ++seed) {
    const bool two = Gen(seed).frand() <= 0.5f;
    if ((filled == 0) != two) continue;
    cases[5 + filled] = {1, seed, two ? 2 : 1};
    ++filled;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "multi " << c.multi << " seed " << c.seed);
    now().multi_attack = c.multi;
    game_srand(c.seed);
    b()->multi_attack_c = 0;
    b()->energy = ACTION_ENERGY_MAX;
    s32 actions = 0;
    for (s32 i = 0; i < 6; ++i) {
      b()->ctrl = 0;
      b()->action_p = nullptr;
      ene_action_func(e[0], 1, 0);
      if (!b()->action_p) break;
      ++actions;
      b()->energy = 0;  // spent: only the turn's extra actions follow
    }
    EXPECT_EQ(actions, c.want);
  }
}

// The dispatcher with no_new: nothing chosen; outside a battle the enemy
// only waits.
TEST_F(EneAi, NoNewAndOutsideBattle) {
  now().action_type = 4;
  ene_action_func(e[0], 1, 1);
  EXPECT_EQ(b()->action_p, nullptr);
  GameFlag = 0;
  ene_action_func(e[0], 1, 0);
  EXPECT_EQ(b()->action_p, nullptr);
  EXPECT_EQ(b()->energy, ACTION_ENERGY_MAX);
}
}  // namespace
