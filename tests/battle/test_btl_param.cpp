// The damage calculation: the edge cases of an action's two steps, the
// formulas of the normal attack and of forces with foreseen draws, damage
// stages, the state kinds, strikes, kills and locks, and works damaged past
// their bounds.
#include <algorithm>
#include <functional>
#include "tests/battle/btl_param_fixture.h"
#include "tests/game/test_party_fixture.h"

using namespace btl_param_test;

namespace {
// Checks the two steps of a battle action on small scenes of a party member and two enemies.
// param_calc fills a target work with damage, restores, drains and states, and param_calc_set then
// applies that work to the targets' HP, FP and state bits, one strike per processed call. Many
// tests skip the first step and write the work by hand to aim at one rule of the second. Random
// parts are foreseen by a second generator on the same seed, which has to draw in the same order
// as the calculation. Traced events and developer messages show what the numbers alone don't.
struct Case {
  const char* what;
  std::function<void(Scene&)> run;
};
// Each case gets its own Scene, built just before it runs and gone before the next, so HP, states
// and seed changes don't carry over. The trace puts the case's text into any failure.
void run_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.run(s);
  }
}
}  // namespace

TEST(BtlParam, EdgeCasesOfAnAction) {
  run_cases({
      {"a normal attack on a full-defence target computes 0, blocks and shows the miss text",
       [](Scene& s) {
         s.e0->stat |= btl_stat::DEF_ALL;
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         param_calc(0, &w);
         EXPECT_EQ(w.dmg[0], 0);
         EXPECT_TRUE(s.e0->ctrl & btl_ctrl::BLOCKED);
         Trace t;
         // The return value tells a miss from a hit: 1 here, where the miss text was shown, 0 in
         // the next case, where damage of 0 still landed.
         EXPECT_EQ(param_calc_set(&w), 1);
         const auto lines = t.take();
         EXPECT_EQ(std::count(lines.begin(), lines.end(), "param miss text"), 1);
         // rfind with position 0 tests whether the line begins with the text.
         EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("battle_num", 0) == 0; }), 0);
         EXPECT_EQ(s.e0->hp, 100);
       }},
      {"attack equal to defence shows the number 0 and its hit, not a miss",
       [](Scene& s) {
         // The member's plain attack is 60, so A - D is 0. The DAMAGE flag, not the amount,
         // decides that a hit is shown.
         s.e0->obj->ene_param_work.now.defense = 60;
         s.e0->obj->ene_param_work.now.dmg_posY = 7;
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         param_calc(0, &w);
         EXPECT_EQ(w.dmg[0], 0);
         EXPECT_TRUE(w.flag & btl_act::DAMAGE);
         Trace t;
         EXPECT_EQ(param_calc_set(&w), 0);
         const auto num = t.take("battle_num");
         ASSERT_EQ(num.size(), 1u);
         const f32* p = s.e0->obj->pos;
         char want[96];
         // Heights grow downward, so subtracting dmg_posY puts the number 7 above the object's
         // position.
         std::snprintf(want, sizeof want, "battle_num 0 at %.1f %.1f %.1f index 0 opt 0", double(p[0]),
                       double(p[1] - 7.0f), double(p[2]));
         EXPECT_EQ(num[0], want);
       }},
      {"a member's hit takes its HP and shows no number",
       [](Scene& s) {
         // The member gets an object, so the missing number comes from its side and not from
         // having no place to show one.
         _BATTLE_OBJECT* o = &battle_obj_tbl.pc[0];
         s.m->obj = o;
         _BTL_CHARA_STATE& foe = *s.e0;
         _BTL_TGT_WORK& w = btl_fixture::action(foe, {s.m});
         w.dmg[0] = 5;
         // The work is filled by hand without param_calc, so the mark that this target was hit has
         // to be set here too.
         w.tgt_flag[0] = btl_tgt::TOUCHED;
         Trace t;
         EXPECT_EQ(param_calc_set(&w), 0);
         EXPECT_EQ(s.m->hp, 95);
         EXPECT_EQ(t.count("battle_num"), 0u);
       }},
      {"dmg_set_per 0.3 on 100 takes 30, 30, then the rest 40",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         w.dmg[0] = 100;
         w.dmg_set_per = 0.3f;
         w.tgt_flag[0] = btl_tgt::TOUCHED;
         // A share of 0.3 fits three times into the whole. The third strike takes what is left,
         // 100 - 60 = 40, so nothing is lost to the fraction.
         const s32 want[] = {70, 40, 0};
         for (s32 hp : want) {
           param_calc_set(&w);
           EXPECT_EQ(s.e0->hp, hp);
         }
         // The amount already dealt has reached the full damage, which leaves nothing for the
         // further call below.
         EXPECT_EQ(w.dmg_use[0], 100);
         param_calc_set(&w);
         EXPECT_EQ(s.e0->hp, 0);
       }},
      {"tempo 2 processes the target on calls 3, 6 and 9",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         w.dmg[0] = 90;
         w.dmg_set_per = 0.1f;
         // The tempo is the number of calls passed over before each processed one, so 2 means
         // every third call.
         w.dmg_tempo = 2;
         Trace t;
         std::vector<int> processed;
         for (int call = 1; call <= 9; ++call) {
           param_calc_set(&w);
           // The count has to cover just the lines since the last look; otherwise call 4 would
           // find call 3's line again and be listed too.
           if (t.count("param dmg")) processed.push_back(call);
         }
         EXPECT_EQ(processed, (std::vector<int>{3, 6, 9}));
       }},
      {"a party life force kills enemies (force19 resists) and raises only fallen members",
       [](Scene& s) {
         s.force.state_type = 7;
         one(s.force.hp_val_2, s.force.hp_val_3, 30);
         // A state kind's resistance sits at index kind + 11, so kind 7 is checked against
         // force[18]. At 100 it blocks the state entirely.
         s.e1->obj->ene_param_work.now.force[18] = 100;
         _PC_PARAM_WORK pc1, pc2;
         _BTL_CHARA_STATE& fallen = btl_fixture::member_with(1, pc1, 1, 1, 80);
         _BTL_CHARA_STATE& living = btl_fixture::member_with(2, pc2, 1, 1, 80);
         fallen.hp = 0, fallen.ctrl = btl_ctrl::DEAD;
         living.hp = 40;
         _BTL_TGT_WORK& w = s.force_work({s.e0, s.e1, &fallen, &living});
         param_calc(1, &w);
         // The same kind lands in state_on for an enemy and in state_off for a member: on one side
         // it puts the fatal state on, on the other it takes it off.
         EXPECT_EQ(w.state_on[0], 7);
         EXPECT_EQ(w.state_off[2], 7);
         param_calc_set(&w);
         EXPECT_TRUE(s.e0->stat & btl_stat::DEATH);
         EXPECT_FALSE(s.e1->stat & btl_stat::DEATH);
         EXPECT_EQ(fallen.hp, 30);
         // The living member keeps 40 even though the force carries a restore of 30: this kind's
         // HP goes to fallen members alone.
         EXPECT_EQ(living.hp, 40);
         EXPECT_TRUE(dev_said("復活失敗"));
       }},
      {"kind 32 drops the HP restore half the time",
       [](Scene& s) {
         s.force.state_type = 32;
         one(s.force.hp_val_2, s.force.hp_val_3, 30);
         int dropped = 0;
         for (u32 seed = 1; seed <= 40; ++seed) {
           game_srand(seed * 104729);  // spread: nearby seeds give nearby early draws
           _BTL_TGT_WORK& w = s.force_work({s.m});
           param_calc(1, &w);
           const bool kept = w.hp[0] == 30;
           // The LIFE mark has to follow the restore; a dropped restore leaves neither the amount
           // nor the mark.
           EXPECT_EQ(kept, (w.tgt_flag[0] & btl_tgt::LIFE) != 0) << seed;
           EXPECT_TRUE(kept || w.hp[0] == 0) << seed;
           dropped += !kept;
         }
         // About 20 drops are expected in 40 tries. The wide bounds allow for chance, but a
         // restore that is kept or dropped nearly every time still fails.
         EXPECT_GT(dropped, 10);
         EXPECT_LT(dropped, 30);
       }},
      {"an HP drain of 50 on 20 HP takes 20 and gives 20",
       [](Scene& s) {
         s.e0->hp = 20;
         s.m->hp = 50;
         one(s.force.hpD_val_2, s.force.hpD_val_3, 50);
         _BTL_TGT_WORK& w = s.force_work({s.e0});
         param_calc(1, &w);
         Trace t;
         param_calc_set(&w);
         EXPECT_EQ(s.e0->hp, 0);
         EXPECT_EQ(s.m->hp, 70);
         // The applying step cuts the drain to the HP the target has and writes the amount really
         // taken back into dmg, so the number shown and the attacker's gain, 50 + 20 = 70, agree.
         EXPECT_EQ(w.dmg[0], 20);
         const auto num = t.take("battle_num");
         ASSERT_EQ(num.size(), 1u);
         EXPECT_EQ(num[0].substr(0, 13), "battle_num 20");
         EXPECT_NE(num[0].find("opt 2"), std::string::npos);
       }},
      {"kind 33 under immunity keeps only sleep; sleep resisted too raises no stop",
       [](Scene& s) {
         for (const bool sleep_resisted : {false, true}) {
           // Both rounds share one scene, so the state and control bits of the first are wiped
           // before the second.
           s.e0->stat = btl_stat::ENEMY | btl_stat::IMMUNITY;
           s.e0->ctrl = 0;
           s.e0->obj->ene_param_work.now.force[12] = sleep_resisted ? 100 : 0;
           _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
           w.state_on[0] = 33;
           param_calc_set(&w);
           // Kind 33 carries three bits, 0xe0. Immunity strips two of them, and sleep remains
           // unless its own resistance, force[12], is 100. With none left there is no reaction
           // either.
           EXPECT_EQ(s.e0->stat & 0xe0, sleep_resisted ? 0 : btl_stat::SLEEP) << sleep_resisted;
           EXPECT_EQ((s.e0->ctrl & btl_ctrl::REACT) != 0, !sleep_resisted) << sleep_resisted;
         }
       }},
      {"a party help force (34 atk_up) goes on allies and comes off enemies",
       [](Scene& s) {
         s.force.state_type = 34;
         // The enemy starts with the bit set, so its absence afterwards shows a removal and not
         // just a state that was never given.
         s.e0->stat |= btl_stat::ATK_UP;
         _BTL_TGT_WORK& w = s.force_work({s.m, s.e0});
         param_calc(1, &w);
         EXPECT_EQ(w.state_on[0], 34);
         EXPECT_EQ(w.state_off[1], 34);
         param_calc_set(&w);
         EXPECT_TRUE(s.m->stat & btl_stat::ATK_UP);
         EXPECT_FALSE(s.e0->stat & btl_stat::ATK_UP);
       }},
      {"an action that leaves the attacker at 0 HP marks it dead",
       [](Scene& s) {
         // The attacker is its own target here. 500 on 100 HP stops at 0 instead of going
         // negative.
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.m});
         w.dmg[0] = 500;
         param_calc_set(&w);
         EXPECT_EQ(s.m->hp, 0);
         EXPECT_TRUE(s.m->ctrl & btl_ctrl::DEAD);
       }},
  });
}

