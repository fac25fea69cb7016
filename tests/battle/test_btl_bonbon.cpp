// The bonbon work over the disc's bonbon models and sheets: the models and
// hand nodes by character, no work without a model, the equipment effects
// and their fades, the trailing second bonbon and the return to the hand.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include "battle/btl_bonbon.h"
#include "effect/eff_if.h"
#include "effect/eff_model_find.h"
#include "effect/effect_res.h"
#include "engine/vq_gs_mdl.h"
#include "game/game.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tests/battle/btl_obj_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/bonbon_samples.h"
#include "tools/lib/mdl_writer.h"

namespace {
// The pack entry a playing effect shows.
s32 entry_of(const _EFFECT_PLAY_WORK* e) { return e->effect->res->id; }

constexpr const char* kBonbonFiles[] = {"o000", "c000", "p000"};

class BtlBonbon : public BtlObjTest {
 protected:
  std::vector<u8> sheet_;
  std::unique_ptr<param_test::GuardedImage> img_;
  _BTL_CHARA_STATE st_{};
  _PC_PARAM_WORK pc_{};
  _PS2_MODEL* member_ = nullptr;

  void SetUp() override {
    BtlObjTest::SetUp();
    param_test::QuietStderr quiet;
    sheet_ = param_pack_build(param_test::disc_tables());
    img_ = std::make_unique<param_test::GuardedImage>(sheet_);
    param_data_prepare(img_->data, u32(sheet_.size()));
    coating_pac = force_pac = nullptr;  // an earlier test's packs went with its heap
    pc_.save = &GameEnv.pc_param_work[3].save;
    pc_.pc_id = 3;
    st_.param = &pc_;
  }
  void TearDown() override {
    DeleteAllPrgList(&gSystemGrp[26]);
    coating_pac = force_pac = nullptr;
    BtlObjTest::TearDown();
  }
  void models(std::initializer_list<const char*> names) {
    for (const char* e : names) {
      from_disc(std::string("bonbon/") + e + "/" + e + "_01.mdl");
      effect_model_read((std::string("bonbon/") + e + "/" + e + "_01").c_str(), 1);
    }
    frames(4);
  }
  void packs() {
    from_disc("system/coating.bin");
    from_disc("system/force.bin");
    start_task([] {
      pac_file_read("system/coating.bin", 1, 0);
      pac_file_read("system/force.bin", 1, 0);
      coating_pac = pac_file_find_wait("system/coating.bin", 0);
      force_pac = pac_file_find_wait("system/force.bin", 0);
    });
    ASSERT_TRUE(run_until([] { return task_done_; }));
    ASSERT_NE(coating_pac, nullptr);
    ASSERT_NE(force_pac, nullptr);
  }
  // The member's model with the hand nodes (or the first only).
  _PS2_MODEL* member(bool second_node = true) {
    const std::vector<u8> bytes = mdl_build(gh_test::bonbon_holder_desc("member", second_node));
    void* image = _vq_malloc(u32(bytes.size()));
    std::memcpy(image, bytes.data(), bytes.size());
    member_ = InitModelData(image, u32(bytes.size()));
    for (s32 k = 0; k < member_->nobj; ++k)
      for (s32 a = 0; a < 3; ++a) member_->root_obj[k].scale[a] = 1.0f;
    return member_;
  }
  static void ctrl(_BONBON_WORK* w, int n = 1) {
    for (int i = 0; i < n; ++i) bon_ctrl(w, nullptr);
  }
  static void effects(int n = 1) {
    for (int i = 0; i < n; ++i) TsGrpExec(&TsCtrlGrp3);
  }
  void wear(u8 coat0, u8 coat1, u8 p0, u8 p1, u8 p2) {
    _PC_EQUIP& eq = pc_.save->equip;
    eq.bonbon_coating[0][0] = coat0;
    eq.bonbon_coating[1][0] = coat1;
    eq.bonbon_parts[0][0] = p0;
    eq.bonbon_parts[1][0] = p1;
    eq.bonbon_parts[2][0] = p2;
  }
};

// Character 3 holds two bonbons of p000, 2 one of c000, any other one of
// o000; the hand nodes are hidden on the member's own model.
TEST_F(BtlBonbon, ModelsAndBonbonsByCharacter) {
  models({"o000", "c000", "p000"});
  const struct {
    s32 id;
    const char* file;
    s32 bons;
  } cases[] = {{3, "bonbon/p000/p000_01", 2}, {2, "bonbon/c000/c000_01", 1}, {1, "bonbon/o000/o000_01", 1},
               {7, "bonbon/o000/o000_01", 1}};
  for (const auto& c : cases) {
    _PS2_MODEL* m = member();
    _BONBON_WORK* w = bonbon_change(m, c.id, &st_);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->bon_c, c.bons) << c.id;
    for (s32 k = 0; k < c.bons; ++k) {
      EXPECT_EQ(w->bon[k]->org_mdl, effect_model_find(c.file, 0)) << c.id;
      EXPECT_EQ(w->bon_link[k], &m->root_obj[1 + k]);
      EXPECT_TRUE(m->root_obj[1 + k].flag & OBJ_HIDE);
    }
    EXPECT_EQ(w->line_scl, 1.0f);
    EXPECT_EQ(w->bon_col[0][3], 1.0f);
    DeletePrgList(&w->cell);
  }
}

