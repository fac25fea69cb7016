// The force task started for real: the empty entry, the sealed force, the
// end signals at the first hit and at the end, the actor's death mark, the
// battle's end freeing a waiting loop, locks, rows the table cannot hold,
// a newer force of the same work, and every way out of a force ended from
// outside.
#include <gtest/gtest.h>
#include <algorithm>
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "tests/force/force_fixture.h"

namespace {
using force_test::Forces;
using force_test::frame;

_FORCE_WORK* g_w = nullptr;  // the work of the test choreography running
_EFFECT_PLAY_WORK g_fx[2];   // effects bound by it (records only)
s32 g_stops = 0;

// Binds the first record, lets it end, binds the second, then times three
// hits (start 2, every 3rd step) and loops.
void bind_twice_and_loop(_FORCE_WORK* w) {
  g_w = w;
  force_bind_end_effect(w, &g_fx[0]);
  *g_fx[0].eff_back = 1;  // the player ends and forgets the word
  g_fx[0].eff_back = nullptr;
  force_bind_end_effect(w, &g_fx[1]);
  _act_force_timing_set2(w->t, 0, 2, 0, 3, 2, 0, 0, 0);
  force_hit_loop(w);
}

// Holds everything a force can point at, then waits in its hit loop.
void hold_everything(_FORCE_WORK* w) {
  g_w = w;
  act_force_lock_start(w->t);
  const f32 at[4] = {};
  force_bind_end_effect(w, effect_play_pac(force_pac, at, nullptr, 0, nullptr, 0));
  force_hold_effect(w, effect_play_pac(force_pac, at, nullptr, 0, nullptr, 1));
  _BHIT_INFO* bh = bhit_cre(77, 0, 0, 1000, nullptr);
  if (bh) force_own_bhit(w, 77, nullptr);
  static s32 shot = 0;
  w->shot = &shot;
  w->shot_stop = [](void*) { ++g_stops; };
  w->t->bw->bonwork->ctrl = [](_BONBON_WORK*, s32) {};
  w->bon_hook = w->t->bw->bonwork;
  _act_force_timing_set2(w->t, 0, 500, 0, 1, 0, 0, 0, 0);
  force_hit_loop(w);
}

struct ForceTask : testing::Test {
  Forces s;
  void SetUp() override {
    g_w = nullptr;
    g_stops = 0;
    for (auto& f : g_fx) f = {};
    s.m->energy = 1000;
    s.force.energy = 5;
  }
};

// An empty entry applies the results once and releases the actor; the
// energy is spent and the trace tells the start, the release and the end.
TEST_F(ForceTask, EmptyIdAppliesOnceAndReleases) {
  _BTL_TGT_WORK& t = s.force_work({s.e0, s.e1});
  btl_eff_call(&t);
  EXPECT_EQ(s.m->energy, 950);
  EXPECT_EQ(t.act_endback, 0);
  EXPECT_EQ(bsys.btl_eff_smf, 1);
  s.trace.take();
  frame();
  EXPECT_EQ(s.e0->hp, 70);
  EXPECT_EQ(s.e1->hp, 70);
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(t.eff_endback, 1);
  EXPECT_EQ(bsys.btl_eff_smf, 0);
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(s.trace.take("force "),
            (std::vector<std::string>{"force hit id 13 target 0 1/0", "force hit id 13 target 1 1/0",
                                      "force released id 13", "force end id 13"}));
  // The start line names the kind of entry: a row of the table runs its
  // choreography (force 5's weight is not in the pack here: it ends at
  // once, nothing applied, the actor let go).
  s.force.id = 5;
  _BTL_TGT_WORK& t5 = s.force_work({s.e0});
  btl_eff_call(&t5);
  EXPECT_EQ(s.trace.take("force start"), (std::vector<std::string>{"force start id 5 actor pc 0 targets 1 real"}));
  frame();
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(t5.act_endback, 1);
  EXPECT_EQ(s.e0->hp, 70);
}

// The aura's force: no charge, its results computed by the caller, applied
// once for an empty entry; a sealed aura is not asked about.
TEST_F(ForceTask, AuraForceWithoutCharge) {
  _BTL_CHARA_STATE* aura = s.e1;
  aura->energy = 1000;
  aura->stat |= 0x100;
  _BTL_TGT_WORK& t = btl_fixture::action(*aura, {s.e0});
  t.force = &s.force;
  param_calc(2, &t);
  aura_eff_call(&t);
  frame();
  EXPECT_EQ(aura->energy, 1000);
  EXPECT_EQ(s.e0->hp, 70);
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(t.eff_endback, 1);
  EXPECT_EQ(force_live_count(), 0);
}

// An actor at 0 HP after its force is marked dead.
TEST_F(ForceTask, ActorAtZeroIsMarkedDead) {
  s.m->hp = 0;
  btl_eff_call(&s.force_work({s.e0}));
  frame();
  EXPECT_TRUE(s.m->ctrl & btl_ctrl::DEAD);
}

// A sealed enemy's force: its name, then the sealed line; nothing applied,
// the energy spent, the actor released.
TEST_F(ForceTask, SealedEnemyForceAppliesNothing) {
  param_bits_set(&s.force, FORCE_BITS[0], 1);
  param_bits_set(&s.force, FORCE_BITS[1], 1);
  std::memset(s.force.name, 'N', sizeof s.force.name);  // no end within its bytes
  _BTL_CHARA_STATE* e = s.e0;
  e->energy = 1000;
  e->stat |= 0x100;
  _BTL_TGT_WORK& t = btl_fixture::action(*e, {s.m});
  t.force = &s.force;
  btl_eff_call(&t);
  frame();
  EXPECT_EQ(e->energy, 950);
  EXPECT_EQ(s.m->hp, 100);
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(s.trace.take("force sealed"), (std::vector<std::string>{"force sealed id 13"}));
  // A party member sealed likewise, without the line.
  s.m->stat |= 0x100;
  _BTL_TGT_WORK& u = s.force_work({s.e1});
  btl_eff_call(&u);
  frame();
  EXPECT_EQ(s.e1->hp, 100);
  EXPECT_EQ(u.act_endback, 1);
}

// act_endback at the first landed hit, eff_endback at the end; a second
// bound effect after the first ended is still unhooked at the end.
TEST_F(ForceTask, SignalsAtFirstHitAndEnd) {
  force_tbl[13] = bind_twice_and_loop;
  _BTL_TGT_WORK& t = s.force_work({s.e0});
  btl_eff_call(&t);
  std::vector<int> released_at, ended_at;
  for (int f = 1; f <= 12 && !ended_at.size(); ++f) {
    frame();
    if (t.act_endback && released_at.empty()) released_at.push_back(f);
    if (t.eff_endback) ended_at.push_back(f);
  }
  // Hits on steps 3, 6 and 9 (frames 1..): released on the 3rd, ended after the 9th.
  EXPECT_EQ(released_at, std::vector<int>{3});
  EXPECT_EQ(ended_at, std::vector<int>{10});
  EXPECT_EQ(s.e0->hp, 70);
  EXPECT_EQ(g_fx[1].eff_back, nullptr) << "the second bound effect unhooked";
}

// A battle that stops running frees a force waiting in its loop; without
// the effect group the actor is released at once.
TEST_F(ForceTask, BattleEndFreesAWaitingLoop) {
  force_tbl[13] = [](_FORCE_WORK* w) {
    _act_force_timing_set2(w->t, 0, 400, 0, 1, 0, 0, 0, 0);
    force_hit_loop(w);
  };
  _BTL_TGT_WORK& t = s.force_work({s.e0});
  btl_eff_call(&t);
  frame(3);
  EXPECT_EQ(force_live_count(), 1);
  GameFlag &= ~FORCE_GF_EFFECTS;
  frame();
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(force_live_count(), 1) << "still waiting for its hits";
  GameFlag &= ~FORCE_GF_RUNNING;
  frame();
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(s.e0->hp, 100);
}

// Locks skip a target behind its shield and are released at the end.
TEST_F(ForceTask, ShieldedTargetNeverLocked) {
  s.e1->ctrl |= btl_ctrl::SHIELD;
  _BTL_TGT_WORK& t = s.force_work({s.e0, s.e1});
  t.flag |= btl_act::COMPUTED;
  act_force_lock_start(&t);
  act_force_lock_start(&t);  // a second start holds nothing more
  EXPECT_EQ(s.e0->force_lock_smf, 1);
  EXPECT_TRUE(s.e0->ctrl & btl_ctrl::REACT);
  EXPECT_TRUE(t.dmg_flag[0] & btl_dmg::FORCE_LOCK);
  EXPECT_EQ(s.e1->force_lock_smf, 0);
  EXPECT_FALSE(s.e1->ctrl & btl_ctrl::REACT);
  EXPECT_FALSE(t.dmg_flag[1] & btl_dmg::FORCE_LOCK);
  act_force_lock_end(&t);
  EXPECT_EQ(s.e0->force_lock_smf, 0);
  EXPECT_FALSE(t.dmg_flag[0] & btl_dmg::FORCE_LOCK);
  // Without computed results nothing is locked.
  _BTL_TGT_WORK& u = s.force_work({s.e0});
  act_force_lock_start(&u);
  EXPECT_EQ(s.e0->force_lock_smf, 0);
}

// Ids the table cannot hold and works without a row take the empty-entry
// path; a force whose results could not be computed too, with a line.
TEST_F(ForceTask, RowsOutsideTheTable) {
  s.force.id = 300;
  force_tbl[300 & 0xff] = bind_twice_and_loop;  // 44: must not be reached
  EXPECT_EQ(force_func_of(300), nullptr);
  btl_eff_call(&s.force_work({s.e0}));
  frame();
  EXPECT_EQ(s.e0->hp, 70);
  EXPECT_EQ(g_w, nullptr);
  _BTL_TGT_WORK& t = s.force_work({s.e1});
  t.force = nullptr;
  btl_eff_call(&t);
  frame();
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_TRUE(btl_param_test::dev_said("results not computed"));
}

// A caller released and acting again: the older force's end leaves the
// newer one's words alone.
TEST_F(ForceTask, NewerForceTakesTheWordsOver) {
  force_tbl[13] = [](_FORCE_WORK* w) {
    _act_force_timing_set2(w->t, 0, 5, 0, 1, 0, 0, 0, 0);  // a hit on step 6
    force_hit_loop(w);
  };
  _BTL_TGT_WORK& t = s.force_work({s.e0});
  btl_eff_call(&t);
  frame(2);
  btl_eff_call(&t);  // the same work, at once again
  EXPECT_EQ(t.act_endback, 0);
  frame(5);  // the first force hits on frame 6 and ends on frame 7
  EXPECT_EQ(force_live_count(), 1);
  EXPECT_EQ(t.act_endback, 0) << "the newer force is not released by the older";
  frame();  // the newer one's sixth step
  EXPECT_EQ(t.act_endback, 1);
}

// A force ended from outside in the middle of its loop (as a map jump ends it) lets
// its effects, volume, flight, bonbon hook and locks go; the effects then
// end without writing into its freed work.
TEST_F(ForceTask, EndedFromOutsideLetsEverythingGo) {
  force_test::pack({40, 40});
  _BONBON_WORK bon{};
  s.m->bonwork = &bon;
  force_tbl[13] = hold_everything;
  _BTL_TGT_WORK& t = s.force_work({s.e0, s.e1});
  btl_eff_call(&t);
  frame(3);
  ASSERT_NE(g_w, nullptr);
  _EFFECT_PLAY_WORK* bound = g_w->end_back_eff;
  _EFFECT_PLAY_WORK* held = force_held_effect(g_w, 0);
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(s.e0->force_lock_smf, 1);
  EXPECT_EQ(bhit_root.wait, 1);
  TsDoneOne(g_w->task);
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(t.act_endback, 1);
  EXPECT_EQ(t.eff_endback, 1);
  EXPECT_EQ(s.e0->force_lock_smf, 0);
  EXPECT_EQ(s.e1->force_lock_smf, 0);
  EXPECT_EQ(bhit_root.wait, 0);
  EXPECT_EQ(g_stops, 1);
  EXPECT_EQ(bon.ctrl, nullptr);
  EXPECT_EQ(bsys.btl_eff_smf, 0);
  // The held effect ends at its next step, the bound one keeps playing
  // until it is stopped: both end without writing into the freed work.
  s.trace.take();
  frame(3);
  effect_stop(bound);
  frame(3);
  EXPECT_EQ(s.trace.count("effect end"), 2u);
}
}  // namespace
