// The force table made from its rows: the filled ids, the functions that
// rows share, the empty ids, and ids past the table. Then every shaped row
// run on the combatant fixture: the entries it plays and where (origin,
// field at the first target's height, party slot 0, a node or box point of
// each target, of the first target or of the actor), on which hit step
// each target is struck, the locks held while it runs and back to 0, the
// caller released at the first landed hit, the latest effect bound for its
// end, the bonbon fading while the actor is held. Kind D's effects start
// each target's lead before its hit.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include "force/eff_func.h"
#include "tests/force/shape_fixture.h"

namespace {
using force_test::Shapes;

TEST(ForceRows, FilledSharedAndEmpty) {
  force_test_reset();
  std::set<s32> filled;
  for (s32 i = 1; i <= 12; ++i) filled.insert(i);
  for (s32 i = 17; i <= 28; ++i) filled.insert(i);
  for (s32 i : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 50, 52, 53, 54, 55, 56, 57, 58, 59, 60, 80, 139, 140, 141,
                142, 210, 211, 212, 213, 214})
    filled.insert(i);
  for (s32 i = 192; i <= 208; ++i) filled.insert(i);
  ASSERT_EQ(filled.size(), 71u);
  ASSERT_EQ(force_rows_c, 71);
  std::set<s32> rows;
  for (s32 k = 0; k < force_rows_c; ++k) rows.insert(force_rows[k].id);
  EXPECT_EQ(rows, filled);
  for (s32 id = 0; id < FORCE_TBL_SIZE; ++id)
    EXPECT_EQ(force_tbl[id] != nullptr, filled.count(id) == 1) << "id " << id;
  EXPECT_EQ(force_func_of(256), nullptr);
  EXPECT_EQ(force_func_of(300), nullptr);
  EXPECT_EQ(force_func_of(-1), nullptr);
  // Rows share a choreography: 36..38 run 33..35's, 54 53's, 140 26's;
  // every other row its own of the same number.
  const std::map<s32, const char*> shared = {
      {36, "f033_func"}, {37, "f034_func"}, {38, "f035_func"}, {54, "f053_func"}, {140, "f026_func"}};
  for (s32 k = 0; k < force_rows_c; ++k) {
    const ForceRow& r = force_rows[k];
    char own[16];
    std::snprintf(own, sizeof own, "f%03d_func", r.id);
    const auto it = shared.find(r.id);
    EXPECT_EQ(std::string(r.name), it == shared.end() ? own : it->second) << "id " << r.id;
  }
}


