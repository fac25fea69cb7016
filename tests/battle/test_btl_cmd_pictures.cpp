// The battle command window and the damage numbers drawn through the
// packets and the renderer over the member's gauge, whole frames held to
// exact hashes on the pinned renderer and the disc's fonts and menu pack:
// the window with each command lit, with "フォース" refused, a number
// mid-bounce, three stacked numbers of one action, both tints.
#include <cstring>
#include <functional>
#include "battle/btl_cmd.h"
#include "battle/btl_hud.h"
#include "engine/vq_cmp.h"
#include "engine/vq_font.h"
#include "engine/vq_gs.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "tests/battle/btl_draw2d_fixture.h"
#include "tests/support/btl_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

using namespace gfxtest;

namespace {
class CmdPictures;
struct CmdCase {
  const char* name;
  std::function<void(CmdPictures&)> run;
  u64 hash;
};

class CmdPictures : public Battle2D, public ::testing::WithParamInterface<CmdCase> {
 protected:
  void SetUp() override {
    Battle2D::SetUp();
    if (IsSkipped()) return;
    GameEnv.energy_timer = 100;
    _BTL_CHARA_STATE& st = btl_fixture::member(0);
    st = {};
    st.hp = st.hp_max = 100;
    st.fp = st.fp_max = 50;
    st.energy = ACTION_ENERGY_MAX;
    st.param = &pc;
    pc.chara_tag = &head;
    head.id = 1;
    obj = {};
    obj.pos[0] = obj.pos_tmp[0] = -120.0f;
    obj.pos[1] = obj.pos_tmp[1] = 150.0f;
    obj.pos[3] = obj.pos_tmp[3] = 1.0f;
    st.obj = &obj;
    n_SetGaugeCmd(n_InitGaugeUser(1, &st), GAUGE_CMD_SHOW);
    TargetCurOn();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  void TearDown() override {
    if (btl_cmd::work) TsDoneOne(btl_cmd::work->tp);
    n_Dest_Gauge();
    Battle2D::TearDown();
  }

 public:
  // The window on the saved command csr, settled; `stat` the member's.
  void window(s32 csr, s32 stat = 0) {
    frames(2);  // the gauge placed on screen
    GameEnv.use_btlcmd_no[0] = u8(csr);
    btl_fixture::member(0).stat = stat;
    battle_command(&btl_fixture::member(0), TsCtrlGrp1_Dest);
    frames(20);
  }
  _BATTLE_OBJECT obj{};
  _PC_PARAM_WORK pc{};
  PC_PARAM_SHEET_HEAD_TAG head{};
};

// What each shows: the window (a dark blue panel 106 pixels square, 70
// pixels above the gauge's anchor, over the top of the member's gauge at
// the bottom left) with "フォース", "ボンボン", "アイテム" in white, the lit
// one yellow with the yellow arrow before it; sealed, "フォース" dimmed to
// half and "ボンボン" lit. The aim's brackets stand empty in the centre,
// their line to the gauge. The numbers: "48" in white two frames into its
// jump (28 pixels up) over the centre; "7", "37", "67" of one action
// resting, each 15 pixels right and 25 down of the one before; "255" in
// yellow (a drain) and "934" (1234 capped) in purple (FP), resting.
TEST_P(CmdPictures, Frame) {
  const CmdCase& c = GetParam();
  c.run(*this);
  const GLPicture& p = gl_render_display();
  if (fonts_pinned) expect_picture(p, c.name, c.hash);
}

// A number at the screen's centre after `frames` steps.
void number(CmdPictures& t, s32 value, s32 steps) {
  const f32 at[4] = {0, 0, 0, 1};
  battle_num(at, value, 0, 0);
  t.frames(steps);
}
// Three numbers of one action (indexes 0, 1, 2) resting.
void stacked(CmdPictures& t) {
  const f32 at[4] = {60, -40, 0, 1};
  for (s32 i = 0; i < 3; ++i) battle_num(at, 7 + 30 * i, i, 0);
  t.frames(16);
}
// A drain (0x2) and an FP loss (0x4) side by side, resting.
void tints(CmdPictures& t) {
  const f32 a[4] = {-80, 0, 0, 1}, b[4] = {80, 0, 0, 1};
  battle_num(a, 255, 0, btl_num_opt::DRAIN);
  battle_num(b, 1234, 0, btl_num_opt::FP);
  t.frames(16);
}

INSTANTIATE_TEST_SUITE_P(
    Cmd, CmdPictures,
    ::testing::Values(CmdCase{"btl_cmd_force", [](CmdPictures& t) { t.window(0); }, 0x3bf90a5cf1d09130ull},
                      CmdCase{"btl_cmd_bonbon", [](CmdPictures& t) { t.window(1); }, 0x6f17b3737c3c709aull},
                      CmdCase{"btl_cmd_item", [](CmdPictures& t) { t.window(2); }, 0x1635f9b9ef429a7cull},
                      CmdCase{"btl_cmd_sealed", [](CmdPictures& t) { t.window(1, 0x100); }, 0xdbbf75517de736a7ull},
                      CmdCase{"btl_num_bounce", [](CmdPictures& t) { number(t, 48, 2); }, 0x3c19814102a5775cull},
                      CmdCase{"btl_num_stacked", stacked, 0x98f4a6cc4fa6b8edull},
                      CmdCase{"btl_num_tints", tints, 0xa8b3d203cdda8061ull}),
    [](const ::testing::TestParamInfo<CmdCase>& i) { return std::string(i.param.name); });
}  // namespace
