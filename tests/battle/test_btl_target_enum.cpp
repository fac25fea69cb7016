// The target lists by target type: the enemy side's over the party (random
// picks foreseen from the generator), the party side's around its chosen
// target (tiers, kinds, radii), the aura's, and the nearest other enemy;
// empty lists give empty works without a draw.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "battle/btl_target.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "tests/battle/btl_param_fixture.h"
#include "tests/support/btl_fixture.h"

using btl_param_test::dev_said;
using btl_param_test::Gen;

namespace {
using List = std::vector<_BTL_CHARA_STATE*>;

// Three members (character ids 1, 2, 3; HP 9, 3, 3) and enemies on F0, F3
// and C2 of tier 0 and F5 of tier 1; the generator at a known seed.
class Enum : public ::testing::Test {
 protected:
  static constexpr u32 kSeed = 5;
  PC_PARAM_SHEET_HEAD_TAG head[3]{};
  _PC_PARAM_WORK pc[3]{};
  _BTL_CHARA_STATE* m[3];
  _BTL_CHARA_STATE* e[4];
  _BTL_TGT_WORK w{};
  void SetUp() override {
    static u64 seen = 0;
    if (first_in_test(seen)) heap_init();
    InitListAll();
    btl_fixture::reset();
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    const s32 hp[3] = {9, 3, 3};
    for (s32 i = 0; i < 3; ++i) {
      m[i] = &btl_fixture::member_with(i, pc[i], 1, 1, 10);
      m[i]->hp = hp[i];
      head[i].id = u16(i + 1);
      pc[i].chara_tag = &head[i];
      GameEnv.party_id[i] = i + 1;
    }
    const s32 at[4][3] = {{0, 0, 0}, {3, 0, 0}, {2, 0, 1}, {5, 1, 0}};
    for (s32 i = 0; i < 4; ++i) e[i] = btl_fixture::enemy(at[i][0], at[i][1], at[i][2])->bw;
    game_srand(kSeed);
  }
  void TearDown() override {
    std::memset(GameEnv.party_id, 0, sizeof GameEnv.party_id);
    btl_fixture::reset();
  }
  List listed() const { return List(w.tgt, w.tgt + w.tgt_c); }
  static s32 r30(Gen& g) {
    const s32 hi = g.rand(), lo = g.rand();
    return hi << 15 | lo;
  }
};
}  // namespace

// The enemy side's table, each pick foreseen: one member by the actor's
// crossfire mode (lowest HP, random, random and locked, none), all of the
// party or the enemies with a main target drawn among them, the actor,
// enemies without the actor, members by character id, the half-chance mix.
TEST_F(Enum, EnemySideByType) {
  _BTL_CHARA_STATE* actor = e[0];
  _ENE_PARAM& now = actor->obj->ene_param_work.now;
  const List P = {m[0], m[1], m[2]}, E = {e[0], e[1], e[2], e[3]};
  for (s32 type = 0; type <= 20; ++type) {
    for (s32 crossfire : type == 0 ? std::vector<s32>{0, 1, 2, 5} : std::vector<s32>{0}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " crossfire " << crossfire);
      now.crossfire_attack = crossfire;
      actor->lock_pc = nullptr;
      Gen g(kSeed);
      game_srand(kSeed);
      List want;
      _BTL_CHARA_STATE* main = nullptr;
      auto all = [&](const List& l) { want = l, main = l[size_t(g.rand() % s32(l.size()))]; };
      switch (type) {
        case 0:
          g.skip(2);
          if (crossfire == 2) want = {m[1]};
          else if (crossfire < 2) want = {P[size_t(r30(g) % 3)]};
          if (!want.empty()) main = want[0];
          break;
        case 1: want = {E[size_t(r30(g) % 4)]}, main = want[0]; break;
        case 5: want = {E[1 + size_t(r30(g) % 3)]}, main = want[0]; break;
        case 2: case 10: case 11: case 12: case 15: case 18: case 20: all(P); break;
        case 3: all(E); break;
        case 4: want = {actor}, main = actor; break;
        case 6: case 7: case 8: all({m[type - 6]}); break;
        case 9: {
          const bool member = g.frand() <= 0.5f;
          want = {member ? P[size_t(r30(g) % 3)] : E[size_t(r30(g) % 4)]}, main = want[0];
          break;
        }
        case 13: case 16: case 19: want = {P[size_t(r30(g) % 3)]}, main = want[0]; break;
        case 14: case 17: {
          const s32 r = r30(g) % 3;
          all(r == 0 ? P : List{P[size_t(r)], P[0]});
          break;
        }
      }
      EXPECT_EQ(battle_target_enum(&w, actor, type), s32(want.size()));
      EXPECT_EQ(listed(), want);
      EXPECT_EQ(w.main_tgt, main);
      EXPECT_EQ(w.bw, actor);
      EXPECT_EQ(game_rand(), g.rand()) << "the draws made";
      EXPECT_EQ(actor->lock_pc, type == 0 && crossfire == 1 ? want[0] : nullptr);
    }
  }
}