enum class At { Origin, Field, Party0, Each, Actor, First };
struct ShapeRow {
  int id;
  bool enemy;      // cast by enemy 0 on the two members, else by the member on the enemies
  char kind;       // 'F', 'D', 'A', 'O'
  int entry[2];    // D: the main target's, the others'; F, A, O: [0]
  At at;
  const char* node;
  int lead[2];     // D: the main target's, the others'
  int pattern;     // 2, 3: the targets stand on the pattern's reference points
  int hits[2];     // first hit steps, sorted
  bool lock, fade;
};
// From the table of forces: entries, positions, timing (first hits at
// start + 1 and start + tempo + 1 for two targets, the main target of 23
// and 24 at start + 1, the other at start + root2 + start2 + 1), lead, lock,
// fade.
const ShapeRow kShapeRows[] = {
    {7, false, 'F', {35}, At::Origin, nullptr, {}, 1, {31, 36}, false, true},
    {9, false, 'O', {45}, At::Actor, "Frame_c", {}, 1, {34, 41}, false, true},
    {12, false, 'D', {60, 60}, At::Each, "Frame_b", {15, 15}, 1, {16, 16}, true, true},
    {18, false, 'F', {90}, At::Field, nullptr, {}, 1, {21, 29}, false, false},
    {18, true, 'F', {91}, At::Party0, nullptr, {}, 1, {21, 29}, false, false},
    {19, false, 'F', {95}, At::Origin, nullptr, {}, 1, {21, 25}, false, false},
    {20, false, 'F', {100}, At::Field, nullptr, {}, 2, {21, 36}, true, false},
    {20, true, 'F', {101}, At::Party0, nullptr, {}, 2, {21, 36}, true, false},
    {21, false, 'F', {105}, At::Origin, nullptr, {}, 1, {64, 68}, false, false},
    {23, false, 'D', {115, 116}, At::Each, "Frame_c", {32, 26}, 1, {33, 87}, true, false},
    {24, false, 'D', {120, 121}, At::Each, "Frame_b", {8, 8}, 1, {9, 20}, true, false},
    {25, false, 'F', {125}, At::Origin, nullptr, {}, 1, {31, 41}, false, false},
    {25, true, 'F', {126}, At::Origin, nullptr, {}, 1, {31, 41}, false, false},
    {27, false, 'D', {135, 135}, At::Each, "Frame_b", {25, 25}, 1, {26, 26}, true, false},
    {28, false, 'F', {140}, At::Origin, nullptr, {}, 0, {71, 71}, false, false},
    {28, true, 'F', {140}, At::Party0, nullptr, {}, 0, {71, 71}, false, false},
    {33, false, 'D', {165, 165}, At::Each, "Frame_a", {1, 1}, 1, {2, 12}, false, false},
    {34, false, 'D', {170, 170}, At::Each, "Frame_a", {1, 1}, 1, {2, 17}, false, false},
    {35, false, 'D', {175, 175}, At::Each, "Frame_a", {1, 1}, 1, {2, 22}, false, false},
    {36, false, 'D', {165, 165}, At::Each, "Frame_a", {1, 1}, 1, {2, 12}, false, false},
    {37, false, 'D', {170, 170}, At::Each, "Frame_a", {1, 1}, 1, {2, 17}, false, false},
    {38, false, 'D', {175, 175}, At::Each, "Frame_a", {1, 1}, 1, {2, 22}, false, false},
    {39, false, 'D', {195, 195}, At::Each, "Frame_b", {1, 1}, 1, {2, 17}, false, false},
    {41, false, 'O', {205}, At::First, "Frame_a", {}, 0, {21, 21}, false, false},
    {50, false, 'D', {250, 250}, At::Each, "Frame_c", {30, 30}, 1, {31, 31}, true, false},
    {57, false, 'F', {285}, At::Origin, nullptr, {}, 1, {31, 39}, false, false},
    {58, false, 'A', {290}, At::Each, "Frame_kao", {}, 0, {41, 41}, false, false},
    {59, false, 'A', {295}, At::Each, "Frame_kao", {}, 0, {41, 41}, false, false},
    {60, false, 'A', {300}, At::Each, "Frame_kao", {}, 0, {41, 41}, false, false},
    {80, false, 'D', {400, 400}, At::Each, "Frame_a", {30, 30}, 1, {31, 31}, false, false},
    {139, false, 'F', {650}, At::Origin, nullptr, {}, 1, {31, 41}, false, false},
    {141, false, 'F', {660}, At::Origin, nullptr, {}, 1, {1, 1}, false, false},
    {142, false, 'D', {665, 665}, At::Each, "Frame_b", {25, 25}, 1, {26, 26}, true, false},
    {192, false, 'D', {960, 960}, At::Each, "Frame_root", {4, 4}, 1, {5, 5}, false, false},
    {193, false, 'O', {965}, At::Actor, "Frame_root", {}, 1, {18, 22}, false, false},
    {195, false, 'A', {975}, At::Each, "Frame_kao", {}, 0, {31, 31}, false, false},
    {196, false, 'F', {980}, At::Origin, nullptr, {}, 1, {41, 45}, false, false},
    {198, false, 'D', {990, 990}, At::Each, "Frame_a", {0, 0}, 1, {1, 1}, false, false},
    {199, false, 'A', {995}, At::Each, "Frame_root", {}, 0, {41, 41}, false, false},
    {200, false, 'F', {1000}, At::Field, nullptr, {}, 1, {21, 25}, false, false},
    {201, false, 'F', {1005}, At::Origin, nullptr, {}, 3, {21, 31}, true, false},
    // Pattern 3 for an enemy actor measures along z between party slots 1
    // and 2, which stand side by side: a zero span, every target at the start.
    {201, true, 'F', {1005}, At::Origin, nullptr, {}, 3, {21, 21}, true, false},
    {202, false, 'F', {1010}, At::Origin, nullptr, {}, 1, {31, 41}, false, false},
    {203, false, 'A', {1015}, At::Each, "Frame_b", {}, 0, {21, 21}, false, false},
    {204, false, 'F', {1020}, At::Field, nullptr, {}, 3, {10, 28}, true, false},
    {204, true, 'F', {1020}, At::Party0, nullptr, {}, 3, {10, 10}, true, false},
    {205, false, 'F', {1025}, At::Origin, nullptr, {}, 1, {21, 25}, false, false},
    {206, false, 'F', {1030}, At::Origin, nullptr, {}, 1, {21, 25}, false, false},
    {207, false, 'F', {1035}, At::Origin, nullptr, {}, 1, {21, 25}, false, false},
    {208, false, 'F', {1040}, At::Origin, nullptr, {}, 1, {21, 25}, false, false},
    {211, false, 'D', {1055, 1055}, At::Each, "Frame_a", {20, 20}, 1, {21, 21}, false, false},
    {214, false, 'D', {1070, 1070}, At::Each, "Frame_a", {0, 0}, 1, {1, 1}, false, false},
};

