// The battle heads-up display driven frame by frame: the gauges' values,
// shake and latches, the cursor's glide, fade and marks, and the clock.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "battle/btl_hud.h"
#include "engine/s_system.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "tests/engine/pkt_fixture.h"
#include "tests/support/btl_fixture.h"
#include "ui/n_easy.h"

namespace {
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    InitVqTsCommonGrp();
    InitMatrixSystem();
    easy_test_reset();
    btl_fixture::reset();
    Btl2DDrawFlg = -1;
  }
  void TearDown() override { GXHostResetForTest(); }
  // One frame: the gauge and clock tasks, the objects, the draw steps.
  static void frame(s32 n = 1) {
    for (s32 i = 0; i < n; ++i) {
      TsGrpExec(&TsCtrlGrp0);
      TsGrpExec(&TsCtrlGrp1);
      ExecPrgList(&gSystemGrp[1]);
      TsGrpExecDraw(&TsCtrlGrp0);
      TsGrpExecDraw(&TsCtrlGrp1);
    }
  }
  static _GAUGE_CTRL& gauge(s32 i) { return btl_hud::work->ctrl[i]; }
  static _TARGET_CUR& cur() { return btl_hud::work->target; }
  // A member with a shown gauge (no battle object: anchored at its shake).
  static _BTL_CHARA_STATE& shown(s32 chara, s32 hp, s32 energy) {
    _BTL_CHARA_STATE& st = btl_fixture::member(chara - 1);
    st = {};
    st.hp = hp, st.hp_max = 100, st.fp = st.fp_max = 50, st.energy = energy;
    n_SetGaugeCmd(n_InitGaugeUser(chara, &st), GAUGE_CMD_SHOW);
    return st;
  }
};
}  // namespace

TEST_F(Hud, AFreshWorkHidesEveryGaugeAtFullValues) {
  n_Init_Gauge();
  ASSERT_NE(btl_hud::work, nullptr);
  for (s32 i = 0; i < GAUGE_NUM; ++i) {
    const _GAUGE_CTRL& c = gauge(i);
    EXPECT_EQ(c.flg, GAUGE_HIDDEN);
    EXPECT_EQ(c.mode, -1);
    EXPECT_EQ(c.max[0], ACTION_ENERGY_MAX);
    EXPECT_EQ(c.max[1], 1);
    EXPECT_EQ(c.now[0], f32(ACTION_ENERGY_MAX));
    EXPECT_EQ(c.eng, 100);
    EXPECT_EQ(c.lv, 1);
    EXPECT_EQ(c.state, nullptr);
    EXPECT_EQ(btl_hud::work->alpha_scale[i], 0.0f);
  }
  EXPECT_EQ(cur().a_scl, 1.0f);
  EXPECT_EQ(cur().scl[1], 1.0f);
  EXPECT_EQ(Btl2DDrawFlg, -1);
  frame(3);
  for (s32 i = 0; i < GAUGE_NUM; ++i) EXPECT_EQ(btl_hud::work->alpha_scale[i], 0.0f) << "never shown";
}

TEST_F(Hud, UsersTakeColoursByCharacterAndAFourthIsRefused) {
  _BTL_CHARA_STATE a{}, b{}, c{}, d{};
  EXPECT_EQ(n_InitGaugeUser(7, &a), 0);
  EXPECT_EQ(n_InitGaugeUser(5, &b), 1);
  EXPECT_EQ(n_InitGaugeUser(3, &c), 2);
  EXPECT_EQ(n_InitGaugeUser(2, &d), -1);
  EXPECT_EQ(gauge(0).mode, 0);
  EXPECT_EQ(gauge(1).mode, 3);
  EXPECT_EQ(gauge(2).mode, 2);
  EXPECT_EQ(get_pc_gauge_btl(1), &a);
  EXPECT_EQ(get_pc_gauge_btl(2), nullptr);
  EXPECT_EQ(get_pc_gauge_btl(3), &c);
  EXPECT_EQ(get_pc_gauge_btl(4), &b);
  EXPECT_EQ(get_pc_gauge_btl(0), nullptr);
  // The refused user's -1, and any index past the three, change nothing.
  for (s32 g : {-1, 3, 99}) {
    n_SetGaugeCmd(g, GAUGE_CMD_SHAKE);
    n_GaugeKiraEffect(g);
  }
  for (s32 i = 0; i < GAUGE_NUM; ++i) EXPECT_EQ(gauge(i).cmd, 0);
  n_Dest_Gauge();
  EXPECT_EQ(get_pc_gauge_btl(1), nullptr);
  EXPECT_EQ(n_InitGaugeUser(1, &a), 0) << "a new work after the old one went";
}

