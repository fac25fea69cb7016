// The enemy action routines as the enemy's own control task runs them,
// frame by frame, over a motion list of its own (each motion a length of
// its own): the damage motion restarted by a second hit, the escape's run
// and fade, the guard's length and its wait for energy, the dodge's block,
// the catch's steps and release frame, the bomb waiting for defeat, the
// self-destruct, short FP, the death's kill order, its fade without time,
// and motions the list lacks.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "battle/btl_bonbon.h"
#include "battle/btl_ene.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"
#include "tests/support/utf8.h"

namespace {
// Motion lengths by number, each its own; 40 stands for a force's motion.
const std::map<s32, f32> kEneLen = {{1, 20}, {2, 6},  {3, 12}, {4, 13}, {6, 5},  {7, 9},  {8, 4},  {9, 8},
                                    {10, 7}, {12, 4}, {13, 9}, {14, 3}, {22, 5}, {23, 6}, {24, 11}, {25, 30},
                                    {40, 16}};

// In game memory (static storage below 2 GB): a record holds its row's
// address in a 32-bit field.
FORCE_PARAM_SHEET_TAG g_act_row;

class EneAct : public LoaderTest {
 protected:
  _BATTLE_OBJECT* w = nullptr;
  _BTL_CHARA_STATE* b = nullptr;
  _TsSys* task = nullptr;
  _BTL_ENE_ACTION rec{};
  FORCE_PARAM_SHEET_TAG& row = g_act_row;
  size_t taken_ = 0;

  void SetUp() override {
    LoaderTest::SetUp();
    btl_test_reset();
    GameFlag = GAME_FLAG_BATTLE;
    GameEnv.energy_timer = 100;
    BattleSpeedScale = 1.0f;
    row = {};
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    enemy(list());
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    GameFlag = 0;
    GameEnv.energy_timer = 0;
    btl_test_reset();
    LoaderTest::TearDown();
  }
  static std::vector<std::pair<int, f32>> list(std::initializer_list<s32> without = {}) {
    std::vector<std::pair<int, f32>> v = {{0, 1.0f}};
    for (auto [n, len] : kEneLen)
      if (std::find(without.begin(), without.end(), n) == without.end()) v.push_back({n, len});
    return v;
  }
  // Enemy 5 on F0 of tier 0, idle, energy empty, its task not started.
  void enemy(const std::vector<std::pair<int, f32>>& motions) {
    w = btl_fixture::enemy(0, 0, 0);
    b = w->bw;
    w->ene_param_work.now.id = 5;
    b->encount_group = 0;
    w->mol = mot_list_of(motions);
    btl_obj_motion_set(w, 1);
    w->fspd = 1.0f;
  }
  void start() {
    task = _TsCreate(&TsCtrlGrp2, ene_action_ctrl, 0x8000);
    auto* work = static_cast<_BTL_BOSS_WORK*>(_vq_malloc(sizeof(_BTL_BOSS_WORK)));
    *work = {};
    work->obj = w;
    task->work = work;
  }
  // The record as the current action, with value val.
  void act(s32 type, s32 val, s32 ctrl) {
    rec = {};
    rec.type = type;
    rec.val = s16(val);
    b->action_p = &rec;
    b->ctrl |= ctrl;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      TsGrpExec(&TsCtrlGrp2);
      btl_obj_motion_update(w);
    }
  }
  // Frames until cond (at most max); -1 when it never held.
  template <class F>
  int until(F cond, int max = 400) {
    for (int i = 0; i < max; ++i) {
      if (cond()) return i;
      frame();
    }
    return cond() ? max : -1;
  }
  // The enemy's trace lines since the last take, without "battle enemy 5 ".
  std::vector<std::string> take() {
    std::vector<std::string> out;
    const std::string head = "battle enemy 5 ";
    const auto& all = trace();
    for (size_t i = taken_; i < all.size(); ++i)
      if (all[i].rfind(head, 0) == 0 && all[i].find("energy") == std::string::npos)
        out.push_back(all[i].substr(head.size()));
    taken_ = all.size();
    return out;
  }
  int count(const std::string& line) {
    int k = 0;
    for (const auto& l : trace()) k += l == "battle enemy 5 " + line;
    return k;
  }
  bool said(const std::string& line) { return count(line) > 0; }
  static bool dev_said(const char* text) {
    for (int i = 0; i < err_print_buf_max; ++i)
      if (std::strstr(err_print_buf[i], text)) return true;
    return false;
  }
  // A fresh enemy in place of the last, its task ended.
  void again() {
    if (task) TsDoneOne(task);
    task = nullptr;
    if (w->next && w->next != w) btl_obj_ring_del(w);
    enemy(list());
  }
};