// The targets on the reference points of timing patterns 2 and 3: the
// first on A, the second on B.
void on_references(Shapes& s, const ShapeRow& r, _BTL_CHARA_STATE* a, _BTL_CHARA_STATE* b) {
  f32 pa[4], pb[4];
  if (r.enemy) {
    battle_pos_get_pc(pa, 1);
    battle_pos_get_pc(pb, 2);
  } else if (r.pattern == 3) {
    battle_pos_get(pa, 0, 0, 0);
    battle_pos_get(pb, 0, 0, 2);
  } else {
    battle_pos_get(pa, 0, 0, 2);
    battle_pos_get(pb, 12, 0, 2);
  }
  s.place(a, pa[0], a->obj->pos[1], pa[2]);
  s.place(b, pb[0], b->obj->pos[1], pb[2]);
}

TEST(ForceShapes, EveryShapedRowPlaysStrikesAndLetsGo) {
  for (const ShapeRow& r : kShapeRows) {
    SCOPED_TRACE(testing::Message() << "force " << r.id << (r.enemy ? " by an enemy" : ""));
    Shapes s;
    _BTL_CHARA_STATE* actor = r.enemy ? s.e0 : s.m;
    _BTL_CHARA_STATE* tg[2] = {r.enemy ? s.m : s.e0, r.enemy ? s.m1 : s.e1};
    if (r.pattern >= 2) on_references(s, r, tg[0], tg[1]);
    s.cast(r.id, {tg[0], tg[1]}, actor);
    s.run();
    ASSERT_EQ(force_live_count(), 0);
    // Each target struck once; the first hits as the timing says.
    std::vector<int> first;
    for (s32 i = 0; i < 2; ++i) {
      const std::vector<int> h = s.hits_of(i);
      ASSERT_EQ(h.size(), 1u) << "target " << i;
      first.push_back(h[0]);
    }
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{r.hits[0], r.hits[1]}));
    // The plays, with their steps.
    std::vector<std::pair<int, std::string>> want;
    f32 p0[4];
    battle_pos_get_pc(p0, 0);
    for (s32 i = 0; i < (r.kind == 'F' || r.kind == 'O' ? 1 : 2); ++i) {
      const s32 k = r.kind == 'D' && i == 1 ? 1 : 0;
      const int step = r.kind == 'D' ? std::max(1, first[size_t(i)] - 1 - r.lead[k]) : 1;
      std::string line;
      switch (r.at) {
        case At::Origin: line = Shapes::play_at(r.entry[0], 0, 0, 0); break;
        case At::Field: line = Shapes::play_at(r.entry[0], 0, tg[0]->obj->pos[1], 0); break;
        case At::Party0: line = Shapes::play_at(r.entry[0], p0[0], p0[1], p0[2]); break;
        case At::Each: line = Shapes::play_at(r.entry[k], tg[i], r.node); break;
        case At::Actor: line = Shapes::play_at(r.entry[0], actor, r.node); break;
        case At::First: line = Shapes::play_at(r.entry[0], tg[0], r.node); break;
      }
      want.push_back({step, line});
    }
    // (A member struck plays its own hit effects: only the row's entries count.)
    std::vector<std::pair<int, std::string>> got;
    for (const auto& [step, l] : s.by_step("effect play"))
      if (l.rfind("effect play " + std::to_string(r.entry[0]) + " ", 0) == 0 ||
          l.rfind("effect play " + std::to_string(r.entry[1]) + " ", 0) == 0)
        got.push_back({step, l});
    std::stable_sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(got, want);
    // The latest effect started is the one bound for the force's end.
    ASSERT_GE(s.log.size(), 2u);
    ASSERT_FALSE(got.empty());
    const std::string last = got.back().second;
    EXPECT_EQ(s.log[s.log.size() - 2].bound, "e" + last.substr(12, last.find(" at") - 12));
    // Locks held from the timing on, all let go at the end.
    const int t0 = s.frame_of("force timing");
    ASSERT_GE(t0, 0);
    EXPECT_EQ(s.log[size_t(t0)].locks, r.lock ? 2 : 0);
    EXPECT_EQ(s.log.back().locks, 0);
    EXPECT_EQ(tg[0]->force_lock_smf + tg[1]->force_lock_smf, 0);
    // Released on the frame of the first landed hit.
    const int hit0 = s.frame_of("force hit id");
    for (size_t f = 0; f < s.log.size(); ++f) EXPECT_EQ(s.log[f].released, int(f) >= hit0 ? 1 : 0) << "frame " << f;
    // The bonbon fades by 1/8 a frame while held, comes back after, whole at the end.
    if (r.fade) {
      for (int f = t0; f <= hit0; ++f)
        EXPECT_FLOAT_EQ(s.log[size_t(f)].alpha, std::max(0.0f, 1.0f - 0.125f * f32(f - t0 + 1))) << "frame " << f;
      if (hit0 + 1 < int(s.log.size()) - 1) {
        EXPECT_FLOAT_EQ(s.log[size_t(hit0 + 1)].alpha, std::min(1.0f, s.log[size_t(hit0)].alpha + 0.125f));
      }
    }
    EXPECT_FLOAT_EQ(s.log.back().alpha, 1.0f);
    if (!r.fade) {
      for (const auto& l : s.log) EXPECT_FLOAT_EQ(l.alpha, 1.0f);
    }
  }
}