// Hidden, a gauge takes no new values but still eases to the last taken;
// shown again it snaps.
TEST_F(Hud, HiddenEasesToTheLastValuesShownSnaps) {
  _BTL_CHARA_STATE& st = shown(1, 100, 0);
  frame(2);
  EXPECT_EQ(gauge(0).now[1], 100.0f);
  st.hp = 50;
  frame();
  EXPECT_EQ(gauge(0).destination[1], 50.0f);
  EXPECT_FLOAT_EQ(gauge(0).now[1], 95.0f) << "a tenth of the way";
  n_SetGaugeCmd(0, GAUGE_CMD_HIDE);
  st.hp = 10;
  frame();
  EXPECT_EQ(gauge(0).destination[1], 50.0f) << "hidden: no new value";
  EXPECT_LT(gauge(0).now[1], 95.0f);
  frame(200);
  EXPECT_EQ(gauge(0).now[1], 50.0f);
  n_SetGaugeCmd(0, GAUGE_CMD_SHOW);
  frame();
  EXPECT_FLOAT_EQ(gauge(0).now[1], 46.0f) << "snapped to the held 50, then a tenth toward the new 10";
}

// A fall of HP shakes the gauge from the next frame: 16 pixels halving and
// alternating; only an object-less gauge is anchored at the shake.
TEST_F(Hud, AFallShakesOnlyAnObjectLessGauge) {
  _BTL_CHARA_STATE& st = shown(1, 100, 0);
  _BTL_CHARA_STATE& st2 = shown(2, 100, 0);
  _BATTLE_OBJECT* o = btl_fixture::enemy(0, 0, 0);
  st2.obj = o;
  frame(2);
  st.hp = st2.hp = 90;
  frame();
  EXPECT_EQ(gauge(0).vib[0], 0.0f);
  EXPECT_NE(gauge(0).cmd & GAUGE_CMD_SHAKE, 0);
  f32 first[2] = {};
  for (s32 k = 0; k < 4; ++k) {
    frame();
    const _GAUGE_CTRL& c = gauge(0);
    if (k == 0) {
      first[0] = c.vib[0], first[1] = c.vib[1];
      EXPECT_NEAR(std::hypot(c.vib[0], c.vib[1]), 8.0f, 1e-3f) << "16, halved once by the frame's end";
    }
    const f32 k_scale = std::pow(-0.5f, f32(k));
    EXPECT_NEAR(c.vib[0], first[0] * k_scale, 1e-4f) << k;
    EXPECT_NEAR(c.vib[1], first[1] * k_scale, 1e-4f) << k;
    EXPECT_EQ(btl_hud::work->pos[0][0], c.vib[0]) << "anchored at the shake";
    EXPECT_EQ(btl_hud::work->pos[0][1], c.vib[1] - 8.0f);
    EXPECT_EQ(btl_hud::work->pos[1][0], gauge(1).pos[0]) << "the object's gauge stays at its projection";
  }
}

// A peak of the energy target is reached before the display follows it
// back; the latch goes on arrival.
TEST_F(Hud, AnEnergyPeakIsReachedBeforeTheFallIsFollowed) {
  _BTL_CHARA_STATE& st = shown(1, 100, 0);
  frame(40);
  ASSERT_EQ(gauge(0).now[0], 0.0f);
  st.energy = 400;
  frame();
  st.energy = 600;
  frame();
  st.energy = 100;
  frame();
  EXPECT_NE(gauge(0).flg & GAUGE_PEAK, 0);
  EXPECT_EQ(gauge(0).hi, 600);
  f32 top = 0.0f;
  s32 frames = 0;
  while ((gauge(0).flg & GAUGE_PEAK) && frames++ < 100) {
    frame();
    top = std::max(top, gauge(0).now[0]);
  }
  EXPECT_EQ(top, 600.0f) << "the peak was shown";
  EXPECT_EQ(gauge(0).now[0], 600.0f) << "released on arrival";
  frame(40);
  EXPECT_EQ(gauge(0).now[0], 100.0f);
}

