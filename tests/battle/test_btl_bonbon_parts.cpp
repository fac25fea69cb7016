// A party member's bonbon hit with parts and coatings: the item hits queued
// on the struck combatant and fired by their task, the thrower's energy,
// attachments worn, item 75's draw, the visuals by force, the tasks ending
// with the battle; and the battle camera effect request.
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <string>
#include <vector>
#include "battle/btl_bonbon_parts.h"
#include "battle/btl_param.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"

namespace {
using C = _BTL_CHARA_STATE;

class BonbonParts : public LoaderTest {
 protected:
  static constexpr s32 kFirstItem = 200;  // sample rows made into attachments here
  std::unique_ptr<param_test::DiscSheets> sheets_;
  static inline std::array<FORCE_PARAM_SHEET_TAG, 8> forces_{};  // rows are reached by 32-bit pointers
  s32 forces_c_ = 0;
  _PC_PARAM_WORK* pc_ = nullptr;
  C* me_ = nullptr;
  C* ene_ = nullptr;
  const f32 pos_[4] = {1.0f, 2.0f, 3.0f, 1.0f};

  void SetUp() override {
    LoaderTest::SetUp();
    sheets_ = std::make_unique<param_test::DiscSheets>();
    btl_fixture::reset();
    GameFlag = GAME_FLAG_BATTLE;
    bsys.init = 1;
    pc_ = btl_fixture::party_member(0, 1);
    ASSERT_NE(pc_, nullptr);
    me_ = &btl_fixture::member(0);
    me_->party_id = 0;
    std::memset(&pc_->save->equip.bonbon_parts, 0, sizeof pc_->save->equip.bonbon_parts);
    std::memset(&pc_->save->equip.bonbon_coating, 0, sizeof pc_->save->equip.bonbon_coating);
    ene_ = btl_fixture::enemy_with(0, 500, 0)->bw;
    game_srand(5);
  }
  void TearDown() override {
    bon_item_eff_all_end();
    GameFlag = 0;
    btl_fixture::reset();
    sheets_.reset();
    LoaderTest::TearDown();
  }
  // Sample row k made an attachment: its force row (id `force`, 0 none:
  // no force effect), energy cost / 10 and target type.
  ITEM_PARAM_SHEET_TAG* item(s32 k, s32 force, s32 energy = 1, s32 target_type = 0) {
    ITEM_PARAM_SHEET_TAG* r = find_ITEM_PARAM_SHEET(kFirstItem + k);
    EXPECT_NE(r, nullptr);
    if (!r) return nullptr;
    r->energy = u8(energy);
    r->target_type = u8(target_type);
    r->force_pow_2 = r->force_pow_3 = force ? 100 : 0;
    r->ftag = nullptr;
    if (force) {
      FORCE_PARAM_SHEET_TAG& f = forces_[size_t(forces_c_++)];
      f = {};
      f.id = u16(force);
      f.power_atk_2 = f.power_atk_3 = 100;
      r->ftag = &f;
    }
    return r;
  }
  void wear(std::initializer_list<ITEM_PARAM_SHEET_TAG*> parts, std::initializer_list<ITEM_PARAM_SHEET_TAG*> coats = {}) {
    s32 k = 0;
    for (auto* r : parts) pc_->save->equip.bonbon_parts[k++][0] = u8(r->id);
    k = 0;
    for (auto* r : coats) pc_->save->equip.bonbon_coating[k++][0] = u8(r->id);
  }
  // Runs the item tasks' group for n frames; per frame the item ids fired.
  std::vector<std::pair<int, int>> run(int n) {
    std::vector<std::pair<int, int>> fired;
    for (int f = 0; f < n; ++f) {
      trace();
      const size_t before = seen.size();
      TsGrpExec(&TsCtrlGrp2);
      trace();
      for (size_t i = before; i < seen.size(); ++i) {
        int id = 0;
        if (seen[i].find(" fired ") != std::string::npos && std::sscanf(seen[i].c_str(), "bonbon item %d", &id) == 1)
          fired.push_back({f, id});
      }
    }
    return fired;
  }
  // The trace line of an item visual played at null point `null` of g.
  static std::string shown(const C* g, s32 null, s32 entry, s32 type = 1) {
    return "force_eff_call pc " + std::to_string(g->party_id) + " null " + std::to_string(null) + " id " +
           std::to_string(entry) + " type " + std::to_string(type);
  }
  bool traced(const std::string& prefix) {
    for (const auto& l : trace())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};
}  // namespace

// Three parts whose effects hold no frames fire 2, 4 and 6 frames after the
// strike, the coatings 15 and 25; a holding effect (150: 10 frames) delays
// the parts after it.
TEST_F(BonbonParts, ItemHitsFireOnTheirTempo) {
  struct Case {
    const char* what;
    std::vector<s32> parts, coats;
    std::vector<std::pair<int, int>> want;  // frame, item row k
  };
  const Case cases[] = {
      {"parts and coatings", {152, 156, 170}, {152, 156}, {{2, 0}, {4, 1}, {6, 2}, {15, 3}, {25, 4}}},
      {"a holding effect first", {150, 152}, {}, {{12, 0}, {14, 1}}},
  };
  for (const Case& c : cases) {
    forces_c_ = 0;
    std::memset(&pc_->save->equip.bonbon_parts, 0, sizeof pc_->save->equip.bonbon_parts);
    std::memset(&pc_->save->equip.bonbon_coating, 0, sizeof pc_->save->equip.bonbon_coating);
    s32 k = 0;
    for (s32 f : c.parts) pc_->save->equip.bonbon_parts[k][0] = u8(item(k, f)->id), ++k;
    for (size_t j = 0; j < c.coats.size(); ++j, ++k) pc_->save->equip.bonbon_coating[j][0] = u8(item(k, c.coats[j])->id);
    EXPECT_EQ(bonbon_parts_dmg(pos_, me_, ene_), 0);
    std::vector<std::pair<int, int>> want;
    for (auto [f, r] : c.want) want.push_back({f, kFirstItem + r});
    EXPECT_EQ(run(30), want) << c.what;
  }
  EXPECT_TRUE(traced(shown(ene_, 2, 750))) << "150's effect on the struck";
}

// Each attachment costs 10 x its energy at every hit, down to -1000; a part
// without a force is worn at once and queues nothing.
TEST_F(BonbonParts, AttachmentsCostEnergyAndThoseWithoutForceWearAtOnce) {
  struct Case {
    const char* what;
    s32 energy_before;
    std::vector<s32> costs;
    s32 want;
  };
  const Case cases[] = {
      {"three parts", 1000, {5, 10, 20}, 650},
      {"below zero", 100, {30, 30, 30}, -800},
      {"held at the bottom", -500, {60, 60, 60}, -1000},
      {"the largest cost a row holds", 1000, {255, 0, 0}, -1000},
  };
  for (const Case& c : cases) {
    me_->energy = c.energy_before;
    for (size_t k = 0; k < c.costs.size(); ++k) pc_->save->equip.bonbon_parts[k][0] = u8(item(s32(k), 0, c.costs[k])->id);
    bonbon_parts_dmg(pos_, me_, ene_);
    EXPECT_EQ(me_->energy, c.want) << c.what;
  }
  EXPECT_TRUE(traced("bonbon part 200 worn at once"));
  EXPECT_TRUE(run(30).empty()) << "nothing with a force: nothing queued";
}

// An enemy's bonbon request reads no equipment; no position does nothing.
TEST_F(BonbonParts, OnlyAPartyMembersThrowCarriesParts) {
  wear({item(0, 152, 50)});
  ene_->energy = 0;
  bonbon_parts_dmg(pos_, ene_, me_);
  EXPECT_EQ(ene_->energy, 0);
  me_->energy = 0;
  bonbon_parts_dmg(nullptr, me_, ene_);
  EXPECT_EQ(me_->energy, 0);
  EXPECT_TRUE(run(10).empty());
  EXPECT_FALSE(traced("bonbon parts"));
}

// The visuals by force: 60, 59, 164, 165 on the struck (each shown by the
// state its results put on), 33 on the thrower; a force with no target
// shows its step-one effect and applies nothing, the attachment still worn;
// item 75 applies the row its draw answers.
TEST_F(BonbonParts, ItemHitsApplyTheirForceAndVisual) {
  struct Case {
    s32 force, state_kind;  // the kind its row puts on (0 none)
    std::string visual;
  };
  const Case cases[] = {{60, 7, "force_eff_call2 id 300"},
                        {59, 1, "force_eff_call2 id 295"},
                        {164, 2, "force_eff_call2 id 820"},
                        {165, 3, "force_eff_call2 id 825"},
                        {33, 0, shown(me_, 0, 165, 0)}};
  for (const Case& c : cases) {
    forces_c_ = 0;
    ITEM_PARAM_SHEET_TAG* r = item(0, c.force);
    forces_[0].state_type = s8(c.state_kind);
    ene_->stat = btl_stat::ENEMY;
    const s32 hp = ene_->hp;
    battle_bonbon_item_hit(me_, ene_, r, 0, nullptr, pos_);
    EXPECT_TRUE(traced(c.visual)) << c.force;
    EXPECT_TRUE(traced("bonbon item 200 fired force " + std::to_string(c.force) + " targets 1")) << c.force;
    EXPECT_LT(ene_->hp, hp) << c.force << ": the force's damage applied";
  }
  ene_->stat = btl_stat::ENEMY;
  // No target (a target type that lists nobody).
  forces_c_ = 0;
  ITEM_PARAM_SHEET_TAG* none = item(1, 152, 1, 99);
  const s32 hp = ene_->hp;
  battle_bonbon_item_hit(me_, ene_, none, 0, nullptr, pos_);
  EXPECT_TRUE(traced(shown(ene_, 1, 55)));
  EXPECT_TRUE(traced("bonbon item 201 fired force 152 targets 0"));
  EXPECT_TRUE(traced("bonbon item 201 worn"));
  EXPECT_EQ(ene_->hp, hp);
  // No force row at all: nothing shown, nothing applied, still worn.
  ITEM_PARAM_SHEET_TAG* bare = item(2, 0);
  bare->force_pow_2 = 100;
  battle_bonbon_item_hit(me_, ene_, bare, 0, nullptr, pos_);
  EXPECT_TRUE(traced("bonbon item 202 fired force -1 targets 0"));
  EXPECT_TRUE(traced("bonbon item 202 worn"));
  EXPECT_EQ(ene_->hp, hp);
  // Item 75: the generator's draw picks row 181 + rand % 5.
  ITEM_PARAM_SHEET_TAG* lucky = find_ITEM_PARAM_SHEET(BON_ITEM_75);
  ASSERT_NE(lucky, nullptr);
  for (u32 seed : {1u, 2u, 3u, 9u}) {
    game_srand(seed);
    const s32 want = 181 + game_rand() % 5;
    game_srand(seed);
    battle_bonbon_item_hit(me_, ene_, lucky, 0, nullptr, pos_);
    EXPECT_TRUE(traced("bonbon item 75 fired force " + std::to_string(want) + " targets 1")) << seed;
  }
  // Item 75 with a row of its own: an id with an effect (152) or one of
  // the two without a step (170) keeps it; any other id (157) draws.
  for (auto [own, draws] : {std::pair{157, true}, std::pair{152, false}, std::pair{170, false}}) {
    FORCE_PARAM_SHEET_TAG& f = forces_[7];
    f = {};
    f.id = u16(own);
    f.power_atk_2 = f.power_atk_3 = 100;
    lucky->ftag = &f;
    game_srand(4);
    const s32 want = draws ? 181 + game_rand() % 5 : own;
    const std::string line = "bonbon item 75 fired force " + std::to_string(want) + " targets 1";
    const int before = trace_count(line);
    game_srand(4);
    battle_bonbon_item_hit(me_, ene_, lucky, 0, nullptr, pos_);
    EXPECT_EQ(trace_count(line), before + 1) << own;
  }
  lucky->ftag = nullptr;
}

// The disc's parts 105-107 (item forces 150, 152, 156) strike the struck
// enemy for 6 less its defence each, shown as numbers (0 against a
// defence of 6), never "ミス！".
TEST_F(BonbonParts, TheDiscsPartsStrikeForTheirDamage) {
  for (auto [defense, each] : {std::pair{0, 6}, std::pair{2, 4}, std::pair{6, 0}}) {
    ene_->obj->ene_param_work.now.defense = defense;
    ene_->hp = 500;
    for (int k = 0; k < 3; ++k) pc_->save->equip.bonbon_parts[k][0] = u8(105 + k);
    const std::string number = "battle_num " + std::to_string(each) + " at ";
    const int misses = trace_count("param miss text");
    const size_t from = seen.size();
    bonbon_parts_dmg(pos_, me_, ene_);
    const std::vector<std::pair<int, int>> want = {{12, 105}, {14, 106}, {16, 107}};
    EXPECT_EQ(run(30), want) << defense;
    EXPECT_EQ(ene_->hp, 500 - 3 * each) << defense;
    int numbers = 0;
    const std::vector<std::string>& lines = trace();
    for (size_t i = from; i < lines.size(); ++i) numbers += lines[i].rfind(number, 0) == 0;
    EXPECT_EQ(numbers, 3) << defense;
    EXPECT_EQ(trace_count("param miss text"), misses) << defense;
  }
}

// The item tasks end with the battle: after its end nothing fires and
// nothing is worn; a sixth row is refused.
TEST_F(BonbonParts, ItemTasksEndWithTheBattle) {
  wear({item(0, 152), item(1, 152)});
  bonbon_parts_dmg(pos_, me_, ene_);
  EXPECT_EQ(run(3).size(), 1u);
  bsys.init = 0;
  EXPECT_TRUE(run(20).empty());
  EXPECT_FALSE(traced("bonbon item 201 worn"));
  bsys.init = 1;
  bonbon_parts_dmg(pos_, me_, ene_);
  bon_item_eff_all_end();
  EXPECT_TRUE(run(20).empty());

  ITEM_PARAM_SHEET_TAG* r = item(2, 152);
  _BON_ITEM_EFF_WORK* w = nullptr;
  for (int i = 0; i < 6; ++i) w = bon_item_eff(w, me_, ene_, r, 1, 1, pos_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->c, BON_ITEM_EFF_MAX);
  EXPECT_TRUE(has_dev_line("bon_item_eff: work full, item 202 left out"));
  EXPECT_EQ(run(10).size(), size_t(BON_ITEM_EFF_MAX));
}

// With a preset: copied, timing set; without one: the running effect
// restarts with the new timing; with neither: nothing.
TEST_F(BonbonParts, CameraEffectRequest) {
  const _BATTLE_CAMERA_BASE preset = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  battle_cam_effect_set(nullptr, 3, 20, 1.0f);
  EXPECT_EQ(bsys.ef_cam_end, 0.0f);
  EXPECT_EQ(bsys.ef_cam_wait, 0.0f);
  battle_cam_effect_set(&preset, 2, 30, 1.0f);
  EXPECT_EQ(bsys.ef_cam.pos[2], 3.0f);
  EXPECT_EQ(bsys.ef_cam.rot[3], 8.0f);
  EXPECT_EQ(bsys.ef_cam_wait, 2.0f);
  EXPECT_EQ(bsys.ef_cam_end, 30.0f);
  EXPECT_EQ(bsys.ef_cam_opt, 1.0f);
  bsys.ef_cam_c = 12.0f;
  battle_cam_effect_set(nullptr, 0, 20, 0.0f);
  EXPECT_EQ(bsys.ef_cam_c, 0.0f);
  EXPECT_EQ(bsys.ef_cam_end, 20.0f);
  EXPECT_EQ(bsys.ef_cam_opt, 0.0f);
  EXPECT_EQ(bsys.ef_cam.pos[2], 3.0f) << "the old preset kept";
}