// The bonbon rows: the throw at the first target, force 1's trail (entry 5
// at the bonbon every frame of the flight, none for the others), the impact
// entry where the bonbon struck, bound; then the hits counted from the
// impact (force 10: three thirds on the 14th, 28th and 42nd step), the lock
// held from the launch, the hook cleared. Forces 10 and 11 strike with the
// bonbon itself too (handler 0, damage scale 1), before their own hits.
TEST(ForceShapes, BonbonRowsStrikeWhereTheBonbonLands) {
  const struct {
    int id, impact;
    bool trail, own_strike;
    std::vector<int> hits;
    std::vector<std::string> dmg;  // each hit's damage
    int sound;                     // played at the thrower as the bonbon leaves (-1 none)
  } rows[] = {
      {1, 6, true, false, {1}, {"param dmg 30"}, -1},
      {2, 10, false, false, {1}, {"param dmg 30"}, 121},
      {10, 50, false, true, {14, 28, 42}, {"param dmg 10", "param dmg 10", "param dmg 10"}, 121},
      {11, 55, false, true, {9, 18, 27, 36, 45}, std::vector<std::string>(5, "param dmg 6"), 121},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "force " << r.id);
    Shapes s;
    s.cast(r.id, {s.e0});
    s.run(600);
    ASSERT_EQ(force_live_count(), 0);
    const int launch = s.frame_of("bonbon throw pc 0");
    const int impact = s.frame_of("bonbon flight end hit 1");
    ASSERT_GE(launch, 0);
    ASSERT_GT(impact, launch);
    EXPECT_EQ(s.log[size_t(launch)].locks, 1);
    EXPECT_EQ(s.frame_of("se 3d play "), r.sound < 0 ? -1 : launch);
    if (r.sound >= 0) EXPECT_EQ(s.frame_of("se 3d play " + std::to_string(r.sound) + " at "), launch);
    // The trail: one play a frame from the launch to the impact.
    int trail = 0;
    for (const auto& [step, l] : s.by_step("effect play 5 ")) {
      ++trail;
      EXPECT_LE(step, 0) << "after the impact: " << l;
    }
    EXPECT_EQ(trail, r.trail ? impact - launch : 0);
    EXPECT_EQ(s.bon.ctrl, nullptr);
    EXPECT_EQ(s.bon.force_tail, r.trail ? trail : 0);
    // The impact where the flight ended, bound.
    std::string end;
    for (const std::string& l : s.log[size_t(impact)].lines)
      if (l.rfind("bonbon flight end", 0) == 0) end = l.substr(l.find(" at ") + 4);
    EXPECT_EQ(s.by_step("effect play " + std::to_string(r.impact) + " "),
              (std::vector<std::pair<int, std::string>>{{1, "effect play " + std::to_string(r.impact) + " at " + end}}));
    EXPECT_EQ(s.log[s.log.size() - 2].bound, "e" + std::to_string(r.impact));
    EXPECT_EQ(s.hits_of(0), r.hits);
    std::vector<std::string> dmg;
    int strikes = 0;
    for (const auto& [step, l] : s.by_step("param dmg")) {
      if (step < 1) ++strikes;
      else dmg.push_back(l.substr(0, l.find(" hp ")));
    }
    EXPECT_EQ(dmg, r.dmg);
    EXPECT_EQ(strikes, r.own_strike ? 1 : 0);
    const int hit0 = s.frame_of("force hit id");
    for (size_t f = 0; f < s.log.size(); ++f) EXPECT_EQ(s.log[f].released, int(f) >= hit0 ? 1 : 0) << "frame " << f;
    EXPECT_EQ(s.log.back().locks, 0);
  }
}