// A = attack x 1.25 (strong) x 2 (atk_up); V, G and L from the draws and
// the gauge; D and S drawn from the enemy row; def_up; the evasions.
TEST(BtlParam, NormalAttackFormula) {
  ENEMY_PARAM_SHEET_TAG row{};
  // The row adds a random 0 to 6 to the base defence of 20, while the equal stagger bounds add
  // nothing.
  row.defense_2 = 0, row.defense_3 = 6;
  row.stiff_def_2 = 0, row.stiff_def_3 = 0;
  struct G {
    f32 gauge, g;
    s32 level;
  };
  // Each entry gives the gauge, the factor expected from it and the stagger level. A gauge of -1
  // means factor 1 and level 0; from 1.0 upward the gauge is itself the factor.
  for (const G& c : {G{-1.0f, 1.0f, 0}, G{1.0f, 1.0f, 1}, G{1.1f, 1.1f, 1}, G{1.2f, 1.2f, 2}, G{1.4f, 1.4f, 3},
                     G{1.5f, 1.5f, 4}}) {
    for (const bool strong_up : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.gauge << " strong " << strong_up);
      Scene s;
      s.e0->obj->ene_param_work.tag = &row;
      s.e0->obj->ene_param_work.now.stiff_def = 2;
      s.e0->ctrl = btl_ctrl::FORCE_ACT;  // staggered only by a level above 2
      if (strong_up) s.m->stat |= btl_stat::ATK_UP, s.e0->stat |= btl_stat::DEF_UP;
      _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
      w.gauge = c.gauge;
      w.hit_per = 0.5f;
      if (strong_up) w.flag = btl_act::STRONG;
      // The scene seeds the game's generator with kSeed, so this copy yields the same numbers as
      // long as it draws in the calculation's order: first V, then the defence.
      Gen g(Scene::kSeed);
      const f32 v = g.frand2(0.85f, 1.15f);
      // Both bounds are included, hence seven possible values and % 7.
      s32 d = 20 + g.rand() % 7;
      g.skip(1);
      if (strong_up) d *= 2;
      const f32 a = strong_up ? 150.0f : 60.0f;
      param_calc(0, &w);
      // The hit share of 0.5 multiplies the result, which is cut toward zero. With gauge 1.5, V 1
      // and D 23, a plain attack gives 0.5 x 1.5 x 37 = 27.75, so 27; with both raises, D is 46
      // and 0.5 x 1.5 x 104 gives 78.
      EXPECT_EQ(w.dmg[0], std::max(0, s32(0.5f * c.g * v * (a - f32(d)))));
      EXPECT_EQ((w.tgt_flag[0] & btl_tgt::STAGGERED) != 0, c.level > 2);
      EXPECT_EQ(w.flag & (btl_act::COMPUTED | btl_act::DAMAGE), btl_act::COMPUTED | btl_act::DAMAGE);
    }
  }
  // Avoid and blindness each miss when their draw is below one half.
  int missed = 0;
  for (u32 seed = 1; seed <= 40; ++seed) {
    Scene s;
    s.e0->stat |= btl_stat::AVOID;
    s.m->stat |= btl_stat::BLINDNESS;
    // Seeded after the scene is built, because building it sets the generator to the scene's own
    // seed.
    game_srand(seed * 104729);
    Gen g(seed * 104729);
    // V takes the first draw, as in the formula above.
    g.skip(1);
    // The second draw is skipped when the first already misses, which can't change the outcome.
    // Missing on either half gives three quarters, about 30 of 40 seeds, so the bound of 20 below
    // shows that both causes count.
    const bool miss = g.frand() < 0.5f || g.frand() < 0.5f;
    _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
    param_calc(0, &w);
    EXPECT_EQ((w.tgt_flag[0] & btl_tgt::MISSED) != 0, miss) << seed;
    if (miss) {
      EXPECT_EQ(w.dmg[0], 0) << seed;
    }
    missed += miss;
  }
  EXPECT_GT(missed, 20);
}

