// The throw and its hit as whole pictures: a member's bonbon (the work
// made by hand, its models the test's own) thrown by a request with charge
// and aim, mid-curve with its trail; the hit of a level-3 shot on an
// enemy, its sparks a few steps in, seen from close by.
#include <cstring>
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_line.h"
#include "battle/btl_obj.h"
#include "battle/btl_shot.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_rand.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/pc_param.h"
#include "tests/battle/btl_gfx_view.h"
#include "tests/gfx/model_gfx.h"

using namespace gfxtest;

namespace {
class ShotGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    InitVqTsCommonGrp();
    btl_test_reset();
    camera_init(&cam_);
    cam_.fov = 45.0f;
    CurrentCamera = &cam_;
    MainFuncInitFlag = 1;
    GameFlag = GAME_FLAG_BATTLE_EFFECT;
    BattleSpeedScale = 1.0f;
    game_srand(5);
    pc_.save = &GameEnv.pc_param_work[1].save;
    *pc_.save = {};
    st_.param = &pc_;
    pc_.now.power = 30;
    st_.obj = &thrower_;
    thrower_.bw = &st_;
  }
  void TearDown() override {
    DrawShadowReset();
    bhit_all_delete();
    effect_all_free();
    MainFuncInitFlag = 0;
    GameFlag = 0;
    CurrentCamera = nullptr;
    btl_test_reset();
    ModelGfx::TearDown();
  }
  _CAMERA cam_{};
  _BTL_CHARA_STATE st_{};
  _PC_PARAM_WORK pc_{};
  _BATTLE_OBJECT thrower_{};
};

// Charge 0.6, the stick two thirds to the right, seen from high above:
// fourteen frames after the release the small pink box is a little right
// of the middle, on its way from the hand (100 left of the middle) to the
// target (100 right), and its trail, bright yellow at the box fading
// through orange to nothing toward the hand, bends gently along the
// curve's bulge.
TEST_F(ShotGfx, AThrowMidCurveWithItsTrail) {
  const f32 half[3] = {4, 4, 4};
  auto* w = static_cast<_BONBON_WORK*>(_vq_malloc(sizeof(_BONBON_WORK)));
  std::memset(w, 0, sizeof *w);
  w->user = load(mdl_plain("member", {mdl_box(half, 0)}, 0.5f, 0.5f, 0.5f));
  for (f32& s : w->user->root_obj[0].scale) s = 1.0f;
  w->bon_c = 1;
  w->bon[0] = load(mdl_plain("o000", {mdl_box(half, 0)}, 0.95f, 0.45f, 0.7f));
  btl_obj_clear(&w->draw, 2);
  w->user_id = 1;
  w->line_scl = 1.0f;
  w->bw = &st_;
  w->bon_link[0] = &w->user->root_obj[0];
  for (f32& v : w->bon_col[0]) v = 1.0f;
  const f32 hand[3] = {-100.0f, -30.0f, 0.0f};
  std::memcpy(w->bon_mot_pos[0], hand, sizeof hand);
  std::memcpy(w->bon[0]->pos, hand, sizeof hand);
  st_.bonwork = w;
  _BATTLE_OBJECT target{};
  target.tgt_pos[0] = target.obj_pos[1][0] = 100.0f;
  target.tgt_pos[1] = target.obj_pos[1][1] = -30.0f;
  _BONBON_SHOT_ETC req{};
  req.bw = &st_;
  req.tgt = &target;
  req.pow = 0.6f;
  req.x = 0.66f;
  req.speed_scl = 1.0f;
  req.damage_scl = 1.0f;
  req.hit_func = 3;
  bonbon_shot(&req);
  ASSERT_NE(req.main_work, nullptr);
  const f32 centre[3] = {0.0f, -30.0f, 0.0f};
  btl_gfx::look_at(centre, 260.0f, 60.0f);
  for (int i = 0; i < 14; ++i) {
    TsGrpExec(&TsCtrlGrp1);
    const f32 keep[4] = {w->bon_mot_pos[0][0], w->bon_mot_pos[0][1], w->bon_mot_pos[0][2], 1.0f};
    bon_ctrl(w, nullptr);
    std::memcpy(w->bon_mot_pos[0], keep, sizeof keep);
  }
  EXPECT_EQ(req.end, 0);
  EXPECT_NE(w->bon[0]->pos[2], 0.0f) << "the bulge";
  btl_gfx::begin_frame();
  bon_draw(w, nullptr);
  expect_picture(shoot(), "btl_shot_curve", 0x830226169eb1c871ull);
  req.end = 1;
  for (int i = 0; i < 14; ++i) TsGrpExec(&TsCtrlGrp1);
  st_.bonwork = nullptr;
}

// A level-3 hit (three bursts of the hit preset, each with 25 lines a
// little faster and longer lived than level 1's) on an enemy's body, four
// steps in, seen from 80 before it: a star of short strokes, white-yellow
// at their heads and red-orange at their tails, bunched about the point of
// contact in the middle of the picture.
TEST_F(ShotGfx, TheHitWithSparks) {
  _BATTLE_OBJECT e{};
  e.bw = &e._bw;
  e._bw.obj = &e;
  e._bw.stat = btl_stat::ENEMY;
  e._bw.param = &e.ene_param_work;
  e._bw.hp = e._bw.hp_max = 100;
  e.ene_param_work.lv_up.kasuri = 1.0f;
  _ENE_PARAM& g = e.ene_param_work.now;
  g.f_gurad = g.u_gurad = g.d_gurad = g.l_gurad = g.r_gurad = g.etc_gurad = 1.0f;
  const f32 at[3] = {0.0f, -10.0f, 0.0f};
  std::memcpy(e.obj_pos[1], at, sizeof at);
  _BHIT_INFO body{}, shot{};
  body.btl_obj = &e;
  body.btl_state = e.bw;
  _BONBON_HIT_USER user{};
  user.tgt = &e;
  _BHIT_ATTACK atk{0, 3, 1.0f};
  shot.btl_state = &st_;
  shot.btl_obj = &thrower_;
  shot.user = &user;
  shot.at = &atk;
  shot.flag = BHIT_ATTACK | BHIT_POS_WORLD;
  std::memcpy(shot.pos_work, at, sizeof at);
  shot.pos_work[2] = -3.0f;
  shot.pos_work[3] = 1.0f;
  std::memcpy(shot.now_pos, shot.pos_work, sizeof shot.now_pos);
  EXPECT_EQ(BHIT_DEF_CALL_BACK2(&shot, &body), 1);
  EXPECT_LT(e._bw.hp, 100);
  btl_gfx::look_at(at, 20.0f, 80.0f);
  for (int i = 0; i < 4; ++i) TsGrpExec(&TsCtrlBGrp2);
  btl_gfx::begin_frame();
  TsGrpExecDraw(&TsCtrlBGrp2);
  expect_picture(shoot(), "btl_shot_sparks", 0x755779a6196137d6ull);
}
}  // namespace
