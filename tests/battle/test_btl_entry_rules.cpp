// The combatant set-up's rules on records alone: initial states and the
// surprise attack by kind, the summed fields of the enemy work, the motion
// names, the target lists, the turning step and the party update after an
// equipment change.
#include <gtest/gtest.h>
#include <cstring>
#include "battle/btl_if.h"
#include "battle/btl_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"

using namespace param_test;

namespace {
class BattleRules : public ::testing::Test {
 protected:
  ENEMY_PARAM_SHEET_TAG row{};
  _BATTLE_OBJECT* w = nullptr;
  void SetUp() override {
    btl_fixture::reset();
    w = battle_obj_at(0, 0, 0);
    w->ene_param_work.tag = &row;
    clear_lines();
  }
  static void clear_lines() { err_print_buf_cur = err_print_buf_max = 0; }
  // The combatant of an enemy whose row always (code 3) or never (code 0,
  // or 4, which wraps to it) gives initial state `kind`, in `group`.
  _BTL_CHARA_STATE& state(s32 kind, s32 code, s32 group) {
    row.initial_state_2 = row.initial_state_3 = u16(kind);
    row.initial_state_p_2 = row.initial_state_p_3 = u16(code);
    enemy_param_init(&w->ene_param_work, 0);
    enemy_param_update(&w->ene_param_work, 0);
    battle_chara_state_set(w, &w->_bw, &w->ene_param_work, group);
    return w->_bw;
  }
};
}  // namespace