// Power P %, fixed N - D2, the twelve elements against resistance and
// weakness, K from the item, restores below 1, and V by force_pow_r.
TEST(BtlParam, ForceFormulas) {
  struct El {
    s32 res;
    bool weak;
    s32 want;
  };
  // Resistance takes its percentage off, and weakness then doubles what remains: 20 at 50 % is 10,
  // and doubled 20. Full resistance therefore still gives 0 on a weak target.
  for (const El& c : {El{0, false, 20}, El{50, false, 10}, El{100, false, 0}, El{0, true, 40}, El{50, true, 20},
                      El{100, true, 0}}) {
    for (s32 k = 1; k <= 12; ++k) {
      SCOPED_TRACE(testing::Message() << "element " << k << " res " << c.res << " weak " << c.weak);
      Scene s;
      // The element is the force's sole damage here, and an unresisted one keeps its full 20: the
      // defence of 20 isn't subtracted from this part.
      one(s.force.force_atk_tbl[k - 1][0], s.force.force_atk_tbl[k - 1][1], 20);
      s.e0->obj->ene_param_work.now.force[k - 1] = c.res;
      if (c.weak) s.e0->stat |= btl_stat::WEAKNESS_F;
      // A start value of -1 shows that the calculation writes this field for all elements: the
      // damage for element 5, 0 for the others.
      s.e0->s_poison_dmg = -1;
      _BTL_TGT_WORK& w = s.force_work({s.e0});
      param_calc(1, &w);
      EXPECT_EQ(w.dmg[0], c.want);
      EXPECT_EQ(s.e0->s_poison_dmg, k == 5 ? c.want : 0);  // element 5 sets it, also to 0
      EXPECT_TRUE(w.flag & btl_act::DAMAGE);
    }
  }
  {
    SCOPED_TRACE("power 50 % of A - D, fixed N - D2 with def_up left out");
    Scene s;
    one(s.force.power_atk_2, s.force.power_atk_3, 50);
    one(s.force.normal_atk_2, s.force.normal_atk_3, 30);
    s.e0->stat |= btl_stat::DEF_UP;  // D 40 for the power part, D2 20
    _BTL_TGT_WORK& w = s.force_work({s.e0});
    param_calc(1, &w);
    // Power part 50 % of 60 - 40 = 10, fixed part 30 - 20 = 10. Had def_up reached the fixed part
    // too, it would have given nothing.
    EXPECT_EQ(w.dmg[0], 10 + 10);
  }
  {
    SCOPED_TRACE("K from the item's force_pow; restores below 1 give 0");
    Scene s;
    ITEM_PARAM_SHEET_TAG item{};
    item.force_pow_2 = item.force_pow_3 = 50;
    one(s.force.normal_atk_2, s.force.normal_atk_3, 30);
    one(s.force.hp_val_2, s.force.hp_val_3, 9);
    one(s.force.fp_val_2, s.force.fp_val_3, 1);
    _BTL_TGT_WORK& w = s.force_work({s.e0});
    w.item = &item;
    force_param_calc(1, &w, 1);
    // K is 50 / 100. Damage is (30 - 20) x 0.5 = 5, the HP restore 9 x 0.5 = 4.5 rounds up to 5,
    // and the FP restore of 0.5 rounds up to 1.
    EXPECT_EQ(w.dmg[0], 5);
    EXPECT_EQ(w.hp[0], 5);
    EXPECT_EQ(w.fp[0], 1);
    item.force_pow_2 = item.force_pow_3 = 1;
    // The same work is computed again, and the earlier 5, 5 and 1 are replaced, not added to.
    force_param_calc(1, &w, 1);
    EXPECT_EQ(w.hp[0], 0);
    EXPECT_EQ(w.fp[0], 0);
    EXPECT_EQ(w.dmg[0], 0);
    // A force_pow of 0 is taken as a real scale of nothing, not as a missing one that would leave
    // the force at full strength.
    item.force_pow_2 = item.force_pow_3 = 0;
    force_param_calc(1, &w, 1);
    EXPECT_EQ(w.hp[0], 0);
  }
  struct V {
    s32 kind;
    f32 lo, hi;
  };
  // Kinds 1 to 4 each have their own range. Kinds 0 and 5 leave the power as it is, but 5 is
  // outside the known kinds and is reported.
  for (const V& c : {V{0, 1, 1}, V{1, 0.85f, 1.15f}, V{2, 0.95f, 1.05f}, V{3, 0.8f, 1.0f}, V{4, 0.6f, 1.0f},
                     V{5, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "force_pow_r " << c.kind);
    Scene s;
    one(s.force.force_pow_r_2, s.force.force_pow_r_3, c.kind);
    // 1020 less the defence of 20 leaves 1000, large enough for the drawn factor to show to about
    // a thousandth.
    one(s.force.normal_atk_2, s.force.normal_atk_3, 1020);
    Gen g(Scene::kSeed);
    // One draw passes before V is taken.
    g.skip(1);
    const f32 v = c.kind >= 1 && c.kind <= 4 ? g.frand2(c.lo, c.hi) : 1.0f;
    _BTL_TGT_WORK& w = s.force_work({s.e0});
    param_calc(1, &w);
    EXPECT_EQ(w.dmg[0], s32(0.5f + v * 1000.0f));
    EXPECT_EQ(dev_said("フォースの威力揺らぎに対応外の値があります"), c.kind == 5);
  }
}

// Stagger by stiff_atk against the stagger defence, and what an enemy's own
// force or item under way changes.
TEST(BtlParam, StaggerRule) {
  struct C {
    s32 ctrl, def, atk, want;
  };
  // With no action under way, an attack value above 0 is enough, even 1 against 5. During a force
  // or item the value has to exceed the defence, so 5 against 5 fails and 6 succeeds. An
  // untouchable target doesn't stagger even at 9 against 0.
  for (const C& c : {C{0, 5, 6, 1}, C{0, 5, 1, 1}, C{0, 5, 0, 0}, C{btl_ctrl::FORCE_ACT, 5, 5, 0},
                     C{btl_ctrl::ITEM_ACT, 5, 6, 1}, C{btl_ctrl::UNTOUCHABLE, 0, 9, 0}}) {
    _BTL_CHARA_STATE b{};
    b.ctrl = c.ctrl;
    EXPECT_EQ(stiff_def_check(&b, c.def, c.atk), c.want) << c.ctrl << " " << c.def << " " << c.atk;
  }
  Scene s;
  // The same rule through a whole force: 4 against 3 passes even though the enemy is using an
  // item.
  s.e0->obj->ene_param_work.now.stiff_def = 3;
  s.e0->ctrl = btl_ctrl::ITEM_ACT;
  one(s.force.stiff_atk_2, s.force.stiff_atk_3, 4);
  _BTL_TGT_WORK& w = s.force_work({s.e0});
  param_calc(1, &w);
  EXPECT_TRUE(w.tgt_flag[0] & btl_tgt::STAGGERED);
  param_calc_set(&w);
  EXPECT_EQ(s.e0->ctrl & 0x3, 0x3);
}

// Stages 1 to 3 by trans1..trans3; a jump to 3 sets all three bits and
// calls for the model once.
TEST(BtlParam, DamageStages) {
  Scene s;
  s32* tr = s.e0->obj->ene_param_work.now.trans;
  tr[0] = 75, tr[1] = 50, tr[2] = 25;
  s.e1->obj->ene_param_work.now.trans[2] = 25;
  Trace t;
  // A fresh work for each hit starts its strikes anew, and taking the trace returns the stage
  // lines of this hit alone.
  auto hit = [&](_BTL_CHARA_STATE* e, s32 dmg) {
    _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {e});
    w.dmg[0] = dmg;
    param_calc_set(&w);
    return t.take("param stage");
  };
  // 100 - 30 = 70 is under the first threshold of 75. The next hit, to 69, stays in stage 1 and
  // calls for nothing; 44 passes 50 and gives stage 2.
  EXPECT_EQ(hit(s.e0, 30), (std::vector<std::string>{"param stage 1 hp 70"}));
  EXPECT_EQ(s.e0->ctrl & 0x70000, 0x10000);
  EXPECT_EQ(hit(s.e0, 1), std::vector<std::string>{});
  EXPECT_EQ(hit(s.e0, 25), (std::vector<std::string>{"param stage 2 hp 44"}));
  EXPECT_EQ(s.e0->ctrl & 0x70000, 0x30000);
  EXPECT_EQ(hit(s.e1, 90), (std::vector<std::string>{"param stage 3 hp 10"}));
  // One bit per stage reached, from 0x10000 up. The jump past stages 1 and 2 sets their bits as
  // well, so they can't be entered later.
  EXPECT_EQ(s.e1->ctrl & 0x70000, 0x70000);
  EXPECT_EQ(hit(s.e1, 5), std::vector<std::string>{});
}

