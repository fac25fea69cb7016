// The states running out by frames and by actions, the poison and recovery
// ticks at an action's end, overlimit turning into speed_down, and the state
// visuals following their bits, on the combatant fixture.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "battle/btl_state.h"
#include "effect/eff_if.h"
#include "game/pc_param.h"
#include "tests/battle/btl_param_fixture.h"
#include "tests/force/force_fixture.h"
#include "tests/game/test_param_fixture.h"

using namespace btl_param_test;
using C = _BTL_CHARA_STATE;

namespace {
// The status visuals' entries in the force pack, long enough that none
// ends by itself within a test.
constexpr s32 kVisualEntries[] = {1510, 1520, 1525, 1535, 1545};
constexpr int kVisualFrames = 400;

struct BtlState : ::testing::Test {
  Scene s;
  Trace tr;
  void SetUp() override {
    GameFlag = GAME_FLAG_BATTLE;
    InitVqTsCommonGrp();
    effect_play_test_reset();
    std::vector<int> lengths(kVisualEntries[4] + 1, 0);
    for (s32 e : kVisualEntries) lengths[size_t(e)] = kVisualFrames;
    force_test::pack(lengths);
  }
  void TearDown() override { force_pac = nullptr; }
  static void frames(C* bw, int n) {
    for (int i = 0; i < n; ++i) battle_state_update(bw, 0);
  }
  static void put(C* bw, s32 bit, s32 C::*time, s32 C::*actc, s32 t, s32 a) {
    bw->stat |= bit;
    bw->*time = t;
    bw->*actc = a;
  }
};

// The kinds counted down, as the states' rules list them.
struct Kind {
  const char* name;
  s32 bit;
  s32 C::*time;
  s32 C::*actc;
};
const Kind kCounted[] = {
    {"sleep", 0x20, &C::s_sleep_time, &C::s_sleep_actc},
    {"poison", 0x40, &C::s_poison_time, &C::s_poison_actc},
    {"paralysis", 0x80, &C::s_paralysis_time, &C::s_paralysis_actc},
    {"seal", 0x100, &C::s_seal_time, &C::s_seal_actc},
    {"recovery", 0x200, &C::s_recovery_time, &C::s_recovery_actc},
    {"dancing", 0x1000, &C::s_dancing_time, &C::s_dancing_actc},
    {"atk_up", 0x2000, &C::s_atk_up_time, &C::s_atk_up_actc},
    {"def_up", 0x4000, &C::s_def_up_time, &C::s_def_up_actc},
    {"def_all", 0x8000, &C::s_def_all_time, &C::s_def_all_actc},
    {"absent", 0x10000, &C::s_absent_time, &C::s_absent_actc},
    {"confusion", 0x20000, &C::s_confusion_time, &C::s_confusion_actc},
    {"blindness", 0x400000, &C::s_blindness_time, &C::s_blindness_actc},
    {"weakness_f", 0x800000, &C::s_weakness_f_time, &C::s_weakness_f_actc},
    {"wating", 0x1000000, &C::s_wating_time, &C::s_wating_actc},
    {"shield", 0x2000000, &C::s_shield_time, &C::s_shield_actc},
    {"speed_down", 0x8000000, &C::s_speed_down_time, &C::s_speed_down_actc},
    {"floating", 0x10000000, &C::s_floating_time, &C::s_floating_actc},
    {"immunity", 0x20000000, &C::s_immunity_time, &C::s_immunity_actc},
    {"avoid", 0x40000000, &C::s_avoid_time, &C::s_avoid_actc},
};
// Kept as they are here.
const Kind kUncounted[] = {
    {"revive", 0x400, &C::s_revive_time, &C::s_revive_actc},
    {"death", 0x800, &C::s_death_time, &C::s_death_actc},
    {"death_w", 0x40000, &C::s_death_w_time, &C::s_death_w_actc},
    {"extinguish", 0x100000, &C::s_extinguish_time, &C::s_extinguish_actc},
};
}  // namespace