// Force 23: the main target struck on step 33, the others 28 + 26 after
// their drawn slots (tempo 8), each other's effect started 26 frames
// before its hit step's frame; the main target's at once (lead 32).
TEST(ForceShapes, MainTargetFirstThenTheOthersByTheirSlots) {
  Shapes s;
  _BTL_CHARA_STATE* e2 = btl_fixture::enemy_with(2, 100, 20)->bw;
  e2->obj->mdl = Shapes::model();
  Shapes::place(e2, e2->obj->pos[0], -11.0f, e2->obj->pos[2]);
  s.cast(23, {s.e1, s.e0, e2});  // e1 the main target
  s.run();
  EXPECT_EQ(s.hits_of(0), std::vector<int>{33});
  std::vector<int> others = {s.hits_of(1).at(0), s.hits_of(2).at(0)};
  std::sort(others.begin(), others.end());
  EXPECT_EQ(others, (std::vector<int>{87, 95}));
  std::vector<std::pair<int, std::string>> want = {{1, Shapes::play_at(115, s.e1, "Frame_c")}};
  for (s32 i : {1, 2}) want.push_back({s.hits_of(i)[0] - 27, Shapes::play_at(116, s.t->tgt[i], "Frame_c")});
  std::sort(want.begin() + 1, want.end());
  EXPECT_EQ(s.by_step("effect play"), want);
}

// The scaled rows on an enemy with a large box: the bound scale held to 5
// (33 also sets its own scale back to 1, 34 keeps it); force 50 scales by
// 0.07 of the box height, 1.3 on a member.
TEST(ForceShapes, EffectsScaledToTheirTarget) {
  const struct {
    int id;
    bool member;
    f32 bref, scl;
  } rows[] = {{33, false, 5.0f, 1.0f}, {34, false, 5.0f, 1.0f}, {211, false, 5.0f, 1.0f},
              {50, false, 0.07f * 60.0f, 0.07f * 60.0f}, {50, true, 1.3f, 1.3f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "force " << r.id << (r.member ? " on a member" : ""));
    Shapes s;
    _ENE_PARAM& now = s.e0->obj->ene_param_work.now;
    now.box_x = 80, now.box_y = 60, now.box_z = 70;
    _EFFECT_PLAY_WORK* p = nullptr;
    s.cast(r.id, {r.member ? s.m1 : s.e0});
    for (int f = 0; f < 200 && force_live_count() && !p; ++f) {
      s.step();
      if (Shapes::running) p = Shapes::running->end_back_eff;
    }
    ASSERT_NE(p, nullptr);
    for (s32 a = 0; a < 3; ++a) {
      EXPECT_FLOAT_EQ(p->bref_scl[a], r.bref) << a;
      EXPECT_FLOAT_EQ(p->scl[a], r.scl) << a;
    }
    s.run();
  }
}

// Plays that fail: kinds F and O return at once (nothing applied, the
// actor released, the locks let go); kinds A and D go on, binding and
// scaling nothing that did not start: the latest effect that did stays
// bound.
TEST(ForceShapes, FailedPlays) {
  for (int id : {19, 20, 9, 41}) {
    SCOPED_TRACE(testing::Message() << "force " << id);
    Shapes s;
    s.absent = {35, 45, 95, 100, 205};
    s.cast(id, {s.e0, s.e1});
    s.run();
    EXPECT_EQ(force_live_count(), 0);
    EXPECT_EQ(s.t->act_endback, 1);
    EXPECT_EQ(s.e0->hp, 100);
    EXPECT_EQ(s.e1->hp, 100);
    EXPECT_EQ(s.frame_of("force timing"), -1);
    EXPECT_EQ(s.e0->force_lock_smf + s.e1->force_lock_smf, 0);
    EXPECT_FLOAT_EQ(s.bon.bon_col[0][3], 1.0f);
  }
  {
    Shapes s;  // force 23: the main target's effect starts, the others' do not
    s.absent = {116};
    s.cast(23, {s.e0, s.e1});
    s.run();
    EXPECT_EQ(s.log[s.log.size() - 2].bound, "e115");
    EXPECT_EQ(s.e1->hp, 70);
  }
  {
    Shapes s;  // force 58 with no effect at all: struck all the same
    s.absent = {290};
    s.cast(58, {s.e0, s.e1});
    s.run();
    EXPECT_EQ(s.log[s.log.size() - 2].bound, "none");
    EXPECT_EQ(s.e0->hp, 70);
    EXPECT_EQ(s.e1->hp, 70);
  }
}