// Every kind of the table: its bits on an enemy put on and taken off, the
// timers (0 stored as -1), the resistance that blocks it, the stops.
TEST(BtlParam, StateKinds) {
  struct K {
    s32 kind, bits;
    bool stops;
  };
  // Some kinds combine the bits of others: 33 is 0x20, 0x40 and 0x80 together, and 41 holds 36's
  // 0x8000 besides its own. Kinds with 0 here change no state bit.
  const K kinds[] = {{1, 0x20, true},        {2, 0x40, false},        {3, 0x80, true},         {4, 0x100, false},
                     {5, 0x20000, false},    {6, 0x400000, false},    {7, 0x800, false},       {8, 0x40000, false},
                     {9, 0x80000, false},    {10, 0x100000, false},   {11, 0x200000, false},   {12, 0x800000, false},
                     {13, 0x1000000, true},  {14, 0x1000, true},      {15, 0, false},          {29, 0, false},
                     {30, 0x200, false},     {31, 0x400, false},      {32, 0, false},          {33, 0xe0, true},
                     {34, 0x2000, false},    {35, 0x4000, false},     {36, 0x8000, false},     {37, 0x10000, false},
                     {38, 0x2000000, false}, {39, 0x4000000, false},  {40, 0x8000000, false},  {41, 0x10008000, false},
                     {42, 0x20000000, false}, {43, 0x40000000, false}, {44, 0, false},         {45, 0, false}};
  for (const K& k : kinds) {
    for (const bool resisted : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " resisted " << resisted);
      Scene s;
      // Kinds 1 to 14 map to force[12] to force[25]. The later kinds are run with no resistance
      // set and are expected to take hold in both rounds.
      if (resisted && k.kind <= 14) s.e0->obj->ene_param_work.now.force[k.kind + 11] = 100;
      _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
      w.state_on[0] = k.kind;
      // The resisted round also passes a time of 0. Kinds above 14 still land in it, which is
      // where 0 turning into -1 can be seen on a state that took hold.
      w.state_time[0] = resisted ? 0 : 90;
      Trace t;
      param_calc_set(&w);
      const s32 want = resisted && k.kind <= 14 ? 0 : k.bits;
      EXPECT_EQ(s.e0->stat & ~btl_stat::ENEMY, want);
      EXPECT_EQ(s.e0->stat_cng, want);
      // A fatal state raises the reaction too, as any fall does.
      EXPECT_EQ((s.e0->ctrl & btl_ctrl::REACT) != 0, (k.stops && want != 0) || (want & btl_stat::FATAL));
      // The expected order matters for a kind that brings both states: sleep's sound comes before
      // paralysis's.
      std::vector<std::string> se;
      if (want & btl_stat::SLEEP) se.push_back("se play 109");
      if (want & btl_stat::PARALYSIS) se.push_back("se play 111");
      EXPECT_EQ(t.take("se play"), se);
      // Not every kind has a row with timers; those without one skip this check.
      if (const BtlStateKind* row = btl_state_kind(k.kind))
        for (const BtlTimerPair& p : row->pair)
          if (p.time) {
            // The table holds pointers to members, so the same loop reads whichever timers the
            // kind uses. The work gives no action count, and that too is stored as -1.
            EXPECT_EQ(s.e0->*p.time, resisted ? -1 : 90);
            EXPECT_EQ(s.e0->*p.actc, -1);
          }
      // Kind 44 writes to the game's encounter timer and not to the target, so it has to stay 0
      // for the others.
      EXPECT_EQ(GameEnv.encount_off, k.kind == 44 ? (resisted ? -1 : 90) : 0);
      // The message says these two kinds are for party members. It is a notice and no refusal: the
      // bits are still expected on the enemy.
      EXPECT_EQ(dev_said("オーバーリミット/減速はPC専用です"), k.kind == 39 || k.kind == 40);
      if (want == 0 || k.kind >= 30) continue;
      // Taken off again, never resisted.
      s.e0->obj->ene_param_work.now.force[std::min(k.kind, 15) + 11] = 100;
      w.state_on[0] = 0;
      w.state_off[0] = k.kind;
      // Clearing the flags lets the work's one-time part run again; otherwise the removal would be
      // passed over as already done.
      w.dmg_flag[0] = 0;
      param_calc_set(&w);
      EXPECT_EQ(s.e0->stat & ~btl_stat::ENEMY, 0);
    }
  }
  // The timer pairs of the kinds with more than one.
  Scene s;
  _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.m});
  // Kind 39 fills the overlimit pair. Kind 41 starts two timers from the one state_time, floating
  // and full defence.
  for (s32 kind : {39, 41}) {
    w.state_on[0] = kind, w.state_time[0] = 60, w.state_actc[0] = 2, w.dmg_flag[0] = 0;
    param_calc_set(&w);
  }
  EXPECT_EQ(s.m->s_overlimit_time_keep, 60);
  EXPECT_EQ(s.m->s_overlimit_actc_keep, 2);
  EXPECT_EQ(s.m->s_floating_time, 60);
  EXPECT_EQ(s.m->s_def_all_time, 60);
  // State proof (ctrl 0x800000) blocks kinds 1-6 and 12; weakness halves a
  // resistance.
  for (s32 kind : {1, 6, 12, 13}) {
    Scene p;
    // The proof is a control bit on the target, so it works with no resistance set. Kind 13 gets
    // through it.
    p.e0->ctrl = btl_ctrl::STATE_PROOF;
    _BTL_TGT_WORK& pw = btl_fixture::action(*p.m, {p.e0});
    pw.state_on[0] = kind;
    param_calc_set(&pw);
    EXPECT_EQ((p.e0->stat & ~btl_stat::ENEMY) != 0, kind == 13) << kind;
  }
}