// The percentage: never below 1 for a non-zero energy unless heading to 0
// under 2 %, at most 100; negative energy shows its size.
TEST_F(Hud, EnergyPercentage) {
  struct Case {
    s32 energy;
    s32 want;
  };
  const s32 m = ACTION_ENERGY_MAX;
  for (const Case& c : {Case{0, 0}, Case{m / 200, 1}, Case{m, 100}, Case{m * 999 / 1000, 99}, Case{-m / 2, 50},
                        Case{m / 50 - 1, 1}}) {
    btl_fixture::no_gauges();
    shown(1, 100, c.energy);
    frame(40);
    EXPECT_EQ(gauge(0).eng, c.want) << c.energy;
  }
  // Falling to 0, it shows at least 1 until below 2 %.
  btl_fixture::no_gauges();
  _BTL_CHARA_STATE& st = shown(1, 100, m / 10);
  frame(40);
  st.energy = 0;
  for (s32 k = 0; k < 40; ++k) {
    frame();
    const f32 r = gauge(0).now[0] / f32(m);
    if (r >= 0.02f) {
      EXPECT_GE(gauge(0).eng, 1) << r;
    }
  }
  EXPECT_EQ(gauge(0).eng, 0);
}

TEST_F(Hud, FiguresStayWithinTheirTexts) {
  char s[16];
  gauge_figure(s, "%3d", 12345678);
  EXPECT_STREQ(s, "９９９９９９９");
  gauge_figure(s, "%3d", -5);
  EXPECT_STREQ(s, "  ０");
  // A member of 0 maximum HP: an empty HP text and bars of no width.
  _BTL_CHARA_STATE& st = shown(1, 0, 0);
  st.hp_max = 0;
  frame(3);
  EXPECT_STREQ(btl_hud::work->str[0][0], "");
  EXPECT_EQ(btl_hud::work->spr_ctrl[0][4]->spr.size[0], 0.0f);
  EXPECT_STREQ(btl_hud::work->str[0][1], " ５０");
}

TEST_F(Hud, GaugeTargetPosOnlyWhileTheCursorIsOn) {
  n_Init_Gauge();
  gauge(1).pos[0] = 12.0f;
  cur().mode = 1;
  f32 out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(get_gauge_target_pos(out), 0);
  EXPECT_EQ(out[0], -1.0f);
  TargetCurOn();
  EXPECT_EQ(get_gauge_target_pos(out), 1);
  EXPECT_EQ(out[0], 12.0f);
}

// The cursor jumps to the old destination on a new target and glides 0.6
// of the way a frame; the scale follows the depth row; settled below 1.0.
TEST_F(Hud, TheCursorGlidesAndSettlesPerTarget) {
  n_Init_Gauge();
  _BATTLE_OBJECT* near = btl_fixture::enemy(0, 0, 0);
  _BATTLE_OBJECT* far = btl_fixture::enemy(1, 0, 2);
  near->tgt_pos[0] = 100.0f;
  far->tgt_pos[0] = -50.0f;
  TargetCurOn();
  SetTargetCur(near, 0);
  DrawTargetCur(btl_hud::work);
  EXPECT_EQ(cur().scl[1], 1.5f);
  EXPECT_EQ(cur().destination[0], 100.0f);
  DrawTargetCur(btl_hud::work);
  EXPECT_FLOAT_EQ(cur().pos[0], 60.0f);
  EXPECT_FLOAT_EQ(cur().scl[0], 1.3f);
  s32 frames = 0;
  while (!(cur().flg & TCUR_SETTLED) && frames++ < 50) DrawTargetCur(btl_hud::work);
  EXPECT_LT(std::fabs(100.0f - cur().pos[0]) * 1.5f, 1.0f) << "the last step was below 1";
  SetTargetCur(far, -1);
  DrawTargetCur(btl_hud::work);
  EXPECT_EQ(cur().flg & TCUR_SETTLED, 0);
  EXPECT_EQ(cur().pos[0], 100.0f) << "from the old destination";
  EXPECT_EQ(cur().scl[1], 0.5f);
  EXPECT_EQ(cur().mode, 0) << "mode -1 keeps the aimer";
  // The target falls: the cursor turns off and fades for seven frames.
  far->_bw.ctrl |= btl_ctrl::DEAD;
  DrawTargetCur(btl_hud::work);
  EXPECT_EQ(IsTargetCurOn(), 0);
  EXPECT_EQ(GetTargetCur(), nullptr);
  s32 fade = 0;
  while ((cur().flg & TCUR_FADING) && fade < 20) frame(), ++fade;
  EXPECT_EQ(fade, 7);
  EXPECT_EQ(cur().a_scl, 1.0f);
}