// A second hit during the damage motion starts it again; idle only after a
// whole damage motion without a new hit.
TEST_F(EneAct, SecondHitRestartsDamage) {
  b->ctrl |= btl_ctrl::STAGGER;
  start();
  frame();
  EXPECT_EQ(w->motnum, 2);
  frame(3);
  b->ctrl |= btl_ctrl::STAGGER;
  frame();
  EXPECT_EQ(take(), (std::vector<std::string>{"damage begun", "damage again"}));
  const int left = until([&] { return w->motnum == 1; });
  EXPECT_GE(left, 5);
  EXPECT_LE(left, 7);
  EXPECT_EQ(take(), std::vector<std::string>{"damage ended"});
  EXPECT_EQ(b->ctrl & 0x3, 0);
}

// escape_val 10 without a record: the start motion, then 50 steps toward
// the goal, fading over the last 25; released with the escape noted.
TEST_F(EneAct, EscapeRunsFiftySteps) {
  GameFlag = 0;  // the release does not wait for the battle loop
  w->ene_param_work.now.escape_val = 10;
  b->ctrl |= btl_ctrl::ESCAPE;
  const f32 z0 = w->pos[2];
  start();
  std::vector<f32> alpha;
  int steps = 0;
  for (int i = 0; i < 90 && w->next != w; ++i) {
    const f32 z = w->pos[2];
    frame();
    if (w->pos[2] != z) ++steps, alpha.push_back(w->color[3]);
  }
  EXPECT_EQ(steps, 50);
  ASSERT_EQ(alpha.size(), 50u);
  EXPECT_FLOAT_EQ(alpha[24], 1.0f);
  EXPECT_NEAR(alpha[25], 0.96f, 1e-5);
  EXPECT_NEAR(alpha[49], 0.0f, 1e-5);
  // 50 of the 51 steps to the goal.
  EXPECT_NEAR(w->pos[2], z0 + (200.0f - z0) * 50.0f / 51.0f, 1e-2);
  EXPECT_TRUE(said("runs 50 steps"));
  EXPECT_NE(bsys.result.flag2 & 0x400, 0);
  EXPECT_EQ(b->ctrl & btl_ctrl::ESCAPE, 0);
  EXPECT_EQ(b->energy, 0);
  EXPECT_EQ(w->next, w) << "out of the ring";
}

// A guard of 30 frames: its start, 30 frames guarding, the energy spent,
// then guarding until the energy is full again; def_up kept all along and
// ended by the state update after it.
TEST_F(EneAct, GuardLastsUntilReady) {
  act(btl_ene_type::GUARD, 30, btl_ctrl::GUARD);
  b->energy = ACTION_ENERGY_MAX;
  start();
  frame();
  EXPECT_NE(b->stat & btl_stat::DEF_UP, 0);
  const int in = until([&] { return w->motnum == 9; });
  EXPECT_GE(in, 3);
  EXPECT_LE(in, 12);
  const int guarding = until([&] { return b->energy < ACTION_ENERGY_MAX; });
  EXPECT_GE(guarding, 29);
  EXPECT_LE(guarding, 31);
  frame(40);
  EXPECT_EQ(w->motnum, 9) << "still guarding without energy";
  EXPECT_EQ(b->s_def_up_time, 9999999);
  b->energy = ACTION_ENERGY_MAX;
  frame();
  EXPECT_EQ(w->motnum, 10);
  EXPECT_EQ(b->s_def_up_time, 0);
  until([&] { return w->motnum == 1; });
  frame();
  EXPECT_EQ(b->ctrl & btl_ctrl::GUARD, 0);
  EXPECT_TRUE(said("guard ended"));
}