// Switch 3870 spares party targets their losses (drains too); enemies
// still take theirs.
TEST(BtlParam, SwitchSparesMembers) {
  Scene s;
  flag_bit_set(BTL_NO_PC_DAMAGE_SWITCH);
  // An enemy attacks a member and another enemy in one action, so the switch is seen to sort by
  // target and not by attacker.
  _BTL_TGT_WORK& w = btl_fixture::action(*s.e0, {s.m, s.e1});
  w.dmg[0] = w.dmg[1] = 30;
  w.hpD[0] = 10, w.fpD[0] = 10;
  param_calc_set(&w);
  EXPECT_EQ(s.m->hp, 100);
  EXPECT_EQ(s.m->fp, 50);
  EXPECT_EQ(s.e1->hp, 70);
}

// Strikes: the kill recorded once at the last strike, the force lock of a
// staggered target released at its last strike, and the one-time parts
// (restore, state) applied at the first processing only while the FP
// restore comes every time.
TEST(BtlParam, StrikesKillsAndLocks) {
  {
    Scene s;
    s.e0->hp = 30;
    _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
    // The strikes take 9, 9 and 12. The fourth call finds the action used up: it records no second
    // kill and leaves the strike count at 3.
    w.dmg[0] = 30, w.dmg_c[0] = 3, w.dmg_set_per = 0.3f;
    Trace t;
    for (int i = 0; i < 4; ++i) param_calc_set(&w);
    EXPECT_EQ(s.e0->hp, 0);
    const std::vector<std::string> kills = t.take("enemy book kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].rfind("enemy book kill 0 count 1 first lv ", 0), 0u) << kills[0];
    EXPECT_TRUE(s.m->stat & btl_stat::KILLER);
    EXPECT_EQ(w.dmg_c_use[0], 3);
  }
  for (const bool staggered : {true, false}) {
    SCOPED_TRACE(staggered);
    Scene s;
    s.e0->force_lock_smf = 1;
    _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
    // Two strikes of 5. The lock has to outlast the first, and a target that wasn't staggered
    // keeps both its lock and the work's flag after the last.
    w.dmg[0] = 10, w.dmg_c[0] = 2, w.dmg_set_per = 0.5f;
    w.dmg_flag[0] = btl_dmg::FORCE_LOCK;
    if (staggered) w.tgt_flag[0] = btl_tgt::STAGGERED;
    param_calc_set(&w);
    EXPECT_EQ(s.e0->force_lock_smf, 1);
    param_calc_set(&w);
    EXPECT_EQ(s.e0->force_lock_smf, staggered ? 0 : 1);
    EXPECT_EQ((w.dmg_flag[0] & btl_dmg::FORCE_LOCK) != 0, !staggered);
  }
  {
    Scene s;
    s.m->hp = 10, s.m->fp = 0;
    _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.m});
    // The attacker is its own target, so restore, state and damage all show on one member: 10 + 5
    // - 2 - 2 = 11 HP, and FP 3 on each of the two strikes.
    w.hp[0] = 5, w.fp[0] = 3, w.state_on[0] = 35;
    w.dmg[0] = 4, w.dmg_set_per = 0.5f;
    param_calc_set(&w);
    // Wiping the state between the strikes shows whether the second puts it back; it stays 0.
    s.m->stat = 0;
    param_calc_set(&w);
    EXPECT_EQ(s.m->hp, 10 + 5 - 4);
    EXPECT_EQ(s.m->fp, 6);
    EXPECT_EQ(s.m->stat, 0);
    EXPECT_TRUE(w.dmg_flag[0] & btl_dmg::ONCE_DONE);
  }
}