// Without a first target (none chosen): the field effect at height 0; a
// bonbon or one-combatant force ends at once with nothing applied and a
// line. A bonbon force by an enemy (no bonbon work) is not thrown: released
// with its line, nothing applied; a bonbon that ends without striking deals
// nothing.
TEST(ForceShapes, NoTargetNoBonbonAndAMiss) {
  {
    Shapes s;
    s.cast(200, {});
    s.run();
    EXPECT_EQ(s.by_step("effect play"), (std::vector<std::pair<int, std::string>>{{1, Shapes::play_at(1000, 0, 0, 0)}}));
    EXPECT_TRUE(btl_param_test::dev_said("height 0"));
  }
  for (int id : {1, 41}) {
    SCOPED_TRACE(id);
    Shapes s;
    s.cast(id, {});
    s.run();
    EXPECT_EQ(force_live_count(), 0);
    EXPECT_EQ(s.t->act_endback, 1);
    EXPECT_EQ(s.frame_of("effect play"), -1);
    EXPECT_EQ(s.frame_of("bonbon throw"), -1);
    EXPECT_TRUE(btl_param_test::dev_said(id == 1 ? "no target to throw at" : "no combatant for its effect"));
  }
  {
    Shapes s;
    s.cast(1, {s.m}, s.e0);
    s.run();
    EXPECT_EQ(force_live_count(), 0);
    EXPECT_EQ(s.t->act_endback, 1);
    EXPECT_EQ(s.m->hp, 100);
    EXPECT_EQ(s.m->force_lock_smf, 0);
    EXPECT_TRUE(btl_param_test::dev_said("the bonbon was not thrown"));
  }
  {
    Shapes s;  // the target has no body to strike: the flight runs out
    bhit_delete(s.e0->obj->bh);
    s.e0->obj->bh = nullptr;
    s.cast(1, {s.e0});
    s.run(600);
    EXPECT_EQ(force_live_count(), 0);
    EXPECT_GE(s.frame_of("bonbon flight end hit 0"), 0);
    EXPECT_EQ(s.frame_of("effect play 6 "), -1);
    EXPECT_EQ(s.frame_of("force hit"), -1);
    EXPECT_EQ(s.e0->hp, 100);
    EXPECT_EQ(s.t->act_endback, 1);
    EXPECT_EQ(s.e0->force_lock_smf, 0);
    EXPECT_EQ(s.bon.ctrl, nullptr);
  }
}

// Force 1 ended from outside in mid-flight (a map jump): the trail hook
// cleared, the flight no longer holds the request that lived on the
// force's stack, and it ends on its own.
TEST(ForceShapes, BonbonForceEndedMidFlight) {
  Shapes s;
  s.cast(1, {s.e0});
  for (int f = 0; f < 6; ++f) s.step();
  ASSERT_EQ(force_live_count(), 1);
  ASSERT_NE(Shapes::running->shot, nullptr);
  auto* req = static_cast<_BONBON_SHOT_ETC*>(Shapes::running->shot);
  auto* flight = static_cast<_BONBON_SHOT_WORK*>(req->main_work);
  ASSERT_NE(flight, nullptr);
  EXPECT_NE(s.bon.ctrl, nullptr);
  TsDoneOne(Shapes::running->task);
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(s.bon.ctrl, nullptr);
  EXPECT_EQ(flight->etc, nullptr);
  EXPECT_EQ(s.e0->force_lock_smf, 0);
  s.trace.take();
  for (int f = 0; f < 40; ++f) s.step();
  EXPECT_EQ(s.trace.count("bonbon flight end"), 1u);
  EXPECT_EQ(s.e0->hp, 100);
}
}  // namespace