// A hit blocked while dodging plays motion 22, then the dodge ends.
TEST_F(EneAct, DodgeBlockPlays22) {
  act(btl_ene_type::DODGE, 60, btl_ctrl::DODGE);
  b->energy = ACTION_ENERGY_MAX;
  start();
  frame(5);
  EXPECT_NE(b->stat & btl_stat::DEF_ALL, 0);
  EXPECT_EQ(b->s_def_all_time, 9999999);
  b->ctrl |= btl_ctrl::BLOCKED;
  frame();
  EXPECT_EQ(w->motnum, 22);
  EXPECT_TRUE(said("dodged"));
  const int n = until([&] { return w->motnum == 1; });
  EXPECT_GE(n, 4);
  EXPECT_LE(n, 7);
  EXPECT_EQ(b->ctrl & (btl_ctrl::DODGE | btl_ctrl::BLOCKED), 0);
  EXPECT_EQ(b->s_def_all_time, 0);
  EXPECT_EQ(b->energy, 0);
}

// The catch: the text, the thrower absent, bonbons held at the enemy
// (no model: its position), thrown back at the first frame past 14 (7 for
// model 134), the return waited for, then everything cleared. Without the
// force row the absence is 0 (a development line).
TEST_F(EneAct, CatchHoldsAndThrowsBack) {
  int round = 0;
  for (s32 model : {1, 134}) {
    SCOPED_TRACE(model);
    ++round;
    again();
    w->model_id = model;
    _BTL_CHARA_STATE& thrower = btl_fixture::member(0);
    thrower = {};
    _BONBON_WORK bon{};
    _PS2_MODEL ball{};
    bon.bon_c = 1;
    bon.bon[0] = &ball;
    thrower.bonwork = &bon;
    thrower.obj = &battle_obj_tbl.pc[0];
    act(btl_ene_type::CATCH, 100, btl_ctrl::DODGE | btl_ctrl::CATCH);
    b->energy = ACTION_ENERGY_MAX;
    start();
    frame(3);
    b->ctrl |= btl_ctrl::BLOCKED;
    b->bon_catch = &thrower;
    frame();
    EXPECT_EQ(w->motnum, 23);
    EXPECT_NE(bon.flag & BON_FLAG_AWAY, 0);
    EXPECT_NE(thrower.stat & btl_stat::ABSENT, 0);
    EXPECT_TRUE(said(utf8(u8"text ボンボンキャッチされた！")));
    EXPECT_FLOAT_EQ(ball.pos[0], w->pos[0]);
    EXPECT_FLOAT_EQ(ball.pos[2], w->pos[2]);
    until([&] { return w->motnum == 25; });
    until([&] { return (bon.flag & BON_FLAG_RETURN) != 0; });
    EXPECT_TRUE(said(model == 134 ? "catch: thrown back at frame 8" : "catch: thrown back at frame 15"));
    EXPECT_GT(until([&] { return w->motnum == 1; }), 10);
    frame(3);
    EXPECT_EQ(count("catch ended"), round - 1) << "waits for the return";
    bon.flag &= ~BON_FLAG_RETURN;  // the bonbon work's return is over
    frame(2);
    EXPECT_EQ(bon.flag & (BON_FLAG_AWAY | BON_FLAG_RETURN), 0);
    EXPECT_EQ(thrower.s_absent_time, 0);
    EXPECT_EQ(thrower.stat & btl_stat::ABSENT, 0) << "back in play with the bonbon";
    EXPECT_EQ(b->ctrl & (btl_ctrl::DODGE | btl_ctrl::CATCH | btl_ctrl::BLOCKED), 0);
    EXPECT_EQ(count("catch ended"), round);
    EXPECT_TRUE(dev_said("no force row"));
  }
}

// An armed bomb does nothing until defeated, then plays its motion (no
// death motion), is counted and released; a self-destruct goes off at once.
TEST_F(EneAct, BombWaitsForDefeat) {
  GameFlag = 0;
  s32 counted = 0;
  for (s32 kind : {1, 3}) {
    SCOPED_TRACE(kind);
    again();
    row = {};
    row.energy = 100;
    row.id = 77;
    row.act_type = s8(kind);
    row.motnum[0] = 40;
    act(btl_ene_type::FORCE, 0, btl_ctrl::FORCE_ACT | btl_ctrl::TURN);
    rec.work = &row;
    b->energy = ACTION_ENERGY_MAX;
    b->fp = 10;
    start();
    frame(kind == 1 ? 30 : 1);
    std::vector<s32> seen;
    if (kind == 1) {
      EXPECT_TRUE(said("bomb armed (force 77)"));
      EXPECT_FALSE(said("bomb fired"));
      EXPECT_EQ(w->motnum, 1);
      EXPECT_EQ(bsys.result.ene_c, 0);
      EXPECT_EQ(b->energy, 0);
      b->ctrl |= btl_ctrl::DEAD;
    }
    for (int i = 0; i < 40 && w->next != w; ++i) {
      frame();
      seen.push_back(w->motnum);
    }
    EXPECT_EQ(count("bomb fired"), ++counted);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 0) << "no death motion";
    EXPECT_NE(std::count(seen.begin(), seen.end(), 40), 0);
    EXPECT_EQ(bsys.result.ene_c, counted);
    EXPECT_EQ(w->color[3], 0.0f);
    EXPECT_EQ(bsys.btl_eff_smf, 0);
    EXPECT_EQ(w->next, w);
    EXPECT_EQ(b->energy, 0);
  }
}