// Time -1 with count 2 ends after the second action; time 90 with count -1
// after the 90th running frame; unlimited pairs and the fatal kinds stay.
TEST_F(BtlState, EveryCountedKindRunsOutByFramesAndByActions) {
  for (const Kind& k : kCounted) {
    C* e = s.e0;
    e->stat = btl_stat::ENEMY;
    put(e, k.bit, k.time, k.actc, 90, -1);
    frames(e, 89);
    EXPECT_TRUE(e->stat & k.bit) << k.name << " after 89 frames";
    frames(e, 1);
    EXPECT_FALSE(e->stat & k.bit) << k.name << " after 90 frames";
    put(e, k.bit, k.time, k.actc, -1, 2);
    battle_state_action_end_update(e, 0);
    frames(e, 200);
    EXPECT_TRUE(e->stat & k.bit) << k.name << " after one action";
    EXPECT_EQ(e->*k.actc, 1) << k.name;
    battle_state_action_end_update(e, 0);
    EXPECT_FALSE(e->stat & k.bit) << k.name << " after two actions";
    put(e, k.bit, k.time, k.actc, -1, -1);
    frames(e, 50);
    battle_state_action_end_update(e, 0);
    EXPECT_TRUE(e->stat & k.bit) << k.name << " unlimited";
    EXPECT_EQ(e->*k.time, -1) << k.name;
  }
  for (const Kind& k : kUncounted) {
    C* e = s.e1;
    put(e, k.bit, k.time, k.actc, 1, 1);
    frames(e, 3);
    battle_state_action_end_update(e, 0);
    EXPECT_TRUE(e->stat & k.bit) << k.name;
    EXPECT_EQ(e->*k.time, 1) << k.name;
  }
  EXPECT_EQ(tr.count("battle state ene 0 0 0 poison ended by time"), 1u);
}

// While the battle does not run nothing counts and no visual starts, yet
// the running ones follow nodes "Frame_a" and "Frame_root".
TEST_F(BtlState, VisualsFollowTheirNodesWhileTimeStands) {
  C* e = s.e0;
  put(e, 0x40, &C::s_poison_time, &C::s_poison_actc, 5, 5);
  put(e, btl_stat::ATK_UP, &C::s_atk_up_time, &C::s_atk_up_actc, 5, -1);
  frames(e, 1);
  ASSERT_NE(e->eff_poison, nullptr);
  ASSERT_NE(e->eff_atk_up, nullptr);
  GameFlag = 0;
  put(e, 0x100, &C::s_seal_time, &C::s_seal_actc, 2, -1);
  const f32 a[4] = {1, 2, 3, 1}, root[4] = {4, 5, 6, 1};
  std::memcpy(e->obj->obj_pos[0], a, sizeof a);
  std::memcpy(e->obj->obj_pos[3], root, sizeof root);
  frames(e, 30);
  battle_state_update(e, 1);
  EXPECT_EQ(e->s_poison_time, 4);
  EXPECT_EQ(e->s_poison_actc, 5);
  EXPECT_EQ(e->s_seal_time, 2);
  EXPECT_EQ(e->eff_seal, nullptr);
  EXPECT_EQ(0, std::memcmp(e->eff_poison->pos, a, sizeof a));
  EXPECT_EQ(0, std::memcmp(e->eff_atk_up->pos, root, sizeof root));
}

// The poison tick at an action's end: s_poison_dmg, or 1 when that is 0;
// nothing without apply; a def_all combatant takes nothing.
TEST_F(BtlState, PoisonTicksAtTheActionsEnd) {
  struct Case {
    const char* what;
    s32 dmg, apply, extra, want_hp;
  };
  const Case cases[] = {
      {"no damage recorded deals 1", 0, 1, 0, 99},
      {"the recorded damage", 7, 1, 0, 93},
      {"a negative record deals 1", -4, 1, 0, 99},
      {"not applied", 7, 0, 0, 100},
      {"def_all takes nothing", 7, 1, btl_stat::DEF_ALL, 100},
  };
  for (const Case& c : cases) {
    C* e = s.e0;
    e->stat = btl_stat::ENEMY | c.extra;
    e->hp = 100;
    e->s_def_all_time = e->s_def_all_actc = -1;
    put(e, 0x40, &C::s_poison_time, &C::s_poison_actc, -1, -1);
    e->s_poison_dmg = c.dmg;
    battle_state_action_end_update(e, c.apply);
    EXPECT_EQ(e->hp, c.want_hp) << c.what;
    EXPECT_TRUE(e->stat & 0x40) << c.what;
  }
}

// Poison and recovery in one action end: the loss first, then
// trunc(hp_max x U(0.1, 0.2)), at least 1, as an action of its own.
TEST_F(BtlState, RecoveryFollowsThePoisonTick) {
  struct Case {
    s32 hp_max, hp, dmg;
    s32 lo, hi;
  };
  const Case cases[] = {{100, 50, 5, 10, 20}, {1000, 100, 30, 100, 200}, {3, 2, 1, 1, 1}};
  for (const Case& c : cases) {
    C* e = s.e0;
    e->stat = btl_stat::ENEMY;
    e->hp_max = c.hp_max, e->hp = c.hp;
    put(e, 0x40, &C::s_poison_time, &C::s_poison_actc, -1, -1);
    put(e, btl_stat::RECOVERY, &C::s_recovery_time, &C::s_recovery_actc, -1, 3);
    e->s_poison_dmg = c.dmg;
    tr.take();
    battle_state_action_end_update(e, 1);
    const auto lines = tr.take("battle state ene 0 0 0 ");
    ASSERT_GE(lines.size(), 2u) << c.hp_max;
    EXPECT_EQ(lines[0], "battle state ene 0 0 0 poison tick " + std::to_string(c.dmg));
    s32 heal = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "battle state ene 0 0 0 recovery %d", &heal), 1) << lines[1];
    EXPECT_GE(heal, c.lo);
    EXPECT_LE(heal, c.hi);
    EXPECT_EQ(e->hp, std::min(c.hp - c.dmg + heal, c.hp_max)) << c.hp_max;
    EXPECT_EQ(e->s_recovery_actc, 2) << "the same end counts the action";
  }
  // The draw is the generator's: the same seed heals the same.
  auto heal_from = [&](u32 seed) {
    game_srand(seed);
    s.e0->hp = 50, s.e0->hp_max = 100;
    battle_state_action_end_update(s.e0, 1);
    return s.e0->hp;
  };
  EXPECT_EQ(heal_from(11), heal_from(11));
}

