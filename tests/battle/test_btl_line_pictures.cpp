// The drawn battle visuals as whole pictures, each test shooting the first
// frame it draws: a hit burst (seeded) a few steps in, the screen wipe over
// a saved picture part way, and character 3's two bonbons with their
// trails after a throw, bare and in a coating's glow, looked at from 45 degrees above
// the floor.
#include <cstring>
#include <vector>
#include "battle/btl_bonbon.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fb.h"
#include "engine/vq_rand.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_resource.h"
#include "sdk/gx_texfmt.h"
#include "tests/gfx/model_gfx.h"
#include "tests/support/bonbon_samples.h"
#include "tests/game/test_param_fixture.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/pack_writer.h"

using namespace gfxtest;

namespace {
class BtlLineGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    InitVqTsCommonGrp();
    btl_test_reset();
    constexpr f32 kC = 0.70710678f;
    // The camera 300 above and 300 before the point 40 above the origin.
    const Mtx44 view = {{1, 0, 0, 0}, {0, -kC, kC, 28.2842712f}, {0, -kC, -kC, -452.548340f}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    SetWsMatrix(WorldViewMatrix);
    My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
    camera_init(&cam_);
    cam_.fov = 45.0f;
    CurrentCamera = &cam_;
    MainFuncInitFlag = 1;
    GameFlag = GAME_FLAG_BATTLE_EFFECT;
    game_srand(11);
  }
  void TearDown() override {
    DrawShadowReset();  // the bonbons queue shadows in this memory
    MainFuncInitFlag = 0;
    GameFlag = 0;
    CurrentCamera = nullptr;
    ScreenSaveBuf = nullptr;
    btl_test_reset();
    ModelGfx::TearDown();
  }
  // A fresh frame's lists, the tasks' and the draw list's drawing, the picture.
  const GLPicture& frame(_TsGrp* g) {
    GXFifoObj* fifo = GXGetCPUFifo();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    TsGrpExecDraw(g);
    ExecPrgList(&gSystemGrp[17]);
    return shoot();
  }
  _CAMERA cam_{};
};

// The hit burst of 24 lines, yellow heads and red tails, bouncing on the
// floor 40 below its start.
class BtlBurst : public BtlLineGfx, public ::testing::WithParamInterface<std::pair<int, u64>> {};
TEST_P(BtlBurst, AtItsStep) {
  const _SPARK_PARAM p = gh_test::sample_hit_burst();
  const f32 at[4] = {0, -40, 0, 1};
  ASSERT_NE(spark_effect(at, 0.0f, &p, 0), nullptr);
  for (int i = 0; i < GetParam().first; ++i) TsGrpExec(&TsCtrlBGrp2);
  expect_picture(frame(&TsCtrlBGrp2), ("btl_burst_" + std::to_string(GetParam().first)).c_str(), GetParam().second);
}
// 1: nothing yet, every trail's points still at the start; 6: a small
// star of short yellow-to-red strokes about the start; 12: the strokes
// spread wide and fainter (fading since step 8), some turned at the floor.
INSTANTIATE_TEST_SUITE_P(Steps, BtlBurst,
                         ::testing::Values(std::pair<int, u64>{1, 0x4375e0dd4ed64383ull},
                                           std::pair<int, u64>{6, 0x69bec3e7c00630b5ull},
                                           std::pair<int, u64>{12, 0x0c35adc6ddfced5eull}));