// A self-destruct whose force is a shaped one of the force table (58, all
// targets at once) strikes the party through the force runtime: the
// member, the one target, is struck once and loses HP, the force ends with
// its end-back, and the bomb is counted and gone.
TEST_F(EneAct, SelfDestructStrikesThePartyThroughTheForceRuntime) {
  GameFlag = GAME_FLAG_BATTLE | GAME_FLAG_BATTLE_EFFECT;
  force_test_reset();
  PC_PARAM_SHEET_HEAD_TAG head{};
  _PC_PARAM_WORK pc{};
  _BTL_CHARA_STATE& m = btl_fixture::member_with(0, pc, 1, 1, 100);
  head.id = 1;
  pc.chara_tag = &head;
  GameEnv.party_id[0] = 1;
  row = {};
  row.id = 58;
  row.energy = 100;
  row.act_type = 3;
  row.target_type = 2;
  row.normal_atk_2 = row.normal_atk_3 = 50;
  row.motnum[0] = 40;
  act(btl_ene_type::FORCE, 0, btl_ctrl::FORCE_ACT | btl_ctrl::TURN);
  rec.work = &row;
  b->energy = ACTION_ENERGY_MAX;
  start();
  for (int i = 0; i < 200 && (w->next != w || force_live_count()); ++i) {
    frame();
    TsGrpExec(&TsCtrlGrp3);
  }
  EXPECT_TRUE(said("self-destructs (force 58)"));
  EXPECT_EQ(count("bomb fired"), 1);
  const auto& lines = trace();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("force start id 58 actor ", 0) == 0; }),
            1);
  EXPECT_EQ(trace_count("force hit id 58 target 0 1/1"), 1);
  EXPECT_EQ(trace_count("force end id 58"), 1);
  EXPECT_LT(m.hp, 100);
  EXPECT_EQ(b->t.act_endback, 1);
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(bsys.result.ene_c, 1);
  EXPECT_EQ(w->next, w);
  GameEnv.party_id[0] = 0;
  force_test_reset();
}

// Short of FP: the force's name (when it prints its name) and the short
// text, the turn spent, HP untouched.
TEST_F(EneAct, ShortFpSpendsTheTurn) {
  row.id = 12;
  row.energy = 100;
  std::memcpy(row.name, "ファイア", sizeof "ファイア");
  param_bits_set(&row, FORCE_BITS[0], 1);
  row.fp_use = 8;
  row.hp_use = 3;
  act(btl_ene_type::FORCE, 0, btl_ctrl::FORCE_ACT | btl_ctrl::TURN);
  rec.work = &row;
  b->energy = ACTION_ENERGY_MAX;
  b->fp = 5;
  start();
  frame();
  EXPECT_EQ(take(), (std::vector<std::string>{"force begun", "force 12: fp 5 short of 8", utf8(u8"text ファイア"),
                                              utf8(u8"text FPが足りない！"), "force ended"}));
  EXPECT_EQ(b->hp, 10);
  EXPECT_EQ(b->fp, 5);
  EXPECT_EQ(b->energy, 0);
  EXPECT_EQ(b->ctrl & (btl_ctrl::FORCE_ACT | btl_ctrl::TURN), 0);
}