// The type-19 force aimed at the other side uses the row after it in the
// sheet; the sheet's last row keeps its own.
TEST(BtlParam, TheOtherSidesRowOfATargetType19Force) {
  // Static: the sheet points at its rows with a 32-bit address.
  static FORCE_PARAM_SHEET_TAG rows[3];
  static PARAM_SHEET sheet;
  // Static rows outlive the test, so they are cleared before use and don't keep values from an
  // earlier run in the same process.
  rows[0] = rows[1] = rows[2] = {};
  sheet.tag = rows;
  sheet.tag_max = 3;
  rows[0].target_type = 19, rows[2].target_type = 19;
  one(rows[0].hp_val_2, rows[0].hp_val_3, 5);
  one(rows[1].normal_atk_2, rows[1].normal_atk_3, 27);
  one(rows[2].normal_atk_2, rows[2].normal_atk_3, 33);
  // The sheet pointer is global and has to be put back for later tests. The checks in between are
  // EXPECTs, so a failing one still reaches the restore.
  PARAM_SHEET* saved = force_param_sheet;
  force_param_sheet = &sheet;
  Scene s;
  _BTL_TGT_WORK& ally = s.force_work({s.m});
  // The work has to point into the sheet's own rows, since the other side's row is found by its
  // place after this one.
  ally.force = &rows[0];
  param_calc(1, &ally);
  EXPECT_EQ(ally.hp[0], 5);
  EXPECT_EQ(ally.dmg[0], 0);
  _BTL_TGT_WORK& foe = s.force_work({s.e0});
  foe.force = &rows[0];
  param_calc(1, &foe);
  EXPECT_EQ(foe.hp[0], 0);
  // The second row's 27 less the defence of 20; the first row's restore doesn't come along.
  EXPECT_EQ(foe.dmg[0], 7);
  // This row is the sheet's last, so a step to the next would leave the array. Its own 33 is used,
  // giving 13, and the lack of a partner is reported.
  foe.force = &rows[2];
  param_calc(1, &foe);
  EXPECT_EQ(foe.dmg[0], 13);
  EXPECT_TRUE(dev_said("no partner row"));
  force_param_sheet = saved;
}