// The wipe of the battle start over a saved picture of diagonal stripes on
// a colour gradient: at step 10 the top left tiles shrink toward their
// centres (the first small, the fourth diagonal's just begun) over the
// whole picture; at 30 the sweep has passed the middle, tiles growing
// smaller toward the top left, the bottom right still whole; at 50 three
// small tiles are left at the bottom right. Each tile shows its own part of
// the picture.
class BtlWipe : public BtlLineGfx, public ::testing::WithParamInterface<std::pair<int, u64>> {};
TEST_P(BtlWipe, AtItsStep) {
  std::vector<u8> rgba(640 * 480 * 4);
  for (u32 y = 0; y < 480; ++y)
    for (u32 x = 0; x < 640; ++x) {
      u8* px = &rgba[4 * (y * 640 + x)];
      const bool band = ((x + y) / 40) % 2;
      px[0] = band ? 230 : 40;
      px[1] = u8(x * 255 / 639);
      px[2] = u8(y * 255 / 479);
      px[3] = 255;
    }
  ScreenSaveBuf = _vq_malloc(640 * 480 * 4);
  ASSERT_TRUE(gxtex::encode(rgba.data(), 640, 480, GX_TF_RGBA8, static_cast<u8*>(ScreenSaveBuf)));
  screen_wipe_start(20, 3);
  for (int i = 0; i < GetParam().first; ++i) TsGrpExec(&TsCtrlGrp2);
  expect_picture(frame(&TsCtrlGrp2), ("btl_wipe_" + std::to_string(GetParam().first)).c_str(), GetParam().second);
}
INSTANTIATE_TEST_SUITE_P(Steps, BtlWipe,
                         ::testing::Values(std::pair<int, u64>{10, 0xb9020491b84f4e6bull},
                                           std::pair<int, u64>{30, 0x7dc5ea3c8dab8d06ull},
                                           std::pair<int, u64>{50, 0xee37679d2a85ae67ull}));

// Character 3's two bonbons in a throw, flown from the left on a rising
// arc, the second trailing the first 8 units behind. The work is made by
// hand here (its models are the test's own), its member's record given.
class BtlBonbonGfx : public BtlLineGfx {
 protected:
  _BONBON_WORK* thrown() {
    const f32 half[3] = {7, 7, 7};
    auto* w = static_cast<_BONBON_WORK*>(_vq_malloc(sizeof(_BONBON_WORK)));
    std::memset(w, 0, sizeof *w);
    MdlDesc figure = mdl_plain("member", {mdl_box(half, 0)}, 0.5f, 0.5f, 0.5f);
    w->user = load(figure);
    for (f32& s : w->user->root_obj[0].scale) s = 1.0f;
    w->bon_c = 2;
    w->bon[0] = load(mdl_plain("p000", {mdl_box(half, 0)}, 0.95f, 0.45f, 0.7f));
    w->bon[1] = load(mdl_plain("p000", {mdl_box(half, 0)}, 0.95f, 0.45f, 0.7f));
    btl_obj_clear(&w->draw, 2);
    w->user_id = 3;
    w->line_scl = 1.0f;
    pc_.save = &GameEnv.pc_param_work[3].save;
    pc_.pc_id = 3;
    st_.param = &pc_;
    w->bw = &st_;
    _D3LINE_ARG arg{};
    arg.len = 20;
    arg.width = 6.0f;
    arg.life = -1;
    const u8 head[4] = {255, 255, 200, 230}, tail[4] = {0, 120, 60, 255};
    std::memcpy(arg.cola, head, 4);
    std::memcpy(arg.colb, tail, 4);
    for (s32 c = 0; c < 2; ++c) {
      w->bon_link[c] = &w->user->root_obj[0];
      for (f32& v : w->bon_col[c]) v = 1.0f;
      w->bon[c]->pos[0] = -120.0f - 8.0f * f32(c);
      w->bon[c]->pos[1] = -30.0f;
      d3line_one_init(&w->d3line[c], w->bon[c]->pos, &arg);
    }
    return w;
  }
  // Twenty frames of the throw, the effect players stepped beside them,
  // then the bonbons and the players drawn.
  const GLPicture& fly(_BONBON_WORK* w) {
    w->flag = BON_FLAG_THROW;
    for (int i = 1; i <= 20; ++i) {
      w->bon[0]->pos[0] = -120.0f + 10.0f * f32(i);
      w->bon[0]->pos[1] = -30.0f - 40.0f * vq_sin(i * 1638);
      w->bon[0]->pos[2] = -2.0f * f32(i);
      bon_ctrl(w, nullptr);
      TsGrpExec(&TsCtrlGrp3);
    }
    GXFifoObj* fifo = GXGetCPUFifo();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    bon_draw(w, nullptr);
    TsGrpExecDraw(&TsCtrlGrp3);
    return shoot();
  }
  void TearDown() override {
    effect_all_free();
    coating_pac = nullptr;
    BtlLineGfx::TearDown();
  }
  _BTL_CHARA_STATE st_{};
  _PC_PARAM_WORK pc_{};
};