// Type 14 with three members up targets all three when the first draw is
// 0 (three in slot order), else that member and the first.
TEST_F(Enum, TypeFourteenByTheFirstDraw) {
  int all = 0, two = 0;
  for (u32 seed = 1; seed <= 24; ++seed) {
    Gen g(seed);
    game_srand(seed);
    const s32 r = r30(g) % 3;
    battle_target_enum(&w, e[0], 14);
    if (r == 0) {
      ++all;
      EXPECT_EQ(listed(), (List{m[0], m[1], m[2]})) << seed;
    } else {
      ++two;
      EXPECT_EQ(listed(), (List{m[r], m[0]})) << seed;
    }
  }
  EXPECT_GT(all, 0);
  EXPECT_GT(two, 0);
}

// A locked member stays the only target (no main target) while it lives;
// a dead one is dropped and the type decides. A party-side actor, a type
// above 20 and empty lists give an empty work (no draw on an empty list).
TEST_F(Enum, LocksUnknownTypesAndEmptyLists) {
  e[0]->lock_pc = m[2];
  EXPECT_EQ(battle_target_enum(&w, e[0], 3), 1);
  EXPECT_EQ(listed(), List{m[2]});
  EXPECT_EQ(w.main_tgt, nullptr);
  m[2]->ctrl |= btl_ctrl::DEAD;
  EXPECT_EQ(battle_target_enum(&w, e[0], 4), 1);
  EXPECT_EQ(listed(), List{e[0]});
  EXPECT_EQ(e[0]->lock_pc, nullptr);

  EXPECT_EQ(battle_target_enum(&w, e[0], 21), 0);
  EXPECT_TRUE(dev_said("未知の対象指定があります"));
  EXPECT_EQ(battle_target_enum(&w, m[0], 2), 0) << "a party-side actor";
  EXPECT_EQ(w.bw, m[0]);

  for (_BTL_CHARA_STATE* b : m) b->ctrl |= btl_ctrl::DOWN;
  for (_BTL_CHARA_STATE* b : e) b->ctrl |= btl_ctrl::DEAD;
  e[0]->ctrl = btl_ctrl::NO_TARGET;  // the actor, listed nowhere
  for (s32 type : {0, 1, 2, 3, 5, 6, 9, 13, 14, 17, 19}) {
    Gen g(kSeed);
    game_srand(kSeed);
    if (type == 0) g.skip(2);
    if (type == 9) g.skip(1);
    EXPECT_EQ(battle_target_enum(&w, e[0], type), 0) << type;
    EXPECT_EQ(w.main_tgt, nullptr) << type;
    EXPECT_EQ(game_rand(), g.rand()) << "no draw over an empty list, type " << type;
  }
}

// The party side around the chosen target M: M alone, the enemies, the
// party, the user, M's tier, M's kind, radii 20, 40, 60 inclusive in 3D
// and in XZ, M's tier and row; the types it does not support and those
// above 20 list nothing, with their lines.
TEST_F(Enum, PartySideAroundTheTarget) {
  const f32 at[4][3] = {{0, 0, 0}, {20, 0, 0}, {0, -30, 30}, {40, 0, 0}};
  for (s32 i = 0; i < 4; ++i) std::memcpy(e[i]->obj->tgt_pos, at[i], sizeof at[i]);
  e[1]->obj->model_id = e[3]->obj->model_id = 7;
  _BATTLE_OBJECT* far = btl_fixture::enemy(8, 0, 2);
  const f32 at60[3] = {0, 0, 60};
  std::memcpy(far->tgt_pos, at60, sizeof at60);
  _BATTLE_OBJECT* beyond = btl_fixture::enemy(9, 0, 2);
  const f32 at61[3] = {60.01f, 0, 0};
  std::memcpy(beyond->tgt_pos, at61, sizeof at61);
  const List E = {e[0], e[1], e[2], e[3], far->bw, beyond->bw};
  struct Case {
    s32 type;
    _BTL_CHARA_STATE* tgt;
    List want;
  };
  const Case cases[] = {
      {0, e[2], {e[2]}},
      {1, m[1], {m[1]}},
      {10, e[3], {e[3]}},
      {2, e[0], E},
      {3, e[0], {m[0], m[1], m[2]}},
      {4, e[0], {m[0]}},
      {11, e[0], {e[0], e[1], e[2], far->bw, beyond->bw}},
      {11, e[3], {e[3]}},
      {12, e[1], {e[1], e[3]}},
      {13, e[0], {e[0], e[1]}},
      {14, e[0], {e[0], e[1], e[3]}},
      {15, e[0], {e[0], e[1], e[2], e[3], far->bw}},
      {16, e[0], {e[0], e[1]}},
      {17, e[0], {e[0], e[1], e[2], e[3]}},
      {18, e[0], {e[0], e[1], e[2], e[3], far->bw}},
      {20, e[0], {e[0], e[1]}},
      {13, m[0], {}},  // a target without a battle object has no place
  };
  for (const Case& k : cases) {
    EXPECT_EQ(pc_battle_target_enum_pc(&w, m[0], k.type, k.tgt), s32(k.want.size())) << k.type;
    EXPECT_EQ(listed(), k.want) << k.type;
    EXPECT_EQ(w.main_tgt, nullptr);
    EXPECT_EQ(w.bw, m[0]);
  }
  for (s32 type : {5, 6, 7, 8, 9, 19}) {
    err_print_buf_cur = err_print_buf_max = 0;
    EXPECT_EQ(pc_battle_target_enum_pc(&w, m[0], type, e[0]), 0) << type;
    EXPECT_TRUE(dev_said("not supported")) << type;
    EXPECT_TRUE(dev_said("report")) << type;
  }
  EXPECT_EQ(pc_battle_target_enum_pc(&w, m[0], 21, e[0]), 0);
  EXPECT_TRUE(dev_said("未知の対象指定があります"));
  EXPECT_EQ(pc_battle_target_enum_pc(&w, m[0], 2, nullptr), 0) << "no chosen target";
  EXPECT_EQ(pc_battle_target_enum_pc(&w, e[1], 2, e[0]), 0) << "an enemy-side user";
}