// Works damaged past their bounds compute and apply within them.
TEST(BtlParam, DamagedWorks) {
  run_cases({
      {"a target count past 33 computes and applies 33",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {});
         // Every slot gets a valid target, so the count alone is out of bounds. Each hit does 21 -
         // 20 = 1, which makes the HP lost equal to the number of targets processed.
         for (auto*& t : w.tgt) t = s.e0;
         w.tgt_c = 40;
         one(s.force.normal_atk_2, s.force.normal_atk_3, 21);
         w.force = &s.force;
         param_calc(1, &w);
         Trace t;
         param_calc_set(&w);
         EXPECT_EQ(t.count("param dmg 1 "), size_t(BTL_TGT_MAX));
         EXPECT_EQ(s.e0->hp, 100 - BTL_TGT_MAX);
         w.tgt_c = -5;
         // A negative count is taken as no targets and answers 1, as a miss does.
         EXPECT_EQ(param_calc_set(&w), 1);
       }},
      {"a null target and a work without its attacker get nothing",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {nullptr, s.e0});
         w.dmg[0] = w.dmg[1] = 10;
         param_calc_set(&w);
         // A missing entry is passed over and reported, and the target after it is still hit.
         EXPECT_EQ(s.e0->hp, 90);
         EXPECT_TRUE(dev_said("target 0 missing"));
         w.bw = nullptr;
         // With this flag left set, the finished one-time part could explain the unchanged HP as
         // well as the missing attacker does.
         w.dmg_flag[1] = 0;
         EXPECT_EQ(param_calc(0, &w), 0);
         param_calc_set(&w);
         EXPECT_EQ(s.e0->hp, 90);
       }},
      {"a full damage-number record takes no new target and answers 0",
       [](Scene& s) {
         _BTL_DMG_NUM_WORK rec{};
         _BTL_CHARA_STATE others[BTL_DMG_NUM_MAX]{};
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {});
         w.num = &rec;
         // The answer is how often the target was numbered before, so the first is 0 and repeats
         // give 1, then 2. This loop fills every slot.
         for (auto& o : others) EXPECT_EQ(param_damage_num_get_inc(&w, &o), 0);
         // One target too many gets the first-time answer without being stored, and the count
         // stays at its maximum.
         EXPECT_EQ(param_damage_num_get_inc(&w, s.e0), 0);
         EXPECT_EQ(rec.dmg_num_c, BTL_DMG_NUM_MAX);
         EXPECT_EQ(param_damage_num_get_inc(&w, &others[3]), 1);
         EXPECT_EQ(param_damage_num_get_inc(&w, &others[3]), 2);
         // The counter holds at its largest value instead of wrapping to a negative one.
         rec.dmg_num[5] = 32767;
         EXPECT_EQ(param_damage_num_get_inc(&w, &others[5]), 32767);
         // A count beyond the array doesn't carry the search past its end: the first entry is
         // still found and counted up.
         rec.dmg_num_c = 900;
         EXPECT_EQ(param_damage_num_get_inc(&w, &others[0]), 1);
         w.num = nullptr;
         EXPECT_EQ(param_damage_num_get_inc(&w, &others[0]), 0);
       }},
      {"a state time past 1092 seconds holds at 32767 frames",
       [](Scene& s) {
         // Times are given in seconds at 30 frames each, so 2000 would be 60000, too much for 16
         // bits. 32767 / 30 is a little over 1092.
         one(s.force.state_time_2, s.force.state_time_3, 2000);
         _BTL_TGT_WORK& w = s.force_work({s.e0});
         param_calc(1, &w);
         EXPECT_EQ(w.state_time[0], 32767);
       }},
      {"the centre leaves out targets without an object",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.m, s.e0, s.e1});
         f32 c[3];
         param_calc_center_pos(c, &w);
         const f32* a = s.e0->obj->pos_tmp;
         const f32* b = s.e1->obj->pos_tmp;
         // The member has no object in this scene, so the sum is divided by 2 and not by the three
         // targets.
         EXPECT_FLOAT_EQ(c[0], (a[0] + b[0]) / 2);
         EXPECT_FLOAT_EQ(c[2], (a[2] + b[2]) / 2);
         _BTL_TGT_WORK& none = btl_fixture::action(*s.m, {s.m});
         // With no target left to average, the centre is 0, with no division by zero.
         param_calc_center_pos(c, &none);
         EXPECT_EQ(c[0], 0.0f);
         none.tgt_c = 0;
         param_calc_center_pos(c, &none);
         EXPECT_TRUE(dev_said("param 1201"));
       }},
      {"an enemy with hp_max 0 takes no stage",
       [](Scene& s) {
         // A stage depends on HP relative to the maximum, which a maximum of 0 can't give, even
         // with a threshold of 100.
         s.e0->hp_max = 0;
         s.e0->obj->ene_param_work.now.trans[0] = 100;
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         w.hp[0] = 0;
         param_calc_set(&w);
         EXPECT_EQ(s.e0->ctrl & 0x70000, 0);
       }},
      {"inverted sheet ranges give their first bound",
       [](Scene& s) {
         // With the range the wrong way round the first value stands: 10 for the restore, 40 for
         // the damage and kind 2 for the spread. (40 - 20) x 0.95 to 1.05 lies between 19 and 21;
         // taking off the row's 9 as well would leave about 11.
         s.force.hp_val_2 = 10, s.force.hp_val_3 = 5;
         s.force.normal_atk_2 = 40, s.force.normal_atk_3 = -40;
         s.force.force_pow_r_2 = 2, s.force.force_pow_r_3 = 0;
         ENEMY_PARAM_SHEET_TAG row{};
         row.defense_2 = 9, row.defense_3 = 1;
         s.e0->obj->ene_param_work.tag = &row;
         _BTL_TGT_WORK& w = s.force_work({s.e0});
         param_calc(1, &w);
         EXPECT_EQ(w.hp[0], 10);
         EXPECT_GE(w.dmg[0], 18);
         EXPECT_LE(w.dmg[0], 22);
       }},
      {"a negative drain takes nothing",
       [](Scene& s) {
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         // Taken literally, a negative drain would heal the target and cost the attacker, so both
         // sides are checked.
         w.hpD[0] = -50, w.fpD[0] = -5;
         s.m->hp = 40;
         param_calc_set(&w);
         EXPECT_EQ(s.e0->hp, 100);
         EXPECT_EQ(s.m->hp, 40);
         EXPECT_EQ(w.dmg[0], 0);
       }},
      {"nothing is applied while a battle scene is set up but not running",
       [](Scene& s) {
         GameFlag = GAME_FLAG_BATTLE_SCENE;
         _BTL_TGT_WORK& w = btl_fixture::action(*s.m, {s.e0});
         w.dmg[0] = 10;
         EXPECT_EQ(param_calc_set(&w), 0);
         EXPECT_EQ(s.e0->hp, 100);
       }},
  });
}

