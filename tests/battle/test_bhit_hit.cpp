// What an attack volume's contact does, on fixture combatants: each
// handler against an immune, the aimed, another and a grazed enemy; the
// graze value; evasion, catching and avoid classes; the guard by hit
// direction; the hit share with part 83; the sparks, flash and sound of a
// hit; volumes without combatants.
#include <gtest/gtest.h>
#include <cstdio>
#include <cmath>
#include "engine/vq_sys.h"
#include "platform/snd_if.h"
#include "tests/battle/btl_shot_fixture.h"

namespace {
class BhitHit : public ShotTest {
 protected:
  _BATTLE_OBJECT *aimed_ = nullptr, *other_ = nullptr;
  _BHIT_INFO* shot_ = nullptr;
  _BONBON_HIT_USER user_{};
  _BHIT_ATTACK at_{0, 0, 1.0f};

  void SetUp() override {
    ShotTest::SetUp();
    aimed_ = foe(2);
    other_ = foe(6);
    shot_ = bhit_cre(bhit_get_id(), 0, 0, -1, &ball_);
    bhit_set_shape_sphere(shot_, 4.0f);
    shot_->flag |= BHIT_ATTACK;
    shot_->btl_state = me_;
    shot_->btl_obj = me_->obj;
    shot_->user = &user_;
    shot_->at = &at_;
    user_.tgt = aimed_;
  }
  // The shot moved this frame from `from` to `to`.
  void moved(const f32 from[3], const f32 to[3]) {
    for (s32 a = 0; a < 3; ++a) shot_->prev_pos[a] = from[a], shot_->now_pos[a] = to[a];
    shot_->prev_pos[3] = shot_->now_pos[3] = 1.0f;
    shot_->flag |= BHIT_POS_NOW | BHIT_POS_PREV;
  }
  // Straight at e's aim point, arriving from 3 before it along z.
  void straight_at(const _BATTLE_OBJECT* e) {
    const f32* t = e->obj_pos[1];
    const f32 from[3] = {t[0], t[1], t[2] - 3.0f}, to[3] = {t[0], t[1], t[2] - 1.0f};
    moved(from, to);
  }
  // Passing e sideways (across x) at height y, 1 before its aim point.
  void sideways_at(const _BATTLE_OBJECT* e, f32 y) {
    const f32* t = e->obj_pos[1];
    const f32 from[3] = {t[0] - 1.0f, y, t[2] - 1.0f}, to[3] = {t[0] + 1.0f, y, t[2] - 1.0f};
    moved(from, to);
  }
  int hit_lines() {
    int k = 0;
    for (const auto& l : trace()) k += l.rfind("bhit contact hit ", 0) == 0;
    return k;
  }
};

using Handler = s32 (*)(_BHIT_INFO*, _BHIT_INFO*);
enum Case { kImmune, kAimed, kOther, kGraze };
struct Expect {
  s32 ret;
  bool hit, graze;
};
struct HandlerCase {
  const char* name;
  Handler cb;
  Expect e[4];  // by Case
};
// The handlers' table: answers and effects against each kind of struck volume.
const HandlerCase kHandlerCases[] = {
    {"CALL_BACK", BHIT_DEF_CALL_BACK, {{0, false, false}, {0, true, false}, {0, true, false}, {0, false, true}}},
    {"CALL_BACK2", BHIT_DEF_CALL_BACK2, {{1, false, false}, {1, true, false}, {1, true, false}, {0, false, true}}},
    {"CALL_BACK3", BHIT_DEF_CALL_BACK3, {{0, false, false}, {1, true, false}, {0, false, false}, {0, false, false}}},
    {"CALL_BACK4", BHIT_DEF_CALL_BACK4, {{0, false, false}, {1, false, false}, {0, false, false}, {0, false, false}}},
    {"CALL_BACK5", BHIT_DEF_CALL_BACK5, {{0, false, false}, {0, true, false}, {0, true, false}, {0, true, false}}},
    {"CALL_BACK6", BHIT_DEF_CALL_BACK6, {{0, false, false}, {0, false, false}, {0, false, false}, {0, false, false}}},
    {"default", default_damage_callback, {{0, false, false}, {0, false, false}, {0, false, false}, {0, false, false}}},
};

TEST_F(BhitHit, EachHandlerAgainstImmuneAimedOtherAndGrazed) {
  for (const HandlerCase& hc : kHandlerCases) {
    for (s32 c = kImmune; c <= kGraze; ++c) {
      SCOPED_TRACE(std::string(hc.name) + " case " + std::to_string(c));
      user_.flag = 0;
      user_.hit_per = 0.0f;
      other_->_bw.stat = btl_stat::ENEMY | (c == kImmune ? btl_stat::AURA : 0);
      _BATTLE_OBJECT* e = c == kAimed ? aimed_ : other_;
      if (c == kGraze) sideways_at(e, -10.0f);
      else straight_at(e);
      const s32 hp = e->_bw.hp;
      const int before = hit_lines();
      EXPECT_EQ(hc.cb(shot_, e->bh), hc.e[c].ret);
      EXPECT_EQ(hit_lines() - before, hc.e[c].hit ? 1 : 0);
      EXPECT_EQ(e->_bw.hp < hp, hc.e[c].hit);
      EXPECT_EQ((user_.flag & BHIT_USER_GRAZED) != 0, hc.e[c].graze);
      e->_bw.hp = 100;
    }
  }
}

TEST_F(BhitHit, NoStrikeWithoutCombatantsOnBothSides) {
  straight_at(aimed_);
  for (Handler cb : {BHIT_DEF_CALL_BACK2, BHIT_DEF_CALL_BACK3, BHIT_DEF_CALL_BACK4, BHIT_DEF_CALL_BACK5}) {
    aimed_->bh->btl_state = nullptr;  // the boss's shield: no combatant
    EXPECT_EQ(cb(shot_, aimed_->bh), 0);
    aimed_->bh->btl_state = aimed_->bw;
    shot_->btl_state = nullptr;  // a scratch volume strikes for nobody
    EXPECT_EQ(cb(shot_, aimed_->bh), 0);
    shot_->btl_state = me_;
  }
  EXPECT_EQ(aimed_->_bw.hp, 100);
  // Without a user record nothing is aimed at: CALL_BACK3 passes by.
  shot_->user = nullptr;
  EXPECT_EQ(BHIT_DEF_CALL_BACK3(shot_, aimed_->bh), 0);
  EXPECT_EQ(BHIT_DEF_CALL_BACK4(shot_, aimed_->bh), 0);
}

TEST_F(BhitHit, GrazeValueByCourseHeightAndFactor) {
  straight_at(other_);
  EXPECT_NEAR(kasuri_n(shot_, other_->bh), 1.0f, 1e-5);
  other_->ene_param_work.lv_up.kasuri = 0.75f;  // the enemy's graze factor multiplies
  EXPECT_NEAR(kasuri_n(shot_, other_->bh), 0.75f, 1e-5);
  other_->ene_param_work.lv_up.kasuri = 1.0f;
  sideways_at(other_, -10.0f);
  const f32 side = kasuri_n(shot_, other_->bh);
  EXPECT_LT(side, 0.05f);
  sideways_at(other_, -4.0f);  // low: never a graze
  EXPECT_FLOAT_EQ(kasuri_n(shot_, other_->bh), 0.8f);
  user_.flag = BHIT_USER_SWEEP;
  sideways_at(other_, -10.0f);
  EXPECT_FLOAT_EQ(kasuri_n(shot_, other_->bh), 1.0f);
  user_.flag = 0;
  // A shot that has not moved (or has no last position) flies straight at it.
  const f32 p[3] = {0.0f, -10.0f, 0.0f};
  moved(p, p);
  EXPECT_FLOAT_EQ(kasuri_n(shot_, other_->bh), 1.0f);
  shot_->flag &= ~BHIT_POS_PREV;
  EXPECT_FLOAT_EQ(kasuri_n(shot_, other_->bh), 1.0f);
  // A struck party member has no graze factor.
  _BHIT_INFO body{};
  body.btl_state = me_;
  body.btl_obj = me_->obj;
  me_->obj->obj_pos[1][2] = 40.0f;
  EXPECT_FLOAT_EQ(kasuri_n(shot_, &body), 1.0f);
}

TEST_F(BhitHit, HitShareByAimGrazeAndPart83) {
  struct Row {
    bool aimed;
    f32 graze;
    bool p83;
    f32 per;
  };
  const Row rows[] = {
      {true, 1.0f, false, 1.0f},  {false, 1.0f, false, 0.5f}, {true, 1.0f, true, 1.5f},
      {false, 1.0f, true, 0.75f}, {true, 0.5f, false, 0.5f},  {false, 0.9f, false, 0.4f},
      {false, 0.75f, false, 0.2f}, {true, 0.9f, false, 1.0f}, {false, 0.0f, false, 0.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.aimed << " " << r.graze << " " << r.p83);
    pc_.save->equip.bonbon_parts[0][0] = r.p83 ? 83 : 0;
    user_.hit_per = r.graze;
    _BTL_TGT_WORK w;
    bhit_damage_calc(&w, (r.aimed ? aimed_ : other_)->bh, shot_);
    EXPECT_FLOAT_EQ(w.hit_per, r.per);
    EXPECT_EQ(w.flag & btl_act::NO_EVADE, btl_act::NO_EVADE);
    EXPECT_FLOAT_EQ(w.gauge, 1.0f);
  }
  // An enemy thrower wears nothing: 83 does not count for it.
  other_->ene_param_work.now.attack = 50;
  shot_->btl_state = other_->bw;
  user_.hit_per = 1.0f;
  _BTL_TGT_WORK w;
  _BHIT_INFO body{};
  body.btl_state = me_;
  body.btl_obj = me_->obj;
  user_.tgt = me_->obj;
  bhit_damage_calc(&w, &body, shot_);
  EXPECT_FLOAT_EQ(w.hit_per, 1.0f);
  EXPECT_EQ(w.tgt_flag[0] & btl_tgt::MISSED, 0);
  EXPECT_GT(w.dmg[0], 0) << "an enemy thrower strikes with its block's attack";
}

TEST_F(BhitHit, ADodgerEvadesUnlessReadyToCatch) {
  straight_at(aimed_);
  aimed_->_bw.ctrl = btl_ctrl::DODGE;
  EXPECT_EQ(BHIT_DEF_CALL_BACK2(shot_, aimed_->bh), 1);
  EXPECT_EQ(aimed_->_bw.hp, 100);
  EXPECT_EQ(aimed_->_bw.ctrl & btl_ctrl::BLOCKED, btl_ctrl::BLOCKED);
  EXPECT_EQ(trace_count("bhit contact miss"), 1);
  // "ミス！" over the dodger, 5 above its position.
  char over[80];
  std::snprintf(over, sizeof over, "bhit miss text at %.1f %.1f %.1f", aimed_->pos[0], aimed_->pos[1] - 5.0f,
                aimed_->pos[2]);
  EXPECT_EQ(trace_count(over), 1) << over;
  // Ready to catch as well: it takes the bonbon instead.
  aimed_->_bw.ctrl = btl_ctrl::DODGE | btl_ctrl::CATCH;
  BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
  EXPECT_EQ(aimed_->_bw.bon_catch, me_);
  EXPECT_EQ(trace_count("bhit contact catch"), 1);
  // Part 69: no evasion at all against it.
  aimed_->_bw.bon_catch = nullptr;
  wear({69});
  BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
  EXPECT_LT(aimed_->_bw.hp, 100);
  EXPECT_EQ(aimed_->_bw.bon_catch, nullptr);
}

TEST_F(BhitHit, AvoidClassesEvadeAtTheirChances) {
  // Class by avoid mod 4, taken non-negative: -1 is class 3, 5 class 1.
  // The roll is the generator's 0..32767 mod 10000: a chance of t in 10000
  // comes up 4 t times in 32768.
  const std::pair<s32, s32> rows[] = {{0, 0}, {1, 156}, {2, 625}, {3, 2500}, {-1, 2500}, {5, 156}};
  for (auto [avoid, t] : rows) {
    const f32 chance = 4.0f * f32(t) / 32768.0f;
    SCOPED_TRACE(avoid);
    game_srand(7);
    aimed_->ene_param_work.now.avoid = avoid;
    s32 evaded = 0;
    constexpr s32 kRolls = 4000;
    for (s32 i = 0; i < kRolls; ++i) {
      _BTL_TGT_WORK w;
      bhit_damage_calc(&w, aimed_->bh, shot_);
      evaded += (w.tgt_flag[0] & btl_tgt::MISSED) != 0;
    }
    EXPECT_NEAR(f32(evaded) / kRolls, chance, chance * 0.2f + 0.001f);
  }
  // A struck party member rolls nothing.
  _BHIT_INFO body{};
  body.btl_state = me_;
  body.btl_obj = me_->obj;
  aimed_->ene_param_work.now.avoid = 3;
  for (s32 i = 0; i < 200; ++i) {
    _BTL_TGT_WORK w;
    bhit_damage_calc(&w, &body, shot_);
    ASSERT_EQ(w.tgt_flag[0] & btl_tgt::MISSED, 0);
  }
}

TEST_F(BhitHit, GuardByHitDirectionOnTheAimedEnemyOnly) {
  shot_->flag |= BHIT_GUARD;
  _ENE_PARAM& g = aimed_->ene_param_work.now;
  f32 _ENE_PARAM::*const dirs[5] = {&_ENE_PARAM::f_gurad, &_ENE_PARAM::u_gurad, &_ENE_PARAM::d_gurad,
                                    &_ENE_PARAM::l_gurad, &_ENE_PARAM::r_gurad};
  for (s32 d = 0; d <= 5; ++d) {
    SCOPED_TRACE(d);
    for (auto m : dirs) g.*m = 1.0f;
    g.*dirs[std::min(d, 4)] = 0.0f;  // 4 and more: right
    shot_->shot_dir = u16(d);
    straight_at(aimed_);
    aimed_->_bw.hp = 100;
    BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
    EXPECT_EQ(aimed_->_bw.hp, 100);
    shot_->shot_dir = u16((std::min(d, 4) + 1) % 5);
    BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
    EXPECT_LT(aimed_->_bw.hp, 100);
  }
  // Another enemy takes etc_gurad whatever the direction; without the bit
  // no guard counts.
  other_->ene_param_work.now.etc_gurad = 0.0f;
  straight_at(other_);
  BHIT_DEF_CALL_BACK2(shot_, other_->bh);
  EXPECT_EQ(other_->_bw.hp, 100);
  shot_->flag &= ~BHIT_GUARD;
  BHIT_DEF_CALL_BACK2(shot_, other_->bh);
  EXPECT_LT(other_->_bw.hp, 100);
}

TEST_F(BhitHit, AHitFlashesSparksAndSoundsByLevel) {
  const auto bursts = [] { return TsCtrlBGrp2_Dest->child.cnt; };
  for (s32 lv : {0, 1, 3}) {
    SCOPED_TRACE(lv);
    snd_if_reset();
    const s32 b0 = bursts();
    at_.eff_no = lv;
    straight_at(aimed_);
    BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
    EXPECT_EQ(bursts() - b0, lv);
    EXPECT_EQ(PLAY_SE_3D_c, lv ? 1 : 0);
  }
  // An enemy's shot: flash and sparks, no sound, no bonbon parts.
  snd_if_reset();
  const auto parts = [&] {
    int k = 0;
    for (const auto& l : trace()) k += l.rfind("bonbon parts pc ", 0) == 0;
    return k;
  };
  EXPECT_EQ(parts(), 3);  // the party's three hits
  const s32 b0 = bursts();
  shot_->btl_state = other_->bw;
  user_.tgt = aimed_;
  at_.eff_no = 2;
  BHIT_DEF_CALL_BACK2(shot_, aimed_->bh);
  EXPECT_EQ(bursts() - b0, 2);
  EXPECT_EQ(PLAY_SE_3D_c, 0);
  EXPECT_EQ(parts(), 3);
  // A graze leaves one small burst at the shot.
  const s32 b1 = bursts();
  shot_->btl_state = me_;
  sideways_at(other_, -10.0f);
  BHIT_DEF_CALL_BACK(shot_, other_->bh);
  EXPECT_EQ(bursts() - b1, 1);
}
}  // namespace