// Every initial kind with its bits at chance code 3 (1000 per mille): the
// four fatal ones also mark the combatant gone; kinds without a state give
// the two debug lines; code 4 wraps to 0 and applies nothing.
TEST_F(BattleRules, InitialStatesByKind) {
  struct Case {
    s32 kind, stat, ctrl;
  };
  const Case cases[] = {
      {1, 0x20, 0},        {2, 0x40, 0},        {3, 0x80, 0},        {4, 0x100, 0},       {5, 0x20000, 0},
      {6, 0x400000, 0},    {8, 0x40000, 4},     {9, 0x80000, 4},     {10, 0x100000, 4},   {11, 0x200000, 4},
      {12, 0x800000, 0},   {13, 0x1000000, 0},  {14, 0x1000, 0},     {30, 0x200, 0},      {31, 0x400, 0},
      {32, 0x400, 0},      {33, 0xE0, 0},       {34, 0x2000, 0},     {35, 0x4000, 0},     {36, 0x8000, 0},
      {37, 0x10000, 0},    {38, 0x2000000, 0},  {39, 0x4000000, 0},  {40, 0x8000000, 0},  {41, 0x10000000, 0},
      {42, 0x20000000, 0}, {43, 0x40000000, 0}, {0, 0, 0},           {7, 0, 0},           {15, 0, 0},
      {29, 0, 0},          {44, 0, 0},          {100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    clear_lines();
    w->dance_f = 9.0f;
    const _BTL_CHARA_STATE& b = state(c.kind, 3, 0);
    EXPECT_EQ(b.stat, btl_stat::ENEMY | c.stat);
    EXPECT_EQ(b.ctrl, c.ctrl);
    const bool unknown = c.stat == 0;
    EXPECT_EQ(dev_message("未対応状態異常！"), unknown);
    EXPECT_EQ(dev_message("btl "), unknown);
    if (c.kind == 14) {
      EXPECT_EQ(w->dance_f, 0.0f);
    }
    clear_lines();
    EXPECT_EQ(state(c.kind, 4, 0).stat, btl_stat::ENEMY) << "code 4 wraps to a chance of 0";
    EXPECT_FALSE(dev_message("未対応状態異常！"));
  }
}

// An entering state has no time or count of its own: it is unlimited by
// both counters and outlasts frames and action ends (before, its counters
// stayed 0 and it ended on the battle's first running frame). Kind 33's
// three states and kind 41's pair (floating with def_all) alike.
TEST_F(BattleRules, InitialStatesLastUntilTakenOff) {
  const u32 flag = GameFlag;
  GameFlag |= GAME_FLAG_BATTLE;
  for (s32 kind : {1, 2, 4, 5, 32, 33, 34, 36, 39, 41, 43}) {
    SCOPED_TRACE(kind);
    _BTL_CHARA_STATE& b = state(kind, 3, 0);
    const s32 bits = b.stat;
    ASSERT_NE(bits, btl_stat::ENEMY);
    for (int f = 0; f < 120; ++f) battle_state_update(&b, 0);
    for (int a = 0; a < 4; ++a) battle_state_update(&b, 1);
    EXPECT_EQ(b.stat, bits);
  }
  const _BTL_CHARA_STATE& triple = state(33, 3, 0);
  for (s32 C : {triple.s_sleep_time, triple.s_sleep_actc, triple.s_poison_time, triple.s_poison_actc,
                triple.s_paralysis_time, triple.s_paralysis_actc})
    EXPECT_EQ(C, -1);
  const _BTL_CHARA_STATE& over = state(39, 3, 0);
  EXPECT_EQ(over.s_overlimit_time_keep, -1);
  EXPECT_EQ(over.s_overlimit_actc_keep, -1);
  GameFlag = flag;
}

// Kinds 100 to 102 give their group the surprise kind 1 to 3 with the
// chance, whether the state roll passed or not; only groups 0 to 10 have
// a record, the aura (group -1) none.
TEST_F(BattleRules, SurpriseKindsRecordTheirGroup) {
  struct Case {
    s32 kind, code, group, type, par;
  };
  for (const Case& c : {Case{100, 3, 0, 1, 1000}, Case{101, 2, 10, 2, 500}, Case{102, 0, 5, 3, 0},
                        Case{102, 1, 4, 3, 250}}) {
    SCOPED_TRACE(c.group);
    def_btl_entry = {};
    state(c.kind, c.code, c.group);
    EXPECT_EQ(def_btl_entry.first_attack_type[c.group], c.type);
    EXPECT_EQ(def_btl_entry.first_attack_par[c.group], c.par);
  }
  def_btl_entry = {};
  state(100, 3, -1);
  state(100, 3, 11);
  for (s32 g = 0; g < BTL_GROUP_MAX; ++g) EXPECT_EQ(def_btl_entry.first_attack_type[g], 0) << g;
}

// The work: ranges drawn at init, the modifiers added to the summed
// fields only; the combatant draws from the work over the row's range.
TEST_F(BattleRules, TheWorkSumsItsModifiedFields) {
  row.attack_2 = 12, row.attack_3 = 90;
  row.crossfire_attack_2 = row.crossfire_attack_3 = 3;
  row.hp_max_2 = 20, row.hp_max_3 = 25;
  row.speed_2 = 7, row.speed_3 = 5;  // high below low: the low end
  row.f_gurad = 8, row.etc_gurad = 4, row.kasuri = 32;
  param_bits_set(&row, ENEMY_BITS[10], -100);  // dmg_posY
  _ENE_PARAM_WORK& work = w->ene_param_work;
  enemy_param_init(&work, 0);
  EXPECT_EQ(work.lv_up.attack, 12);  // the low column
  EXPECT_GE(work.lv_up.hp_max, 20);
  EXPECT_LE(work.lv_up.hp_max, 25);
  EXPECT_EQ(work.lv_up.speed, 7);
  EXPECT_FLOAT_EQ(work.lv_up.f_gurad, 0.5f);
  EXPECT_FLOAT_EQ(work.lv_up.kasuri, 0.5f);
  EXPECT_EQ(work.lv_up.dmg_posY, -100);
  work.btl_up.attack = 5;
  work.btl_up.crossfire_attack = 7;
  work.btl_up.f_gurad = 0.25f;
  work.btl_up.etc_gurad = 1.0f;
  work.btl_up.force[27] = 2;
  enemy_param_update(&work, 0);
  EXPECT_EQ(work.now.attack, 17);
  EXPECT_EQ(work.now.crossfire_attack, 3) << "keeps its base";
  EXPECT_FLOAT_EQ(work.now.f_gurad, 0.75f);
  EXPECT_FLOAT_EQ(work.now.etc_gurad, 0.25f) << "keeps its base";
  EXPECT_EQ(work.now.force[27], 2);
  battle_chara_state_set(w, &w->_bw, &work, 2);
  EXPECT_GE(w->_bw.hp, work.now.hp_max);
  EXPECT_LE(w->_bw.hp, work.now.hp_max + 5);
  EXPECT_EQ(w->_bw.hp_max, w->_bw.hp);
  EXPECT_EQ(w->_bw.energy_add, 7);
  EXPECT_GE(w->_bw.energy, 0);
  EXPECT_LT(w->_bw.energy, 500);
  EXPECT_EQ(w->_bw.param, &work);
  EXPECT_EQ(w->_bw.obj, w);
}

TEST(BattleMotionNames, NamesToNumbers) {
  struct Case {
    const char* name;
    s32 n;
  };
  for (const Case& c : {Case{"idle", 1}, Case{"deth2", 4}, Case{"morph", 31}, Case{"sp6", 32}, Case{"sp20", 46},
                        Case{"sp21", -1}, Case{"", -1}, Case{"Idle", -1}, Case{nullptr, -1}})
    EXPECT_EQ(enemy_motnum_find(c.name), c.n) << (c.name ? c.name : "null");
}

// The enemy list: only enemies that can be aimed at, in ring order; mode
// 1 leaves the excluded one out, others list it; never more than 33.
TEST_F(BattleRules, TheEnemyListKeepsToTargetsAndItsSize) {
  btl_obj_ring_reset();
  _BATTLE_OBJECT* e[6];
  for (s32 i = 0; i < 6; ++i) e[i] = btl_fixture::enemy(i, 0, 0);
  e[1]->_bw.ctrl |= btl_ctrl::NO_TARGET;
  e[2]->_bw.ctrl |= btl_ctrl::DEAD;
  e[3]->_bw.stat |= btl_stat::DEATH_W;
  e[4]->_bw.stat &= ~btl_stat::ENEMY;  // not of the enemy side
  battle_ene_enum(e[0], 0, 1);
  ASSERT_EQ(btl_obj_enum_c, 1);
  EXPECT_EQ(btl_obj_enum[0], e[5]);
  battle_ene_enum(e[0], 0, 0);
  ASSERT_EQ(btl_obj_enum_c, 2);
  EXPECT_EQ(btl_obj_enum[0], e[0]);
  // The 30 slots of tier 0, 3 S and the aura: 34 asked for, 33 listed.
  btl_obj_ring_reset();
  for (s32 z = 0; z < 3; ++z)
    for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) btl_fixture::enemy(x, 0, z);
  for (s32 i = 0; i < 3; ++i) btl_fixture::enemy(i, 3, 0);
  _BATTLE_OBJECT* aura = &battle_obj_tbl.aura;
  btl_obj_clear(aura, 0);
  aura->bw = &aura->_bw;
  aura->_bw.stat = btl_stat::ENEMY | btl_stat::AURA;
  btl_obj_ring_init(aura);
  btl_obj_ring_add(aura);
  clear_lines();
  battle_ene_enum(nullptr, 0, 1);
  EXPECT_EQ(btl_obj_enum_c, BTL_ENE_ENUM_MAX);
  EXPECT_TRUE(dev_message("the list stops there"));
}