// Overlimit for 300 frames, then speed_down for as long, the speed halved
// and given back by the member's parameter update; by actions the same with
// the frame counter unlimited. Without a battle object nothing is played.
TEST_F(BtlState, OverlimitTurnsIntoSpeedDown) {
  param_test::DiscSheets sheets;
  _PC_PARAM_WORK* pc = btl_fixture::party_member(0, 1);
  ASSERT_NE(pc, nullptr);
  C* m = &btl_fixture::member(0);
  m->party_id = 0;
  bsys.pc_stat_up[0] = {};
  pc->btl_up = &bsys.pc_stat_up[0];
  pc->btl_stat = m;
  pc_param_update(1);
  const s32 speed = m->energy_add;
  ASSERT_GT(speed, 1);
  _EFFECT_PLAY_WORK aura{};
  aura.col[3] = 1.0f;
  m->eff_overlimit = &aura;
  aura.eff_back = &m->_eff_overlimit;
  put(m, btl_stat::OVERLIMIT, &C::s_overlimit_time, &C::s_overlimit_actc, 300, -1);
  m->s_overlimit_time_keep = 300, m->s_overlimit_actc_keep = 4;
  frames(m, 299);
  EXPECT_TRUE(m->stat & btl_stat::OVERLIMIT);
  frames(m, 1);
  EXPECT_FALSE(m->stat & btl_stat::OVERLIMIT);
  ASSERT_TRUE(m->stat & btl_stat::SPEED_DOWN);
  EXPECT_EQ(m->s_speed_down_time, 300);
  EXPECT_EQ(m->s_speed_down_actc, -1);
  EXPECT_EQ(m->energy_add, speed / 2);
  EXPECT_EQ(m->eff_overlimit, nullptr);
  EXPECT_EQ(aura.fade, _effect_fade_stop) << "the overlimit visual fades";
  EXPECT_EQ(m->eff_speed_down, nullptr) << "no object, no model: entry 1550 is not played";
  EXPECT_EQ(tr.count("battle state pc 0 overlimit into speed_down time 300 actc -1 visual none"), 1u);
  frames(m, 299);
  EXPECT_TRUE(m->stat & btl_stat::SPEED_DOWN);
  frames(m, 1);
  EXPECT_FALSE(m->stat & btl_stat::SPEED_DOWN);
  EXPECT_EQ(m->energy_add, speed);
  EXPECT_FALSE(dev_said("btl 9322"));

  put(m, btl_stat::OVERLIMIT, &C::s_overlimit_time, &C::s_overlimit_actc, -1, 2);
  battle_state_action_end_update(m, 1);
  battle_state_action_end_update(m, 1);
  EXPECT_TRUE(m->stat & btl_stat::SPEED_DOWN);
  EXPECT_EQ(m->s_speed_down_actc, 4);
  EXPECT_EQ(m->s_speed_down_time, -1);
  EXPECT_TRUE(dev_said("btl 9322")) << "no overlimit visual was there to stop";
  pc->btl_up = nullptr;
  pc->btl_stat = nullptr;

  // An enemy: no parameter update, only the developer lines.
  C* e = s.e0;
  const s32 add = e->energy_add = 17;
  put(e, btl_stat::OVERLIMIT, &C::s_overlimit_time, &C::s_overlimit_actc, 2, -1);
  e->s_overlimit_time_keep = 2;
  err_print_buf_cur = err_print_buf_max = 0;
  frames(e, 2);
  EXPECT_TRUE(e->stat & btl_stat::SPEED_DOWN);
  EXPECT_EQ(e->energy_add, add);
  EXPECT_TRUE(dev_said("↓バグ"));
  EXPECT_TRUE(dev_said("btl 9322"));
}

