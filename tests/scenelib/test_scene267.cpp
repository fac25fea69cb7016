// The bonbon's program in-process (its unit built as host code): made on
// its owner with the nodes and the loaded model, frozen while the menu is
// open, jittering while the owner runs, drawn in depth order, and freed
// with its task.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "effect/eff_if.h"
#include "effect/eff_model_find.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "game/u_resource.h"
#include "script/scp_battle.h"
#include "scp_src/common/scene267.h"
#include "tests/script/scp_test_fixture.h"
#include "tests/support/bonbon_samples.h"
#include "tools/lib/mdl_writer.h"

namespace {
class Bonbon : public ScpObjTest {
 protected:
  _OBJECT* owner = nullptr;
  _TsSys* task = nullptr;
  void* image = nullptr;

  void SetUp() override {
    ScpObjTest::SetUp();
    for (const char* e : {"o000", "p000"}) {
      from_disc(std::string("bonbon/") + e + "/" + e + "_01.mdl");
      effect_model_read((std::string("bonbon/") + e + "/" + e + "_01").c_str(), 1);
    }
    frames(4);  // prepared by their loads, kept: not part of any bonbon's blocks
    MainFuncInitFlag = 1;
    GameFlag = 0;
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    frames(2);
    if (owner) obj_release(owner);
    ScpObjTest::TearDown();
  }
  // The owner of model_id with the two nodes (or without the second).
  void make_owner(s32 model_id, bool second_node = true) {
    const std::vector<u8> bytes = mdl_build(gh_test::bonbon_holder_desc("owner", second_node));
    image = _vq_malloc(u32(bytes.size()));
    std::memcpy(image, bytes.data(), bytes.size());
    owner = obj_create(1);
    owner->model_id = s16(model_id);
    owner->mdl = owner->mdl_ori = InitModelData(image, u32(bytes.size()));
    owner->speed = 2.0f;
    task = _TsCreate(&TsCtrlBGrp2, scene267::main_ctrl, OBJ_MODULE_STACK);
    task->work = owner;
    // As the engine starts a module's task: its end clears the owner's pointer.
    task->done_func = [](_TsSys* t) {
      auto* o = static_cast<_OBJECT*>(t->work);
      if (o && o->tp == t) o->tp = nullptr;
    };
    owner->tp = task;
  }
  static void step() {
    TsGrpExec(&TsCtrlBGrp2);
    frame();
  }
  _FLD_BONBON_WORK* work() { return static_cast<_FLD_BONBON_WORK*>(owner->user); }
};

TEST_F(Bonbon, OwnersGetTheirBonbonsOrNoneWithALine) {
  struct Case {
    s32 model;
    bool second_node;
    s32 bonbons;  // 0: none
  } cases[] = {{2003, true, 2}, {2001, true, 1}, {2003, false, 0}, {2002, true, 0}, {1001, true, 0}};
  for (const Case& c : cases) {
    const s32 before = blocks();
    make_owner(c.model, c.second_node);
    step();
    if (c.bonbons) {
      ASSERT_NE(work(), nullptr) << c.model;
      EXPECT_EQ(work()->bon_c, c.bonbons);
      EXPECT_EQ(work()->draw.stat, 3);
      EXPECT_NE(owner->mdl->root_obj[work()->bon_link[0]].flag & OBJ_HIDE, 0) << "node hidden";
      EXPECT_EQ(scp_bonbon_get_scale(owner), 1.0f);  // no party record here
    } else {
      EXPECT_EQ(work(), nullptr) << c.model;  // 2002: its model is not loaded
      task = nullptr;  // it has ended itself
    }
    // The owner's release ends the task, which frees the work and clones.
    obj_release(owner);
    owner = nullptr;
    task = nullptr;
    frames(2);
    FrameCtrlCount += 8;
    obj_delay_free();
    _vq_free(image);
    EXPECT_EQ(blocks(), before) << c.model;
  }
  EXPECT_EQ(trace_count("bonbon freed 2001"), 1);
  EXPECT_EQ(trace_count("bonbon made 2003: 2"), 1);
  EXPECT_EQ(trace_count("bonbon freed 2003"), 1);
  EXPECT_TRUE(has_dev_line("bonbon: Frame_bonbon2 of model 2003 missing"));
  EXPECT_TRUE(has_dev_line("bonbon: bonbon/c000/c000_01 not loaded"));
  EXPECT_TRUE(has_dev_line("bonbon: model 1001 has no bonbon"));
}

TEST_F(Bonbon, TheMenuFreezesThemAndTheyCatchUpAfter) {
  make_owner(2001);
  step();
  ASSERT_NE(work(), nullptr);
  work()->bon_mot_pos[0][0] = 30.0f;  // the node moved away
  GameFlag |= GAME_FLAG_MENU;
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(work()->bon_pos[0][0], 0.0f);
  GameFlag &= ~GAME_FLAG_MENU;
  step();
  EXPECT_GT(work()->bon_pos[0][0], 0.0f);
  const f32 x = work()->bon_pos[0][0];
  scp_bonbon_switch(owner, 1);  // held by a script: stays
  step();
  EXPECT_EQ(work()->bon_pos[0][0], x);
}

TEST_F(Bonbon, ARunningOwnerJittersThemByAtMostSixTenthsPerAxis) {
  make_owner(2003);
  step();
  ASSERT_NE(work(), nullptr);
  game_srand(7);
  for (f32 move : {6.0f, 100.0f}) {
    f32 most = 0.0f;
    for (int i = 0; i < 40; ++i) {
      owner->pos[0] += move;  // the node stays where the bonbons are: only the jitter moves them
      const f32 before = work()->bon_pos[1][1];
      step();
      most = std::fmax(most, std::fabs(work()->bon_pos[1][1] - before));
      work()->bon_pos[1][1] = 0.0f;
    }
    if (move < 6.5f) {
      EXPECT_EQ(most, 0.0f);
      EXPECT_EQ(work()->pos_scl, 0.5f);
    } else {
      EXPECT_GT(most, 0.0f);
      EXPECT_LE(most, 0.6f);
      EXPECT_EQ(work()->pos_scl, 0.1f);  // lowered by 0.95 a frame to its floor
    }
  }
}

TEST_F(Bonbon, TheSmallerProjectedDepthDrawsFirst) {
  Mtx44 kept;
  std::memcpy(kept, WorldClipMatrix, sizeof kept);
  std::memset(WorldClipMatrix, 0, sizeof WorldClipMatrix);
  for (int i = 0; i < 4; ++i) WorldClipMatrix[i][i] = 1.0f;
  WorldClipMatrix[3][3] = 0.0f;
  WorldClipMatrix[3][2] = 1.0f;  // w = z: depth rises with z
  WorldClipMatrix[2][3] = -1.0f;
  // The depth value the projection gives a point under that matrix.
  auto depth = [](const f32 p[4]) {
    s32 s[4];
    PushMatrix();
    SetCurMatrix(WorldClipMatrix);
    CalcScreenPos3(s, p);
    PopMatrix();
    return s[2];
  };
  const f32 z10[4] = {0, 0, 10, 1}, z50[4] = {0, 0, 50, 1};
  const f32* low = depth(z10) < depth(z50) ? z10 : z50;
  const f32* high = low == z10 ? z50 : z10;
  EXPECT_LT(depth(low), depth(high));
  // 1: the second argument draws first.
  EXPECT_EQ(scene267::draw_b_first(high, low), 1);
  EXPECT_EQ(scene267::draw_b_first(low, high), 0);
  EXPECT_EQ(scene267::draw_b_first(z10, z10), 0);  // equal depths keep their order
  std::memcpy(WorldClipMatrix, kept, sizeof kept);
}
}  // namespace