// Two small pink boxes at the head of one bright ribbon that fades from
// white to violet toward the left (both trails drawn twice along the same
// path), the ribbon as wide as the member's bonbon size gives.
TEST_F(BtlBonbonGfx, CharacterThreesBonbonsWithTheirTrails) {
  expect_picture(fly(thrown()), "btl_bonbon_trails", 0x97c7a6071ad73fa4ull);
}

// Coating 40 worn: its effect, the disc's entry c001, plays on each bonbon
// through the throw, its shell (element 0, the pink ball of the disc's
// bonbons, here a ball of the test's own a little larger than the test's
// boxes) drawn over the bonbon a third larger, translucent coral. The
// picture: the trail of the bare one, at its head two coral-pink discs
// (the shells, the boxes showing through), the background round them as
// it was.
TEST_F(BtlBonbonGfx, ACoatedBonbonGlows) {
  param_test::QuietStderr quiet;
  const std::vector<u8> sheet = param_pack_build(param_test::disc_tables());
  param_test::GuardedImage img(sheet);
  param_data_prepare(img.data, u32(sheet.size()));
  const std::vector<u8> ball = mdl_build(mdl_plain("ball", {mdl_sphere(8.0f, 8, 12, 0)}, 0.95f, 0.5f, 0.7f));
  void* mdl = _vq_malloc(u32(ball.size()));
  std::memcpy(mdl, ball.data(), ball.size());
  vq_set_file_size(mdl, u32(ball.size()));
  ASSERT_NE(resource_entry(&mdl_res_root, "bonbon/o000/o000_01.mdl", 0, "bonbon/o000/o000_01", sizeof(EFF_MODEL_USER),
                           RES_RESIDENT, model_file_init, model_file_done, 0, mdl, 1),
            nullptr);
  const std::vector<u8> pack = pack_build(coating_pack_entries());
  void* data = _vq_malloc(u32(pack.size()));
  std::memcpy(data, pack.data(), pack.size());
  vq_set_file_size(data, u32(pack.size()));
  coating_pac = pac_file_entry("system/coating.bin", data, RES_OWN_FILE, 0);
  ASSERT_NE(coating_pac, nullptr);
  _BONBON_WORK* w = thrown();
  pc_.save->equip.bonbon_coating[0][0] = 40;
  btl_equip_effect_change(w);
  _EFFECT_PLAY_WORK* coat[2] = {w->eff_link[0][0], w->eff_link[1][0]};
  ASSERT_NE(coat[0], nullptr);
  ASSERT_NE(coat[1], nullptr);
  const GLPicture& shot = fly(w);
  for (s32 c = 0; c < 2; ++c) {
    EXPECT_EQ(w->eff_link[c][0], coat[c]);  // played all along, never ended
    EXPECT_EQ(w->eff_link_back[c][0], 0);
    EXPECT_EQ(coat[c]->effect->res->id, 1);
    EXPECT_FLOAT_EQ(coat[c]->pos[0], w->bon[c]->pos[0]);
    EXPECT_NE(coat[c]->model[0], nullptr);
    EXPECT_FLOAT_EQ(coat[c]->model_arg[0].scl[0], 1.3f);
    EXPECT_LT(coat[c]->model_arg[0].col[3], 1.0f);
  }
  expect_picture(shot, "btl_bonbon_coated", 0xa9ef5a3fbeb22af7ull);
  pc_.save->equip.bonbon_coating[0][0] = 0;
}
}  // namespace