// The party list: filled slots standing, in slot order, the rest null.
TEST_F(BattleRules, ThePartyListKeepsToStandingMembers) {
  GameEnv.party_id[0] = 1, GameEnv.party_id[1] = 0, GameEnv.party_id[2] = 3;
  battle_pc_enum(0);
  ASSERT_EQ(pc_stat_enum_c, 2);
  EXPECT_EQ(pc_stat_enum[0], &bsys.pc_stat[0]);
  EXPECT_EQ(pc_stat_enum[1], &bsys.pc_stat[2]);
  bsys.pc_stat[0].ctrl = btl_ctrl::DEAD;
  bsys.pc_stat[2].ctrl = btl_ctrl::DOWN;
  battle_pc_enum(0);
  EXPECT_EQ(pc_stat_enum_c, 0);
  for (_BTL_CHARA_STATE* p : pc_stat_enum) EXPECT_EQ(p, nullptr);
}

// Turning toward a point on the right (a quarter turn, -16384) by 5000 a
// step: three steps, then the last one lands on it; a reached rotation
// answers 0 at once whatever the speed.
TEST_F(BattleRules, TurningStepsAndItsLastStep) {
  w->pos[0] = w->pos[1] = w->pos[2] = 0.0f;
  const f32 right[3] = {10.0f, 0.0f, 0.0f};
  std::memset(w->rot, 0, sizeof w->rot);
  for (s32 want : {-5000, -10000, -15000}) {
    EXPECT_EQ(rotto360(w, right, 5000), 1);
    EXPECT_EQ(w->rot[1], want);
  }
  EXPECT_EQ(rotto360(w, right, 5000), 0);
  EXPECT_EQ(w->rot[1], -16384);
  EXPECT_EQ(w->rot[0], 0);
  for (s32 speed : {0, -3, 5000}) EXPECT_EQ(rotto360(w, right, speed), 0) << speed;
}

// After an equipment change the combatant takes the new maxima and speed,
// its points held within them.
TEST_F(BattleRules, AnEquipmentChangeClampsThePoints) {
  _PC_PARAM_WORK pc{};
  pc.now.hp_max = 100, pc.now.force_max = 30, pc.now.speed = 12;
  _BTL_CHARA_STATE& b = bsys.pc_stat[0];
  b.hp = 150, b.fp = -5;
  battle_pc_equip_end(&b, &pc);
  EXPECT_EQ(b.hp, 100);
  EXPECT_EQ(b.fp, 0);
  EXPECT_EQ(b.hp_max, 100);
  EXPECT_EQ(b.fp_max, 30);
  EXPECT_EQ(b.energy_add, 12);
  b.hp = 40, b.fp = 31;
  battle_pc_equip_end(&b, &pc);
  EXPECT_EQ(b.hp, 40);
  EXPECT_EQ(b.fp, 30);
}