// A force used on a member outside battle: its heal and FP restore written
// back to the save record (the item's force_pow scaling them), kind 44
// starting the encounter-free time; an unknown force or member does nothing.
TEST(BtlParam, FieldForceOnAMember) {
  party_test::Sheets sheets(party_test::characters() +
                            "[force_param.bin]\n"
                            "row\nid = 1\nname = heal\nmotnum = idle\nhp_val_2 = 5\nhp_val_3 = 5\nfp_val_2 = 3\n"
                            "fp_val_3 = 3\n"
                            "row\nid = 2\nname = calm\nmotnum = idle\nstate_type = 44\nstate_time_2 = 10\n"
                            "state_time_3 = 10\n");
  // Works out the member's level values first, since the maxima that cap the restores below come
  // from them.
  pc_lvup_calc(0, 1, 1);
  _PC_SAVE& save = GameEnv.pc_param_work[1].save;
  const s32 hp_max = pc_param_work[1].now.hp_max, fp_max = pc_param_work[1].now.force_max;
  // The steps below reach 16 HP, which has to stay under the maximum for the sums to hold.
  ASSERT_GT(hp_max, 20);
  save.hp = 1, save.fp = 0;
  map_force_calc(1, 1, nullptr);
  EXPECT_EQ(save.hp, 6);
  EXPECT_EQ(save.fp, 3);
  ITEM_PARAM_SHEET_TAG item{};
  item.force_pow_2 = item.force_pow_3 = 200;
  map_force_calc(1, 1, &item);
  // A force_pow of 200 doubles both restores: 6 + 10 = 16 HP and 3 + 6 = 9 FP.
  EXPECT_EQ(save.hp, 16);
  EXPECT_EQ(save.fp, 9);
  item.force_pow_2 = item.force_pow_3 = 0;  // K = 0: nothing
  map_force_calc(1, 1, &item);
  EXPECT_EQ(save.hp, 16);
  // One below the maximum, a restore of 5 is cut to 1; FP already at its maximum stays there.
  save.hp = hp_max - 1, save.fp = fp_max;
  map_force_calc(1, 1, nullptr);
  EXPECT_EQ(save.hp, hp_max);
  EXPECT_EQ(save.fp, fp_max);
  map_force_calc(1, 2, nullptr);
  // 10 seconds at 30 frames. Kind 44 goes to the game's own timer here, as it does in battle.
  EXPECT_EQ(GameEnv.encount_off, 300);
  save.hp = 1, save.fp = 0;
  // The first number is the member, the second the force: two unknown forces for a valid member,
  // then three member numbers without a usable entry, one of them negative. HP and FP start low,
  // so a restore that slipped through would show.
  for (const auto& [n, id] : {std::pair{1, 9}, {1, 0}, {4, 1}, {-1, 1}, {25, 1}}) {
    map_force_calc(n, id, nullptr);
    EXPECT_EQ(save.hp, 1) << n << " " << id;
    EXPECT_EQ(save.fp, 0) << n << " " << id;
  }
}
