// The boss battle in process: the shield cycle's order and touchability
// (its effects missing, so each step moves on), the repeats that wait for
// the wrap, the shield box's sparks by hit level, the bits' attack frames,
// the work let go with its effects running, and forms that cannot be
// entered ending in the final defeat with the count lowered once.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "battle/bhit.h"
#include "battle/btl_boss.h"
#include "battle/btl_entry.h"
#include "battle/btl_line.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_qlist.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/support/btl_fixture.h"

namespace {
class Boss : public LoaderTest {
 protected:
  _BATTLE_OBJECT* w = nullptr;
  _BTL_BOSS_WORK* k = nullptr;

  void SetUp() override {
    LoaderTest::SetUp();
    btl_test_reset();
    GameFlag = GAME_FLAG_BATTLE | GAME_FLAG_BOSS;
    GameEnv.energy_timer = 100;
    GameEnv.party_id[0] = 1;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    btl_fixture::member(0).hp = 10;
    err_print_buf_cur = err_print_buf_max = 0;
    w = btl_fixture::enemy(5, 0, 1);
    w->bh = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
    k = static_cast<_BTL_BOSS_WORK*>(_vq_mallocf(sizeof(_BTL_BOSS_WORK), 0));
    k->obj = w;
    w->tp_data = k;
    bsys.boss = k;
  }
  void TearDown() override {
    if (bsys.boss == k) boss_work_unbind(k);
    if (w->tp_data) _vq_free(w->tp_data);
    GameFlag = 0;
    GameEnv.energy_timer = 0;
    GameEnv.party_id[0] = 0;
    btl_test_reset();
    LoaderTest::TearDown();
  }
  static int dev_count(const char* text) {
    int n = 0;
    for (int i = 0; i < err_print_buf_max; ++i) n += std::strstr(err_print_buf[i], text) != nullptr;
    return n;
  }
  std::vector<std::string> shield_lines() {
    std::vector<std::string> v;
    for (const auto& l : trace())
      if (l.rfind("boss shield effect", 0) == 0) v.push_back(l);
    return v;
  }
  // Frames of control group 2 and 0 until the task body has returned.
  int run(std::function<void()> body, int max = 60) {
    start_task(std::move(body));
    for (int i = 0; i < max; ++i) {
      if (task_done_) return i;
      frame();
    }
    return task_done_ ? max : -1;
  }
};

// Each step without the shield's effects moves the cycle on: 26, 28, 27,
// 29, 26; the body's own volume and touchability follow it; the first
// step raises the shield mark and says once that there is no effect.
TEST_F(Boss, CycleOrderAndTouchability) {
  struct Row {
    const char* line;
    bool open;
  };
  const Row rows[] = {{"boss shield effect 26 touchable 1", true},
                      {"boss shield effect 28 touchable 0", false},
                      {"boss shield effect 27 touchable 1", true},
                      {"boss shield effect 29 touchable 0", false},
                      {"boss shield effect 26 touchable 1", true}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    boss_0_0_eff_func(k, 0);
    SCOPED_TRACE(rows[i].line);
    ASSERT_EQ(shield_lines().size(), i + 1);
    EXPECT_EQ(shield_lines().back(), rows[i].line);
    EXPECT_EQ((w->bw->ctrl & btl_ctrl::UNTOUCHABLE) == 0, rows[i].open);
    EXPECT_EQ((w->bh->flag & BHIT_DISABLE) == 0, rows[i].open || i == 0);
    EXPECT_EQ(k->proc2, s32(i % 4));
  }
  EXPECT_NE(w->bw->ctrl & btl_ctrl::SHIELD, 0);
  EXPECT_EQ(dev_count("no shield effect"), 1);
}

// opt 1 returns once 26 has started again, opt 2 stops before it; neither
// hangs without the effects. A downed body stops opt 1, not opt 2.
TEST_F(Boss, RepeatsWaitForTheWrap) {
  boss_0_0_eff_func(k, 0);
  boss_0_0_eff_func(k, 0);  // at 28
  EXPECT_GE(run([this] { boss_0_0_eff_func(k, 1); }), 0);
  EXPECT_EQ(k->proc2, 0);
  EXPECT_EQ(shield_lines().back(), "boss shield effect 26 touchable 1");
  w->bw->ctrl |= btl_ctrl::DEAD;
  EXPECT_GE(run([this] { boss_0_0_eff_func(k, 2); }), 0);
  EXPECT_EQ(k->proc2, 3) << "stopped at 29, before 26";
  EXPECT_EQ(shield_lines().back(), "boss shield effect 29 touchable 0");
  const size_t n = shield_lines().size();
  EXPECT_GE(run([this] { boss_0_0_eff_func(k, 1); }), 0);
  EXPECT_EQ(shield_lines().size(), n + 1) << "one step, then the down body stops it";
}

// A shot touching the shield box dies without its own call-back; the box
// throws one burst per hit level, stronger and longer with the level; a
// shot without an attack record throws none.
TEST_F(Boss, BoxSparksByHitLevel) {
  struct Row {
    s32 eff_no;
    f32 pow;
    s32 life, len_r;
  };
  const Row rows[] = {{1, 1.6f, 8, 2}, {2, 2.1f, 13, 2}, {3, 2.6f, 18, 3}};
  static int shot_calls;
  for (const Row& r : rows) {
    const _SPARK_PARAM p = boss_spark_param(r.eff_no);
    EXPECT_FLOAT_EQ(p.pow, r.pow);
    EXPECT_FLOAT_EQ(p.pow_r, r.pow);
    EXPECT_EQ(p.life, r.life);
    EXPECT_EQ(p.line_len_r, r.len_r);
    EXPECT_EQ(p.line_c, 25);
  }
  const f32 at[3] = {0, 0, 0};
  _BHIT_INFO* box = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
  box->flag |= BHIT_ABSORB | 0x20;
  box->callback = boss_damage_callback;
  bhit_set_pos_world(box, at);
  bhit_set_shape_box(box, 90.0f, 70.8f, 90.0f);
  for (s32 n : {3, 0}) {
    _BHIT_ATTACK rec{0, n, 1.0f};
    _BHIT_INFO* shot = bhit_cre(bhit_get_id(), 0, 0, 10, nullptr);
    shot->flag |= BHIT_ATTACK;
    shot->at = n ? &rec : nullptr;
    shot_calls = 0;
    shot->callback = [](_BHIT_INFO*, _BHIT_INFO*) {
      ++shot_calls;
      return 0;
    };
    bhit_set_pos_world(shot, at);
    bhit_set_shape_sphere(shot, 5.0f);
    const s32 before = TsCtrlBGrp2_Dest ? s32(TsCtrlBGrp2_Dest->child.cnt) : 0;
    bhit_calc();
    EXPECT_EQ(shot->life, 0.0f);
    EXPECT_EQ(shot_calls, 0);
    const s32 after = TsCtrlBGrp2_Dest ? s32(TsCtrlBGrp2_Dest->child.cnt) : 0;
    EXPECT_EQ(after - before, n) << "bursts for hit level " << n;
    bhit_delete(shot);
  }
  EXPECT_EQ(trace_count("boss shield sparks 3"), 1);
  EXPECT_EQ(trace_count("boss shield sparks 0"), 0);
}

// The frames (0..200) at which bit k acts with d bits destroyed: from
// k x spacing on, every period + 45 frames after the first period.
TEST_F(Boss, BitAttackFrames) {
  struct Row {
    s32 d, k;
    std::vector<s32> frames;
  };
  const Row rows[] = {
      {0, 0, {20, 85, 150}}, {0, 1, {36, 101, 166}}, {0, 3, {68, 133, 198}},
      {1, 1, {42, 107, 172}}, {1, 3, {86, 151}},
      {2, 0, {15, 75, 135, 195}}, {2, 2, {75, 135, 195}},
      {3, 0, {10, 65, 120, 175}}, {3, 3, {10, 65, 120, 175}},
  };
  for (const Row& r : rows) {
    std::vector<s32> got;
    for (s32 f = 0; f <= 200; ++f)
      if (boss_bit_acts(f, r.k, r.d)) got.push_back(f);
    EXPECT_EQ(got, r.frames) << "d " << r.d << " k " << r.k;
  }
}

// The work let go while its effects run, by the release (which then
// frees it) or by the body's task ended from outside: the running effects
// are unbound and stopped, an ended one is not touched, `bsys.boss` is
// cleared, the box is gone.
TEST_F(Boss, LetGoLeavesNoEndWords) {
  for (bool by_task : {false, true}) {
    SCOPED_TRACE(by_task ? "task ended" : "released");
    if (!w->tp_data) {
      k = static_cast<_BTL_BOSS_WORK*>(_vq_mallocf(sizeof(_BTL_BOSS_WORK), 0));
      k->obj = w;
      w->tp_data = k;
      bsys.boss = k;
    }
    _EFFECT_PLAY_WORK shield{}, carrier{}, ended{};
    k->e0 = &shield;
    k->e0_back = 0;
    shield.eff_back = &k->e0_back;
    k->e4[1] = &carrier;
    k->e4_back[1] = 0;
    carrier.eff_back = &k->e4_back[1];
    k->e4[2] = &ended;
    k->e4_back[2] = 1;
    ended.eff_back = reinterpret_cast<s32*>(0x10);
    k->bh = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
    const f32 before = bhit_root.wait;
    if (by_task) {
      _TsSys* t = _TsCreate(&TsCtrlGrp2, ene_action_ctrl_boss, 0x8000);
      t->work = k;
      TsGrpExec(&TsCtrlGrp2);  // waiting for the intro
      TsDoneOne(t);
      EXPECT_EQ(bhit_root.wait, before - 1.0f) << "the box deleted";
      EXPECT_EQ(k->bh, nullptr);
    } else {
      GameFlag &= ~GAME_FLAG_BATTLE;  // the release does not wait for the loop
      battle_ene_release(w, 0);
      EXPECT_EQ(w->tp_data, nullptr);
    }
    EXPECT_EQ(bsys.boss, nullptr);
    EXPECT_EQ(shield.eff_back, nullptr);
    EXPECT_EQ(carrier.eff_back, nullptr);
    EXPECT_NE(shield.flag & EFF_STOP, 0u);
    EXPECT_NE(carrier.flag & EFF_STOP, 0u);
    EXPECT_EQ(ended.flag, 0u);
  }
}

// A form that cannot be entered (no sheet rows here) leads to the final
// defeat: the body down, invisible, the count lowered once, its mark
// cleared, so the release at the battle's end lowers nothing more. In the
// bit phase the bits that cannot be entered count as destroyed.
TEST_F(Boss, MissingFormEndsInFinalDefeat) {
  struct Row {
    s32 proc;
    const char* form;
  };
  const Row rows[] = {{0, "form 231"}, {1, "form 232"}, {2, "form 237"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    if (!bsys.boss) {
      k = static_cast<_BTL_BOSS_WORK*>(_vq_mallocf(sizeof(_BTL_BOSS_WORK), 0));
      k->obj = w;
      w->tp_data = k;
      bsys.boss = k;
    }
    k->proc = r.proc;
    k->start = 2;
    w->bw->hp = 0;
    w->color[3] = 1.0f;
    w->held |= btl_held::ENE_SMF;
    bsys.ene_smf = 2;  // the body and one other
    err_print_buf_cur = err_print_buf_max = 0;
    const int n = run([] {
      boss_battle_update();
      boss_battle_update();  // nothing more once defeated
    }, r.proc == 0 ? 1 : 60);
    if (r.proc == 0) {
      EXPECT_EQ(n, -1) << "the driver waits for the body's hand-over";
      k->proc = 1;
      frames(3);
    }
    EXPECT_TRUE(task_done_);
    EXPECT_EQ(dev_count(r.form), 1);
    if (r.proc == 2) EXPECT_EQ(dev_count("cannot be entered: it counts as destroyed"), 4);
    EXPECT_EQ(bsys.ene_smf, 1);
    EXPECT_EQ(w->color[3], 0.0f);
    EXPECT_NE(w->bw->ctrl & btl_ctrl::DEAD, 0);
    GameFlag &= ~GAME_FLAG_BATTLE;
    battle_ene_release(w, 0);
    EXPECT_EQ(bsys.ene_smf, 1) << "not lowered again";
    EXPECT_EQ(bsys.boss, nullptr);
    GameFlag |= GAME_FLAG_BATTLE;
    btl_obj_ring_init(w);
    btl_obj_ring_add(w);
    w->bw = &w->_bw;
    w->_bw.stat = btl_stat::ENEMY;
  }
}
}  // namespace