// Special battle kind 2: enemies falling out of id order from 210 set
// auto_fail; a crushed enemy without fade time goes at once.
TEST_F(EneAct, DeathOrderAndCrush) {
  GameFlag = 0;
  bsys.sp_battle = 2;
  struct Case {
    s32 id, work, want_work, fail;
  } cases[] = {{210, 0, 1, 0}, {211, 1, 2, 0}, {213, 2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    again();
    w->ene_param_work.now.id = c.id;
    bsys.sp_battle_work = c.work;
    bsys.auto_fail = 0;
    b->ctrl |= btl_ctrl::DEAD;
    start();
    until([&] { return w->next == w; }, 80);
    EXPECT_EQ(bsys.sp_battle_work, c.want_work);
    EXPECT_EQ(bsys.auto_fail, c.fail);
  }
  EXPECT_EQ(bsys.result.ene_c, 3);
  // Held, no fade time: alpha 0 once released.
  bsys.sp_battle = 0;
  again();
  b->ctrl |= btl_ctrl::DEAD | btl_ctrl::HELD;
  b->press_die_time = 0;
  start();
  frame(5);
  EXPECT_EQ(w->color[3], 1.0f);
  b->ctrl &= ~btl_ctrl::HELD;
  frame(2);
  EXPECT_EQ(w->color[3], 0.0f);
  EXPECT_EQ(w->next, w);
}

// A list without the damage and guard motions: the switches are skipped
// (development lines), the waits for their ends end at once.
TEST_F(EneAct, MissingMotionsEndAtOnce) {
  btl_obj_ring_del(w);
  enemy(list({2, 8, 9, 10}));
  b->ctrl |= btl_ctrl::STAGGER;
  start();
  frame(2);
  EXPECT_TRUE(said("damage ended"));
  EXPECT_TRUE(dev_said("motion 2 missing"));
  act(btl_ene_type::GUARD, 3, btl_ctrl::GUARD);
  b->energy = ACTION_ENERGY_MAX;
  frame(6);
  b->energy = ACTION_ENERGY_MAX;
  frame(3);
  EXPECT_TRUE(said("guard ended")) << testing::PrintToString(take());
}
// With bonbon part 84 on the thrower, the caught bonbon blows up in the
// enemy's hands: force 170 on the enemy through the action work, and the
// part used up; the disc's catch row gives the thrower 60 frames of absence.
TEST_F(EneAct, CatchWithThePartBlowsUp) {
  param_test::DiscSheets sheets;
  ASSERT_NE(find_FORCE_PARAM_SHEET(BTL_ENE_CATCH_FORCE), nullptr);
  _PC_PARAM_WORK* p = btl_fixture::party_member(0, 1);
  ASSERT_NE(p, nullptr);
  _BTL_CHARA_STATE& thrower = btl_fixture::member(0);
  _BONBON_WORK bon{};
  thrower.bonwork = &bon;
  thrower.obj = &battle_obj_tbl.pc[0];
  _PC_EQUIP& eq = p->save->equip;
  std::memset(&eq.bonbon_parts, 0, sizeof eq.bonbon_parts);
  std::memset(&eq.btl_item, 0, sizeof eq.btl_item);
  eq.bonbon_parts[0][0] = BTL_ENE_CATCH_PART;
  eq.btl_item[0][0] = BTL_ENE_CATCH_PART, eq.btl_item[0][1] = 0x81;
  ASSERT_NE(pc_equip_check(p, BTL_ENE_CATCH_PART), 0);
  b->hp = b->hp_max = 100;
  act(btl_ene_type::CATCH, 100, btl_ctrl::DODGE | btl_ctrl::CATCH);
  start();
  frame(2);
  b->ctrl |= btl_ctrl::BLOCKED;
  b->bon_catch = &thrower;
  frame();
  EXPECT_EQ(thrower.s_absent_time, 60);
  until([&] { return w->motnum == 24; });
  frame(25);
  EXPECT_TRUE(said("catch: the part blows up (force 170)"));
  // Effect 850 at the node, then the force computed and applied on the
  // enemy (what it takes is the calculation's).
  EXPECT_EQ(trace_count("force_eff_call2 id 850"), 1);
  EXPECT_EQ(b->t.tgt_c, 1);
  EXPECT_EQ(b->t.tgt[0], b);
  EXPECT_EQ(b->t.force, find_FORCE_PARAM_SHEET(BTL_ENE_CATCH_FORCE));
  EXPECT_EQ(trace_count("param_calc 1 1"), 1);
  EXPECT_EQ(pc_equip_check(p, BTL_ENE_CATCH_PART), 0) << "used up";
}
}  // namespace