TEST_F(Hud, OnAndOffAreIdempotentAndRestartTheFade) {
  n_Init_Gauge();
  TargetCurOn();
  TargetCurOff();
  frame(2);
  EXPECT_FLOAT_EQ(cur().a_scl, 0.25f);
  TargetCurOff();
  EXPECT_FLOAT_EQ(cur().a_scl, 0.25f) << "a second off does nothing";
  TargetCurOn();
  EXPECT_EQ(cur().flg & (TCUR_ON | TCUR_FADING), TCUR_ON);
  EXPECT_EQ(cur().a_scl, 1.0f);
}

// Marks: repeats and a 38th are dropped; GetTargetAll lists the cursor's
// state first, then the marks in slot order; null arguments add nothing.
TEST_F(Hud, MarksAndTheTargetList) {
  EXPECT_EQ(GetTargetAll(nullptr), -1);
  n_Init_Gauge();
  static _BTL_CHARA_STATE st[40];
  SetTargetCurPC(&st[39], 1);
  SetSubTargetCurPC(&st[0]);
  SetSubTargetCurPC(&st[0]);
  SetSubTargetCurPC(nullptr);
  SetSubTargetCur(nullptr);
  for (s32 k = 1; k < 39; ++k) SetSubTargetCurPC(&st[k]);
  _BTL_CHARA_STATE* all[TARGET_SUB_NUM + 1] = {};
  ASSERT_EQ(GetTargetAll(all), 38);
  EXPECT_EQ(all[0], &st[39]);
  for (s32 k = 0; k < TARGET_SUB_NUM; ++k) EXPECT_EQ(all[k + 1], &st[k]) << k;
  SetTargetCurPC(nullptr, -1);
  SetTargetCur(nullptr, -1);
  EXPECT_EQ(GetTargetCurBtl(), nullptr);
  EXPECT_EQ(GetTargetCur(), nullptr);
  EXPECT_EQ(cur().mode, 1);
  SubTargetCurOffAll();
  EXPECT_EQ(GetTargetAll(all), 0);
}

// The name label ends at the right corner's inset or starts at the left
// one's, whichever is nearer the aimer, and stays on the screen.
TEST_F(Hud, LabelPlacement) {
  struct Case {
    s32 x, gx, bytes;
    f32 scl;
    s32 want;
  };
  for (const Case& c : {Case{320, 600, 10, 1.0f, 320 + 24 - 2 - 80}, Case{320, 0, 10, 1.0f, 320 - 24 + 2},
                        Case{10, 600, 32, 1.0f, 0}, Case{630, 0, 32, 1.0f, 640 - 256},
                        Case{320, 600, 4, 1.5f, 320 + 36 - 2 - 32}}) {
    EXPECT_EQ(lockon_label_x(c.x, c.scl, c.gx, c.bytes), c.want) << c.x << " " << c.gx;
  }
}

TEST_F(Hud, DrawFlagBits) {
  SetBtl2DDrawFlg(0);
  SetOnBtl2DDrawFlg(BTL2D_CURSOR | BTL2D_TIMER);
  SetOffBtl2DDrawFlg(BTL2D_CURSOR);
  EXPECT_EQ(CheckBtl2DDrawFlg(-1), BTL2D_TIMER);
  // Gauges keep their values but go transparent without bit 0x2.
  SetBtl2DDrawFlg(-1);
  _BTL_CHARA_STATE& st = shown(1, 100, ACTION_ENERGY_MAX);
  frame(2);
  EXPECT_EQ(btl_hud::work->alpha_scale[0], 1.0f);
  SetOffBtl2DDrawFlg(BTL2D_GAUGES);
  st.hp = 40;
  frame();
  EXPECT_EQ(btl_hud::work->alpha_scale[0], 0.0f);
  EXPECT_EQ(gauge(0).destination[1], 40.0f);
}

// The work and every object go with the task (the sanitizer build sees a
// leak or a late use).
TEST_F(Hud, DestFreesEverything) {
  auto listed = [] {
    s32 n = 0;
    for (_SPRITE_DRAW_WORK* w = root.next; w != &root; w = w->next) ++n;
    return n;
  };
  shown(1, 100, 0);
  frame(2);
  EXPECT_EQ(listed(), GAUGE_NUM * (GAUGE_SPR_NUM + GAUGE_FNT_NUM + GAUGE_MARK_NUM));
  n_Dest_Gauge();
  EXPECT_EQ(btl_hud::work, nullptr);
  n_Dest_Gauge();
  n_CalcPosGauge();
  TargetCurOn();
  EXPECT_EQ(IsTargetCurOn(), 0);
  frame(2);
  EXPECT_EQ(listed(), 0);
}