// Without its model no work and no cell; a missing node falls back to
// node 0, the body, which stays shown.
TEST_F(BtlBonbon, NoModelNoWorkAndAMissingNodeHidesNothing) {
  models({"o000"});
  EXPECT_EQ(bonbon_change(member(), 3, &st_), nullptr);
  EXPECT_EQ(gSystemGrp[26].next, reinterpret_cast<_PRG_CELL*>(&gSystemGrp[26]));
  models({"p000"});
  _PS2_MODEL* m = member(false);
  _BONBON_WORK* w = bonbon_change(m, 3, &st_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->bon_link[1], &m->root_obj[0]);
  EXPECT_FALSE(m->root_obj[0].flag & OBJ_HIDE);
  EXPECT_TRUE(m->root_obj[1].flag & OBJ_HIDE);
}

// A coating replaced: the old effect fades over 15 frames while the new one
// plays; a second 175 part plays entry 876; 175 parts restart at every
// refresh; item 99 sets and clears the member's proof bit.
TEST_F(BtlBonbon, EquipmentEffectsFollowTheEquipment) {
  models({"o000"});
  packs();
  wear(40, 0, 42, 0, 0);
  _BONBON_WORK* w = bonbon_change(member(), 1, &st_);
  ASSERT_NE(w, nullptr);
  _EFFECT_PLAY_WORK* blue = w->eff_link[0][0];
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(entry_of(blue), 1);  // coating 40's effect id
  ASSERT_NE(w->eff_link2[0][0], nullptr);
  EXPECT_EQ(entry_of(w->eff_link2[0][0]), 3);  // part 42's, from the coating pack
  EXPECT_EQ(w->coating_id[0], 1u);
  wear(41, 0, 42, 0, 0);
  btl_equip_effect_change(w);
  ASSERT_NE(w->eff_link[0][0], nullptr);
  EXPECT_NE(w->eff_link[0][0], blue);
  EXPECT_EQ(entry_of(w->eff_link[0][0]), 2);
  EXPECT_EQ(blue->ctrl, fade_stop);
  effects(14);
  EXPECT_GT(blue->col[3], 0.0f);
  EXPECT_EQ(trace_at("effect end c001"), -1);
  effects(3);
  // Faded out by the 16th step; the stop ends the player at its next step.
  EXPECT_GE(trace_at("effect end c001"), 0);
  EXPECT_EQ(trace_at("effect end coating_test"), -1);
  // Parts 101 and 102 (both effect 175) and 100 (174) in slot 2.
  wear(41, 0, 101, 102, 100);
  btl_equip_effect_change(w);
  ASSERT_NE(w->eff_link2[0][1], nullptr);
  EXPECT_EQ(entry_of(w->eff_link2[0][0]), 875);
  EXPECT_EQ(entry_of(w->eff_link2[0][1]), 876);
  EXPECT_EQ(entry_of(w->eff_link2[0][2]), 872);
  EXPECT_TRUE(w->eff_link2[0][2]->flag & 0x10000000u);
  _EFFECT_PLAY_WORK* first175 = w->eff_link2[0][0];
  _EFFECT_PLAY_WORK* ring = w->eff_link2[0][2];
  btl_equip_effect_change(w);
  EXPECT_NE(w->eff_link2[0][0], first175);  // restarted
  EXPECT_EQ(w->eff_link2[0][2], ring);      // kept
  EXPECT_EQ(st_.ctrl & 0x800000, 0);
  wear(41, 0, 99, 0, 0);
  btl_equip_effect_change(w);
  EXPECT_EQ(st_.ctrl & 0x800000, 0x800000);
  wear(41, 0, 0, 0, 0);
  btl_equip_effect_change(w);
  EXPECT_EQ(st_.ctrl & 0x800000, 0);
  // An effect that ended unseen is forgotten before use.
  effect_stop(w->eff_link[0][0]);
  btl_equip_effect_change(w);
  ASSERT_NE(w->eff_link[0][0], nullptr);
  EXPECT_EQ(entry_of(w->eff_link[0][0]), 2);
  EXPECT_EQ(w->eff_link_back[0][0], 0);
  btl_equip_effect_change(nullptr);
}

