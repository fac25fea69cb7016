// The battle heads-up display drawn through the packets and the renderer,
// whole frames held to exact hashes on the pinned renderer and the disc's
// fonts and menu pack: the gauges at rest, falling, rising and negative,
// the aimer's faded figures, the cursor on each depth row with its label
// and line, a party target, marks, the clock, and each draw-flag bit off.
#include <cstring>
#include <functional>
#include "battle/btl_hud.h"
#include "engine/vq_cmp.h"
#include "engine/vq_font.h"
#include "engine/vq_gs.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "tests/battle/btl_draw2d_fixture.h"
#include "tests/support/btl_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

using namespace gfxtest;

namespace {
class HudPictures;
struct HudCase {
  const char* name;
  std::function<void(HudPictures&)> run;  // set up and drive the frames
  u64 hash;
};

class HudPictures : public Battle2D, public ::testing::WithParamInterface<HudCase> {
 protected:
  void SetUp() override {
    Battle2D::SetUp();
    if (IsSkipped()) return;
    btl_hud_test_reset();
    // Three members standing along the bottom, their gauges shown.
    const f32 xs[3] = {-200.0f, 0.0f, 200.0f};
    for (s32 i = 0; i < 3; ++i) {
      _BTL_CHARA_STATE& st = btl_fixture::member(i);
      st = {};
      st.hp = st.hp_max = 100;
      st.fp = st.fp_max = 50;
      st.energy = ACTION_ENERGY_MAX;
      pc_obj[i] = {};
      pc_obj[i].pos[0] = pc_obj[i].pos_tmp[0] = xs[i];
      pc_obj[i].pos[1] = pc_obj[i].pos_tmp[1] = 150.0f;
      pc_obj[i].pos[3] = pc_obj[i].pos_tmp[3] = 1.0f;
      st.obj = &pc_obj[i];
      n_SetGaugeCmd(n_InitGaugeUser(i + 1, &st), GAUGE_CMD_SHOW);
    }
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  void TearDown() override {
    EndBattleTimer2();
    n_Dest_Gauge();
    Battle2D::TearDown();
  }

 public:
  // An enemy on depth row z whose aim point shows at screen (sx, sy),
  // named from a sheet row of its own.
  _BATTLE_OBJECT* enemy(s32 x, s32 z, f32 sx, f32 sy, const char* name) {
    _BATTLE_OBJECT* o = btl_fixture::enemy(x, 0, z);
    o->tgt_pos[0] = sx - 320.0f;
    o->tgt_pos[1] = sy - 240.0f;
    o->tgt_pos[3] = 1.0f;
    tags[x] = {};
    std::strncpy(tags[x].name, name, sizeof tags[x].name);
    o->ene_param_work.tag = &tags[x];
    return o;
  }
  static _BTL_CHARA_STATE& member(s32 i) { return btl_fixture::member(i); }
  // The cursor on o aimed by gauge aimer, settled with its label.
  const GLPicture& aimed(_BATTLE_OBJECT* o, s32 aimer) {
    TargetCurOn();
    SetTargetCur(o, aimer);
    return frames(12);
  }
  _BATTLE_OBJECT pc_obj[3]{};
  ENEMY_PARAM_SHEET_TAG tags[BTL_ROW_B]{};
};

TEST_P(HudPictures, Frame) {
  const HudCase& c = GetParam();
  c.run(*this);
  const GLPicture& p = gl_render_display();
  if (fonts_pinned) expect_picture(p, c.name, c.hash);
}

// At rest: HP 60 of 100 on the second, FP 10 of 50 on the third.
void rest(HudPictures& t) {
  t.member(1).hp = 60;
  t.member(2).fp = 10;
  t.frames(40);
}
// HP 100 falling to 30: the front bar at 30, the red trail still long.
void fall(HudPictures& t) {
  t.frames(3);
  t.member(0).hp = 30;
  t.frames(4);
}
// HP 20 rising to 90: the front bar short, the white goal bar at 90.
void rise(HudPictures& t) {
  t.member(0).hp = 20;
  t.frames(60);
  t.member(0).hp = 90;
  t.frames(4);
}
// Energy at minus half: the disc's fill small and in the negative colour, "50".
void negative(HudPictures& t) {
  t.member(1).energy = -ACTION_ENERGY_MAX / 2;
  t.frames(40);
}
// The aimer below full energy: its HP and FP faded out, the disc left.
void faded(HudPictures& t) {
  t.member(0).energy = ACTION_ENERGY_MAX / 2;
  t.aimed(t.enemy(4, 0, 320, 140, "Slime"), 0);
}
// The cursor settled on a target of depth row z (scale 1.5, 1.0, 0.5),
// the label at the corner nearer the aimer, the line to it.
void row(HudPictures& t, s32 z, s32 aimer) { t.aimed(t.enemy(4, z, 320, 160, "Slime"), aimer); }
// A party member as the target (no sheet: no label).
void party(HudPictures& t) {
  TargetCurOn();
  SetTargetCurPC(&t.member(1), 0);
  t.frames(12);
}
// Marks on two other targets, half as bright and 0.8 the size.
void marks(HudPictures& t) {
  _BATTLE_OBJECT* a = t.enemy(2, 0, 200, 150, "Slime");
  SetSubTargetCur(t.enemy(4, 1, 320, 120, "Bat"));
  SetSubTargetCur(t.enemy(6, 2, 440, 100, "Ghost"));
  SetSubTargetCur(a);  // the cursor's own target shows no mark
  t.aimed(a, 0);
}
// Developer switch 3860: the brackets and label without the line.
void no_line(HudPictures& t) {
  flag_bit_set(3860);
  row(t, 0, 0);
  flag_bit_clr(3860);
}
// The clock's dial, pie and texts: time of max seconds.
void clock(HudPictures& t, s32 time, s32 max) {
  StartBattleTimer(time, max);
  t.frames(40);
}
// Gauges, cursor and a half-run clock with one draw-flag bit off.
void flag_off(HudPictures& t, s32 bit) {
  StartBattleTimer(45, 90);
  SetOffBtl2DDrawFlg(bit);
  t.aimed(t.enemy(4, 0, 320, 160, "Slime"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudPictures,
    ::testing::Values(
        HudCase{"hud_gauges_rest", rest, 0xffee5b15b7e4e23ull},
        HudCase{"hud_gauge_fall", fall, 0xdc41e9cc69482b77ull},
        HudCase{"hud_gauge_rise", rise, 0x52531bed3e3b3f8bull},
        HudCase{"hud_gauge_negative", negative, 0x5786b76808583c40ull},
        HudCase{"hud_aimer_faded", faded, 0xb98b27a59076e55bull},
        HudCase{"hud_cursor_near", [](HudPictures& t) { row(t, 0, 0); }, 0x5f703ffd29f75934ull},
        HudCase{"hud_cursor_mid", [](HudPictures& t) { row(t, 1, 2); }, 0xbfd67e34f21ad987ull},
        HudCase{"hud_cursor_far", [](HudPictures& t) { row(t, 2, 1); }, 0xabc36bfb44394d0full},
        HudCase{"hud_party_target", party, 0xb1a757c8a608772eull},
        HudCase{"hud_marks", marks, 0x3ed27b332f51fe4cull},
        HudCase{"hud_no_line", no_line, 0xe3e8aa92ca24aab4ull},
        HudCase{"hud_clock_90", [](HudPictures& t) { clock(t, 90, 90); }, 0xcb53a55125853da8ull},
        HudCase{"hud_clock_quarter", [](HudPictures& t) { clock(t, 30, 120); }, 0x6935118add754581ull},
        HudCase{"hud_cursor_bit_off", [](HudPictures& t) { flag_off(t, BTL2D_CURSOR); }, 0x89c72d75c5a26205ull},
        HudCase{"hud_gauges_bit_off", [](HudPictures& t) { flag_off(t, BTL2D_GAUGES); }, 0x755dd0fabdde3e05ull},
        HudCase{"hud_clock_bit_off", [](HudPictures& t) { flag_off(t, BTL2D_TIMER); }, 0x69553f38ea36ebe9ull}),
    [](const ::testing::TestParamInfo<HudCase>& i) { return std::string(i.param.name); });
}  // namespace