// ---- the clock

TEST_F(Hud, AScriptTimerCountsUnpausedFramesAndOutlivesASceneChange) {
  StartBattleTimer2(90, 90, TIMER_SCRIPT);
  StartBattleTimer2(5, 5, 0);
  EXPECT_EQ(GetBattleTimer(), 90) << "a second start is ignored";
  frame(29);
  EXPECT_EQ(GetBattleTimer(), 90);
  frame();
  EXPECT_EQ(GetBattleTimer(), 89);
  EXPECT_EQ(PauseBattleTimer(), 89);
  frame(60);
  EXPECT_EQ(DePauseBattleTimer(), 89);
  EndBattleTimer();
  EXPECT_EQ(GetBattleTimer(), 89) << "a battle's end spares it";
  MapJumpDoneExe();
  frame(30);
  EXPECT_EQ(GetBattleTimer(), 88);
  EndBattleTimer2();
  EXPECT_EQ(GetBattleTimer(), -1);
  EXPECT_EQ(PauseBattleTimer(), -1);
  EXPECT_EQ(DePauseBattleTimer(), -1);
  frame();
}

TEST_F(Hud, ABattleTimerIsFedAndEndsWithTheScene) {
  StartBattleTimer(10, 10);
  frame(60);
  EXPECT_EQ(GetBattleTimer(), 10) << "it does not count by itself";
  SetBattleTimer(4, -1);
  EXPECT_EQ(timer_work->time, 4);
  EXPECT_EQ(timer_work->max, 10);
  MapJumpDoneExe();
  frame();
  EXPECT_EQ(GetBattleTimer(), -1);
  StartBattleTimer(10, 10);
  EndBattleTimer();
  EXPECT_EQ(GetBattleTimer(), -1);
  frame();
}

TEST_F(Hud, ClockTexts) {
  char m[8], s[8];
  timer_texts(m, s, 90);
  EXPECT_STREQ(m, "１");
  EXPECT_STREQ(s, "３０");
  timer_texts(m, s, 65535);  // 1092 minutes: held to three digits
  EXPECT_STREQ(m, "９９９");
  EXPECT_STREQ(s, "１５");
  timer_texts(m, s, -3);
  EXPECT_STREQ(m, "０");
  EXPECT_STREQ(s, "００");
}

// 64 steps a turn from straight up; the last ends exactly at the time left.
TEST_F(Hud, PieSteps) {
  struct Case {
    f32 percent;
    s32 steps, last;
  };
  for (const Case& c : {Case{100.0f, 64, -32768}, Case{25.0f, 16, 16384}, Case{30.0f, 19, 13107},
                        Case{0.5f, 0, 32440}, Case{250.0f, 64, -32768}}) {
    const s32 n = timer_steps(c.percent);
    EXPECT_EQ(n, c.steps) << c.percent;
    EXPECT_EQ(timer_angle(n, n, c.percent), c.last) << c.percent;
    if (n > 1) {
      EXPECT_EQ(timer_angle(0, n, c.percent), 32768 - 1024);
    }
  }
  DrawTimer(600, 56, 0xFF9800B4, 0.0f);  // nothing, and no division
  StartBattleTimer2(0, 0, TIMER_SCRIPT);
  frame(2);  // a maximum of 0 draws no pie
  EndBattleTimer2();
}

// The cursor and the gauges project their anchors with the world-to-clip
// matrix; the current matrix they found is the base of the model draws that
// follow them, so it must come back unchanged (with the cursor on, every
// object of the battle was drawn under the projection twice).
TEST_F(Hud, DrawingLeavesTheCurrentMatrixAsItFoundIt) {
  n_Init_Gauge();
  _BATTLE_OBJECT* e = btl_fixture::enemy(0, 0, 0);
  e->tgt_pos[0] = 100.0f;
  _BTL_CHARA_STATE& st = shown(1, 50, 10);
  st.obj = btl_fixture::enemy(1, 0, 1);
  TargetCurOn();
  SetTargetCur(e, 0);
  GameFlag |= 0x40;  // the cursor is drawn
  Mtx44 base, after;
  UnitCurMatrix();
  GetCurMatrix(base);
  for (s32 i = 0; i < 3; ++i) {
    frame();
    GetCurMatrix(after);
    EXPECT_EQ(std::memcmp(base, after, sizeof base), 0) << "frame " << i;
  }
  GameFlag &= ~0x40;
}