// A damaged type_arg (an entry the packs lack) gives the development line
// only.
TEST_F(BtlBonbon, AnAbsentEffectGivesItsErrorLine) {
  models({"o000"});
  packs();
  wear(0, 0, 43, 0, 0);  // effect 4: not in the coating pack
  _BONBON_WORK* w = bonbon_change(member(), 1, &st_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->eff_link2[0][0], nullptr);
  EXPECT_TRUE(has_dev_line("BonEquip Err 4"));
}

// In a throw character 3's second bonbon keeps 8 units from the first:
// 0.8 of the way each frame, exactly with 0x200.
TEST_F(BtlBonbon, TheSecondBonbonTrailsTheFirstAtEightUnits) {
  models({"p000"});
  _BONBON_WORK* w = bonbon_change(member(), 3, &st_);
  ASSERT_NE(w, nullptr);
  w->flag = BON_FLAG_THROW;
  const f32 a[3] = {0, -30, 0}, b[3] = {20, -30, 0};
  std::memcpy(w->bon[0]->pos, a, sizeof a);
  std::memcpy(w->bon[1]->pos, b, sizeof b);
  _D3LINE_ARG arg{};
  arg.life = -1;
  for (s32 c = 0; c < 2; ++c) d3line_one_init(&w->d3line[c], w->bon[c]->pos, &arg);
  ctrl(w);
  EXPECT_FLOAT_EQ(w->bon[1]->pos[0], 20.0f + 0.8f * (8.0f - 20.0f));
  ctrl(w, 40);
  EXPECT_NEAR(w->bon[1]->pos[0], 8.0f, 1e-3f);
  EXPECT_GT(w->d3line[1].len, 1);
  std::memcpy(w->bon[1]->pos, b, sizeof b);
  w->flag |= BON_FLAG_STICK;
  ctrl(w);
  EXPECT_EQ(w->bon[1]->pos[0], 8.0f);
}

// A caught bonbon returning under the constant pull: from near the hand it
// lands after more than 10 frames once slow within 2.96 units; from afar it
// is put in the hand at the 60th frame at the latest, and the member may
// act again.
TEST_F(BtlBonbon, AReturnLandsWhenSlowOrAtTheLatestAfterSixtyFrames) {
  models({"o000"});
  _BONBON_WORK* w = bonbon_change(member(), 1, &st_);
  ASSERT_NE(w, nullptr);
  for (f32 from : {0.0f, 1.0f, 400.0f}) {
    w->flag = BON_FLAG_AWAY | BON_FLAG_RETURN;
    w->proc_time = 0;
    w->bon[0]->pos[0] = from;
    int n = 0;
    while ((w->flag & BON_FLAG_AWAY) && n < 100) {
      ctrl(w);
      ++n;
      if (w->flag & BON_FLAG_AWAY) {
        EXPECT_EQ(st_.s_absent_time, 65535);
      }
    }
    EXPECT_LE(n, kBonReturnMax) << from;
    EXPECT_GT(n, 10) << from;
    EXPECT_EQ(st_.s_absent_time, 0);
    EXPECT_FALSE(std::isnan(w->bon[0]->pos[0]));
    EXPECT_EQ(w->bon[0]->pos[0], w->bon_mot_pos[0][0]);
  }
}

// A member released mid-return: the work's cell goes, its clones freed once.
TEST_F(BtlBonbon, TheDoneStepFreesTheClonesAndUnbindsTheEffects) {
  models({"o000"});
  packs();
  wear(40, 0, 0, 0, 0);
  _BONBON_WORK* w = bonbon_change(member(), 1, &st_);
  ASSERT_NE(w, nullptr);
  _EFFECT_PLAY_WORK* e = w->eff_link[0][0];
  ASSERT_NE(e, nullptr);
  w->flag = BON_FLAG_AWAY | BON_FLAG_RETURN;
  ctrl(w, 3);
  DeletePrgList(&w->cell);
  EXPECT_EQ(e->eff_back, nullptr);
  EXPECT_EQ(e->ctrl, fade_stop);
  EXPECT_GE(trace_at("battle bonbon work 1 freed"), 0);
  effects(20);  // the coating fades out on its own
  EXPECT_GE(trace_at("effect end c001"), 0);
}
}  // namespace