// The five visuals start with their bit and fade over 15 frames when it
// goes; shield, overlimit and speed_down are only stopped.
TEST_F(BtlState, VisualsStartWithTheirBitAndFadeWhenItGoes) {
  struct Case {
    const char* what;
    s32 bit;
    _EFFECT_PLAY_WORK* C::*eff;
    s32 C::*end;
    bool started;
  };
  const Case cases[] = {
      {"poison", 0x40, &C::eff_poison, &C::_eff_poison, true},
      {"confusion", 0x20000, &C::eff_confusion, &C::_eff_confusion, true},
      {"seal", 0x100, &C::eff_seal, &C::_eff_seal, true},
      {"atk_up", btl_stat::ATK_UP, &C::eff_atk_up, &C::_eff_atk_up, true},
      {"def_all", btl_stat::DEF_ALL, &C::eff_def_all, &C::_eff_def_all, true},
      {"shield", btl_stat::SHIELD, &C::eff_shield, &C::_eff_shield, false},
      {"overlimit", btl_stat::OVERLIMIT, &C::eff_overlimit, &C::_eff_overlimit, false},
      {"speed_down", btl_stat::SPEED_DOWN, &C::eff_speed_down, &C::_eff_speed_down, false},
      {"sleep is not managed", btl_stat::SLEEP, &C::eff_sleep, &C::_eff_sleep, false},
  };
  for (const Case& c : cases) {
    C* e = s.e0;
    e->stat = btl_stat::ENEMY | c.bit;
    for (const BtlCountedKind& k : btl_counted_kinds) e->*k.time = e->*k.actc = -1;
    _EFFECT_PLAY_WORK own{};
    own.col[3] = 1.0f;
    frames(e, 1);
    ASSERT_EQ(e->*c.eff != nullptr, c.started) << c.what;
    if (!c.started) {
      e->*c.eff = &own;
      own.eff_back = &(e->*c.end);
    }
    _EFFECT_PLAY_WORK* p = e->*c.eff;
    frames(e, 3);
    EXPECT_EQ(e->*c.eff, p) << c.what << ": kept while the bit is on";
    e->stat = btl_stat::ENEMY;
    err_print_buf_cur = err_print_buf_max = 0;
    frames(e, 1);
    if (c.bit == btl_stat::SLEEP) {
      EXPECT_EQ(e->*c.eff, p) << c.what;
      EXPECT_EQ(p->fade, nullptr) << c.what;
      e->*c.eff = nullptr;
      continue;
    }
    EXPECT_EQ(e->*c.eff, nullptr) << c.what;
    EXPECT_EQ(e->*c.end, 0) << c.what;
    EXPECT_EQ(p->fade, _effect_fade_stop) << c.what;
    EXPECT_FLOAT_EQ(p->fade_end_val * 15.0f, p->col[3]) << c.what;
    EXPECT_EQ(p->eff_back, nullptr) << c.what;
    EXPECT_FALSE(dev_said("btl 9322")) << c.what;
  }
}

// A visual that ended on its own while its bit is on: no longer written,
// cleared with the developer lines, and a new one started the next frame.
// A speed_down visual that ended is not touched when an overlimit ends.
TEST_F(BtlState, AVisualEndedFromOutsideIsReplacedNextFrame) {
  C* e = s.e0;
  put(e, 0x40, &C::s_poison_time, &C::s_poison_actc, -1, -1);
  frames(e, 1);
  _EFFECT_PLAY_WORK* first = e->eff_poison;
  ASSERT_NE(first, nullptr);
  const f32 was[4] = {first->pos[0], first->pos[1], first->pos[2], first->pos[3]};
  *first->eff_back = 1;  // as the player does when it ends
  first->eff_back = nullptr;
  e->obj->obj_pos[0][0] += 50.0f;
  frames(e, 1);
  EXPECT_EQ(first->pos[0], was[0]) << "an ended player is not written";
  EXPECT_EQ(e->eff_poison, nullptr);
  EXPECT_EQ(e->_eff_poison, 0);
  EXPECT_TRUE(dev_said("↓バグ"));
  EXPECT_TRUE(dev_said("btl 9322"));
  EXPECT_EQ(tr.count("battle state ene 0 0 0 visual poison lost"), 1u);
  frames(e, 1);
  ASSERT_NE(e->eff_poison, nullptr);
  EXPECT_EQ(e->_eff_poison, 0);
  EXPECT_EQ(e->eff_poison->eff_back, &e->_eff_poison);

  _EFFECT_PLAY_WORK ended{};
  ended.col[3] = 1.0f;
  e->eff_speed_down = &ended;
  e->_eff_speed_down = 1;
  put(e, btl_stat::OVERLIMIT, &C::s_overlimit_time, &C::s_overlimit_actc, 1, -1);
  frames(e, 1);
  EXPECT_EQ(ended.fade, nullptr);
  EXPECT_EQ(e->eff_speed_down, nullptr);
  EXPECT_EQ(e->_eff_speed_down, 0);
}