// The aura's force: enemies without the aura; a random one for types 0 and
// 10 and as the centre of the place types (drawn once); the user for 1 and
// 4; the party for 3. An aura alone lists nothing and draws nothing.
TEST_F(Enum, TheAurasForce) {
  _BATTLE_OBJECT* a = btl_fixture::enemy(0, 4, 0);
  a->_bw.stat |= btl_stat::AURA;
  for (_BTL_CHARA_STATE* b : e) std::memset(b->obj->tgt_pos, 0, sizeof b->obj->tgt_pos);
  e[3]->obj->tgt_pos[0] = 50.0f;  // e[3] alone beyond 40
  const List E = {e[0], e[1], e[2], e[3]};
  struct Case {
    s32 type;
    bool draws;
  };
  for (const Case& k : {Case{0, true}, Case{10, true}, Case{1, false}, Case{4, false}, Case{2, false},
                        Case{3, false}, Case{14, true}, Case{11, true}}) {
    Gen g(kSeed);
    game_srand(kSeed);
    const s32 r = k.draws ? g.rand() % 4 : 0;
    List want;
    switch (k.type) {
      case 0: case 10: want = {E[size_t(r)]}; break;
      case 1: case 4: want = {m[0]}; break;
      case 2: want = E; break;
      case 3: want = {m[0], m[1], m[2]}; break;
      case 14:
        want = r == 3 ? List{e[3]} : List{e[0], e[1], e[2]};
        break;
      case 11:
        want = r == 3 ? List{e[3]} : List{e[0], e[1], e[2]};
        break;
    }
    EXPECT_EQ(pc_battle_target_enum_aura(&w, m[0], k.type, a->bw), s32(want.size())) << k.type;
    EXPECT_EQ(listed(), want) << k.type;
    EXPECT_EQ(game_rand(), g.rand()) << "one draw at most, type " << k.type;
  }
  for (_BTL_CHARA_STATE* b : e) b->ctrl |= btl_ctrl::DEAD;
  for (s32 type : {0, 10, 11, 14, 20}) {
    Gen g(kSeed);
    game_srand(kSeed);
    EXPECT_EQ(pc_battle_target_enum_aura(&w, m[0], type, a->bw), 0) << type;
    EXPECT_EQ(game_rand(), g.rand()) << "the aura alone: no draw, type " << type;
  }
  EXPECT_EQ(pc_battle_target_enum_aura(&w, e[0], 2, a->bw), 0) << "an enemy-side user";
  EXPECT_TRUE(dev_said("enemy side"));
}

// The nearest other listed enemy in 3D; the first of equals; none with
// fewer than two listed.
TEST_F(Enum, NearestOtherEnemy) {
  const f32 at[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, -10, 0}, {30, 0, 0}};
  for (s32 i = 0; i < 4; ++i) std::memcpy(e[i]->obj->pos, at[i], sizeof at[i]);
  EXPECT_EQ(battle_enemy_find_near(nullptr, e[0]), e[1]) << "ties keep the first";
  EXPECT_EQ(battle_enemy_find_near(nullptr, e[3]), e[1]);
  for (s32 i = 1; i < 4; ++i) e[i]->ctrl |= btl_ctrl::DEAD;
  EXPECT_EQ(battle_enemy_find_near(nullptr, e[0]), nullptr) << "one listed";
  e[2]->ctrl = 0;
  EXPECT_EQ(battle_enemy_find_near(nullptr, e[0]), e[2]);
}
