// The player's turn driven frame by frame with scripted pad bits and
// stick: the charge from empty to full (its steps against the formula over
// the table cosine, the sounds), a release after one frame, the aim and the
// aim button, the trembling, the swing sound's rule, facing the target,
// members who cannot charge, the hand-over, the refusals of the window, and
// the cast of a chosen force or item.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "battle/btl_bonbon.h"
#include "battle/btl_cmd.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "game/p_param.h"
#include "tests/support/btl_fixture.h"

namespace {
class TurnInput : public LoaderTest {
 protected:
  _BONBON_WORK bon{};
  _PS2_MODEL ball{};
  _PC_PARAM_WORK pc[3]{};
  PC_PARAM_SHEET_HEAD_TAG head[3]{};
  _BATTLE_OBJECT* foe = nullptr;
  _TsSys* task = nullptr;
  std::vector<s32> results;  // what each call answered
  s32 slot = 0;              // whose turn the task plays
  static TurnInput* self;

  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();  // the sine table
    fresh();
  }
  // Fresh records and members for the next case: no task, no results.
  virtual void fresh() {
    if (task) TsDoneOne(task);
    task = nullptr;
    results.clear();
    btl_fixture::no_gauges();
    btl_test_reset();
    bon = {};
    ball = {};
    self = this;
    GameFlag = GAME_FLAG_BATTLE;
    GameEnv.energy_timer = 1000;
    GameDebugMenu = 0;
    std::memset(MPadData, 0, sizeof MPadData);
    for (s32 i = 0; i < 3; ++i) {
      GameEnv.party_id[i] = i + 1;
      _BTL_CHARA_STATE& b = bsys.pc_stat[i];
      b = {};
      b.party_id = i;
      b.hp = b.hp_max = 100;
      b.energy = ACTION_ENERGY_MAX;
      b.param = &pc[i];
      pc[i].chara_tag = &head[i];
      head[i].id = u16(i + 1);
      _BATTLE_OBJECT* o = &battle_obj_tbl.pc[i];
      btl_obj_clear(o, 0);
      o->bw = &b;
      b.obj = o;
      o->pos[0] = o->pos_tmp[0] = f32(i * 20 - 20);
      o->pos[2] = o->pos_tmp[2] = -50.0f;
    }
    bsys.pc_stat[0].bonwork = &bon;
    bon.bw = &bsys.pc_stat[0];
    bon.bon_c = 1;
    bon.bon[0] = &ball;
    bon.user_id = 1;
    foe = btl_fixture::enemy(4, 0, 0);
    bsys.active_pc = 0;
    bsys.active_pc_stat = &bsys.pc_stat[0];
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    btl_fixture::no_gauges();
    std::memset(MPadData, 0, sizeof MPadData);
    GameFlag = 0;
    std::memset(&GameEnv.party_id, 0, sizeof GameEnv.party_id);
    btl_test_reset();
    LoaderTest::TearDown();
  }
  static void body(_TsSys*) {
    for (;;) {
      self->results.push_back(bonbon_input(&bsys.pc_stat[self->slot]));
      TsWait(1);
    }
  }
  void start() { bsys.tp = task = _TsCreate(&TsCtrlGrp1, body, 0x4000); }
  // One frame with the stick at (x, y) and the bits given.
  void frame(s32 x = 0, s32 y = 0, u32 trg = 0, u32 cnt = 0) {
    MPadData[0].stick[1][2] = s16(x);
    MPadData[0].stick[1][3] = s16(y);
    MPadData[0].trg = trg;
    MPadData[0].cnt = cnt;
    ++FrameCtrlCount;
    TsGrpExec(&TsCtrlGrp1);
    TsGrpExec(&TsCtrlGrp3);  // the forces the casts start
  }
  // The turn started with the member's gauge and the cursor shown, and
  // the window opened on its first frame; false when it did not open.
  bool open_window() {
    btl_fixture::gauges({{1, &bsys.pc_stat[0]}});
    TargetCurOn();
    start();
    frame();
    frame(0, 0, MPAD_MENU);
    return btl_cmd::work != nullptr;
  }
  // Windows opened so far.
  s32 opened() {
    s32 k = 0;
    for (const std::string& l : trace()) k += l.rfind("battle command open pc 0 ", 0) == 0;
    return k;
  }
  s32 last() const { return results.empty() ? -99 : results.back(); }
  // The charge step the formula gives over the shared table's cosine.
  static s32 formula(s32 pow) {
    const f32 c = f32(pow) / f32(ACTION_ENERGY_MAX);
    return s32(1.248f * (1.0f + 15.0f * SinTbl[(s32(16384.0f * c) >> 3) + 2048]));
  }
};
TurnInput* TurnInput::self;
}  // namespace

// Fully tilted from an empty charge: each frame takes the formula's step
// (19 at first, 1 near the end) out of the energy into the charge, their
// sum staying full; the charge sound starts once, 133 plays once at full,
// and letting go answers 1 with the whole charge.
TEST_F(TurnInput, FullTiltDrainsTheGaugeIntoTheCharge) {
  start();
  s32 frames = 0, first = 0, least = 1000;
  while (bsys.bonbon_pow < ACTION_ENERGY_MAX && frames < 400) {
    const s32 before = bsys.bonbon_pow;
    frame(127, 0);
    ++frames;
    const s32 step = bsys.bonbon_pow - before;
    if (frames == 1) first = step;
    least = std::min(least, step);
    ASSERT_EQ(step, std::min(formula(before), ACTION_ENERGY_MAX - before)) << "frame " << frames;
    ASSERT_EQ(bsys.bonbon_pow + bsys.pc_stat[0].energy, ACTION_ENERGY_MAX);
    ASSERT_TRUE(bon.flag & BON_FLAG_CHARGE);
  }
  EXPECT_EQ(first, 19);
  EXPECT_EQ(least, 1);
  EXPECT_EQ(btl_charge_step(0.0f), 19);
  EXPECT_EQ(btl_charge_step(0.999f), 1);
  for (s32 i = 0; i < 5; ++i) frame(127, 0);  // held at full: nothing more
  EXPECT_EQ(trace_count("se play 118"), 1);
  EXPECT_EQ(trace_count("se play 133"), 1);
  EXPECT_EQ(trace_count("battle charge full pc 0"), 1);
  EXPECT_TRUE(results.empty()) << "the charge is one call";
  frame(0, 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(last(), btl_turn::THROW);
  EXPECT_EQ(bsys.bonbon_pow, ACTION_ENERGY_MAX);
  EXPECT_FALSE(bon.flag & BON_FLAG_CHARGE) << "cleared on the return";
  EXPECT_TRUE(bsys.pc_stat[0].ctrl & btl_ctrl::TURN);
}

// One charging frame, then the stick back within 64 of the centre: a
// throw of the small charge; an idle stick answers 0 frame after frame.
TEST_F(TurnInput, ReleaseAfterOneFrameThrowsAndIdleAnswersNothing) {
  start();
  frame(64, -64);
  EXPECT_EQ(last(), btl_turn::NONE) << "64 on both axes is still the centre";
  frame(0, 100);
  frame(10, 10);
  EXPECT_EQ(last(), btl_turn::THROW);
  EXPECT_EQ(bsys.bonbon_pow, 19);
  EXPECT_EQ(bsys.bonbon_y, 150);
  EXPECT_EQ(bsys.bonbon_type, 1);
  EXPECT_EQ(trace_count("battle turn pc 0"), 1);
  EXPECT_EQ(trace_count("battle turn pc 0 result 1 pow 19"), 1);
}

// The aim is 1.5 x the stick (truncated), bonbon_type follows its sign;
// the aim button before a charge gives the stick to the cursor (no
// charge), during one it keeps the bonbon from following the aim.
TEST_F(TurnInput, AimAndTheAimButton) {
  start();
  frame(127, -101, 0, MPAD_BTL_HOLD);
  EXPECT_EQ(bsys.bonbon_pow, 0);
  EXPECT_EQ(last(), btl_turn::NONE);
  frame(-85, -101);
  EXPECT_EQ(bsys.bonbon_x, -127);
  EXPECT_EQ(bsys.bonbon_y, -151);
  EXPECT_EQ(bsys.bonbon_type, 0);
  // Held now: the aim is still taken, the bonbon goes straight back.
  std::memset(ball.pos, 0, sizeof ball.pos);
  bon.bon_mot_pos[0][0] = bon.bon_mot_pos[0][1] = bon.bon_mot_pos[0][2] = 0.0f;
  frame(100, 90, 0, MPAD_BTL_HOLD);
  EXPECT_EQ(bsys.bonbon_x, 150);
  EXPECT_EQ(bsys.bonbon_type, 1);
  EXPECT_FLOAT_EQ(ball.pos[0], 0.0f);
  EXPECT_FLOAT_EQ(ball.pos[1], 0.0f);
  const f32 c = 19.0f / 1000.0f;
  EXPECT_FLOAT_EQ(ball.pos[2], 0.2f * -(3.0f + 3.0f * c));
  const f32 c2 = f32(bsys.bonbon_pow) / 1000.0f;
  frame(100, 90);  // not held: moved by 0.04 x aim x c
  EXPECT_NEAR(ball.pos[0], 0.2f * 0.04f * 150.0f * c2, 1e-5f);
}

// Above three quarters of the charge the bonbon trembles: its offset from
// the steady path stays within +-a (a = 2 sin(0.78625 x 4 (c - 0.75)))
// scaled by the 0.2 step, and is not 0; below, it follows exactly.
TEST_F(TurnInput, TremblesAboveThreeQuarters) {
  start();
  bool shook = false;
  while (bsys.bonbon_pow < ACTION_ENERGY_MAX) {
    const f32 c = f32(bsys.bonbon_pow) / 1000.0f;
    f32 steady[3];
    const f32 p[3] = {0.04f * 127.0f * c * 1.0f, 0.0f, -(3.0f + 3.0f * c)};
    smooth_vector(steady, ball.pos, p, 0.2f);
    frame(85, 0);  // aim 127
    const f32 a = c > 0.75f ? 2.0f * std::sin(0.78625f * 4.0f * (c - 0.75f)) : 0.0f;
    for (s32 k = 0; k < 3; ++k) {
      const f32 off = std::fabs(ball.pos[k] - steady[k]);
      ASSERT_LE(off, 0.2f * a + 1e-4f) << "c " << c;
      if (off > 1e-4f) shook = true;
    }
  }
  EXPECT_TRUE(shook);
}

// The swing sound: up to c 0.7 no stick move starts it; past it a move of
// at least half the scale (0.01 x the aim's distance) does, a slower one
// does not. No sound archive here: a start gives no handle, so none plays
// and each fast move tries again.
TEST_F(TurnInput, SwingSoundRule) {
  start();
  s32 x = 127;
  while (bsys.bonbon_pow <= 700) frame(x = -x, 0);
  EXPECT_EQ(trace_count("se play 119"), 0) << "no swing up to 0.7";
  frame(x = -x, 0);
  EXPECT_EQ(trace_count("se play 119"), 1);
  frame(x, 0);
  frame(x + 30, 0);  // 45 aim units: speed 0.45
  EXPECT_EQ(trace_count("se play 119"), 1) << "still and slow moves start none";
  frame(x + 30 - 34, 0);  // 51: speed 0.51
  EXPECT_EQ(trace_count("se play 119"), 2);
}

// The swing sound against the control ticks: a fast swing above 0.7 starts
// it (when none plays) and notes its tick; slow frames stop it only once 4
// ticks have passed since the last fast one; at 0.7 or below nothing.
TEST(SwingRule, StartsOnFastSwingsAndStopsFourTicksAfter) {
  struct Case {
    f32 c, s;
    u32 now;
    bool playing;
    s32 step;
    u32 last_after;
  } cases[] = {
      {0.71f, 0.5f, 10, false, 1, 10},  {0.71f, 0.5f, 11, true, 0, 11},   {0.7f, 0.9f, 12, false, 0, 11},
      {0.9f, 0.49f, 14, true, 0, 11},   {0.9f, 0.2f, 15, true, -1, 11},  {0.9f, 0.2f, 15, false, 0, 11},
      {1.0f, 0.0f, 11 + 4, true, -1, 11}, {0.7f, 0.0f, 100, true, 0, 11},
  };
  u32 last = 0;
  for (const Case& k : cases) {
    EXPECT_EQ(btl_swing_rule(k.c, k.s, k.now, &last, k.playing), k.step) << k.c << " " << k.s << " at " << k.now;
    EXPECT_EQ(last, k.last_after) << k.now;
  }
}

// Facing: the member turns toward the target by at most 0x444 a frame
// and leaves smaller differences.
TEST_F(TurnInput, FacesTheTargetInSteps) {
  _BATTLE_OBJECT* me = bsys.pc_stat[0].obj;
  start();
  for (s32 i = 0; i < 40; ++i) frame();  // turned to the enemy, 0x444 a frame
  ASSERT_LE(std::abs(CalcP2PTurn(foe->pos, me->pos, me->rot[1])), 0x444);
  const s32 settled = me->rot[1];
  struct Case {
    s32 rot;
  } cases[] = {{0x4000}, {-0x3000}, {0x300}, {-0x300}};
  for (const Case& c : cases) {
    me->rot[1] = settled + c.rot;
    const s32 before = CalcP2PTurn(foe->pos, me->pos, me->rot[1]);
    frame();
    const s32 after = CalcP2PTurn(foe->pos, me->pos, me->rot[1]);
    if (std::abs(before) > 0x444) EXPECT_NEAR(std::abs(before) - std::abs(after), 0x444, 2) << c.rot;
    else EXPECT_EQ(after, before) << c.rot;
  }
}

// A member without a bonbon in hand (absent) or without a bonbon work
// never charges; the turn stays open.
TEST_F(TurnInput, AbsentOrWithoutWorkCannotCharge) {
  for (s32 k = 0; k < 2; ++k) {
    if (k == 0) bsys.pc_stat[0].stat |= btl_stat::ABSENT;
    else bsys.pc_stat[0].stat = 0, bsys.pc_stat[0].bonwork = nullptr;
    if (!task) start();
    frame(127, 127);
    frame(127, 127);
    EXPECT_EQ(bsys.bonbon_pow, 0) << k;
    EXPECT_EQ(last(), btl_turn::NONE) << k;
    EXPECT_EQ(bsys.pc_stat[0].energy, ACTION_ENERGY_MAX) << k;
  }
  EXPECT_EQ(trace_count("se play 118"), 0);
}

// The hand-over skips members who are not full, knocked out, stopped,
// allied or not in the party, in the order of the direction; with no
// candidate the press does nothing.
TEST_F(TurnInput, HandOverSkipsTheUnfit) {
  struct Case {
    const char* name;
    u32 button;
    void (*unfit)(_BTL_CHARA_STATE&);  // made of member 1
    s32 to;                            // -1 none
  } cases[] = {
      {"next", MPAD_L, nullptr, 1},
      {"previous", MPAD_R, nullptr, 2},
      {"not full", MPAD_L, [](_BTL_CHARA_STATE& b) { b.energy = 999; }, 2},
      {"down", MPAD_L, [](_BTL_CHARA_STATE& b) { b.hp = 0; }, 2},
      {"asleep", MPAD_L, [](_BTL_CHARA_STATE& b) { b.stat |= btl_stat::SLEEP; }, 2},
      {"ally", MPAD_L, [](_BTL_CHARA_STATE& b) { b.ctrl |= btl_ctrl::NPC; }, 2},
      {"not in the party", MPAD_L, [](_BTL_CHARA_STATE&) { GameEnv.party_id[1] = 0; }, 2},
  };
  for (const Case& c : cases) {
    fresh();
    if (c.unfit) c.unfit(bsys.pc_stat[1]);
    start();
    frame();
    frame(0, 0, c.button);
    for (s32 i = 0; i < 3; ++i)
      EXPECT_EQ((bsys.pc_stat[i].ctrl & btl_ctrl::TURN) != 0, i == c.to) << c.name << " slot " << i;
    EXPECT_EQ(last(), btl_turn::NONE) << c.name;
  }
  // Nobody else fit: the turn stays.
  fresh();
  bsys.pc_stat[1].energy = bsys.pc_stat[2].energy = 0;
  start();
  frame();
  const s32 before = trace_count("battle turn hand over 0 -> 1") + trace_count("battle turn hand over 0 -> 2");
  frame(0, 0, MPAD_L);
  frame(0, 0, MPAD_R);
  EXPECT_TRUE(bsys.pc_stat[0].ctrl & btl_ctrl::TURN);
  EXPECT_EQ(trace_count("battle turn hand over 0 -> 1") + trace_count("battle turn hand over 0 -> 2"), before);
}

// The window opens only while the cursor shows, with the party not
// swapped and the developer menu closed; a member who loses the turn or
// is stopped answers 1.
TEST_F(TurnInput, WindowRefusalsAndTheLostTurn) {
  btl_fixture::gauges({{1, &bsys.pc_stat[0]}});
  struct Case {
    const char* name;
    void (*set)();
    bool opens;
  } cases[] = {
      {"cursor off", [] { TargetCurOff(); }, false},
      {"party swapped", [] { GameFlag |= GAME_FLAG_PARTY_SWAP; }, false},
      {"developer menu", [] { GameDebugMenu = 1; }, false},
      {"open", [] {}, true},
  };
  start();
  frame();
  for (const Case& c : cases) {
    TargetCurOn();
    c.set();
    const s32 before = opened();
    frame(0, 0, MPAD_MENU);
    EXPECT_EQ(opened() - before, c.opens ? 1 : 0) << c.name;
    GameFlag &= ~GAME_FLAG_PARTY_SWAP;
    GameDebugMenu = 0;
  }
  EXPECT_TRUE(GameFlag & GAME_FLAG_BONBON_INPUT) << "set while the window is open";
  frame(0, 0, 0x10);  // the window takes input from its second frame
  frame(0, 0, 0x10);
  frame();
  EXPECT_FALSE(GameFlag & GAME_FLAG_BONBON_INPUT);
  EXPECT_EQ(btl_cmd::work, nullptr);
  // Cancelled: the turn goes on; then taken away during a charge, by
  // another holder or by a stopping state.
  EXPECT_EQ(last(), btl_turn::NONE);
  for (s32 k = 0; k < 2; ++k) {
    const size_t n = results.size();
    bsys.pc_stat[0].energy = ACTION_ENERGY_MAX;
    bsys.pc_stat[0].stat = 0;
    frame(127, 0);
    if (k == 0) bsys.pc_stat[0].ctrl &= ~btl_ctrl::TURN;
    else bsys.pc_stat[0].stat |= btl_stat::PARALYSIS;
    frame(127, 0);
    ASSERT_EQ(results.size(), n + 1) << k;
    EXPECT_EQ(last(), btl_turn::THROW) << k;
    EXPECT_FALSE(bsys.pc_stat[0].ctrl & btl_ctrl::TURN) << k;
  }
}

// All enemies gone while the window is open: the window closes with them,
// nothing is cast, the turn answers what it had (0).
TEST_F(TurnInput, EnemiesGoneWhileTheWindowIsOpen) {
  ASSERT_TRUE(open_window());
  const size_t n = results.size();
  foe->bw->hp = 0;
  frame();
  EXPECT_EQ(btl_cmd::work, nullptr);
  ASSERT_EQ(results.size(), n + 1);
  EXPECT_EQ(last(), btl_turn::NONE);
  EXPECT_FALSE(GameFlag & GAME_FLAG_BONBON_INPUT);
  EXPECT_EQ(trace_count("battle action start pc 0 kind 1 id 0") + trace_count("battle action start pc 0 kind 2 id 0"), 0);
}

// A page closed without an action: the equipment's effects and the member's
// parameters are worked out again (the pages can change equipment): part
// 99 worn meanwhile gives the proof bit, and the parameters zeroed while
// the window was open come back from the member's records.
TEST_F(TurnInput, PageClosedWithoutActionRefreshesEquipmentAndParameters) {
  param_test::DiscSheets sheets;
  _PC_PARAM_WORK* p = btl_fixture::party_member(0, 1);
  ASSERT_NE(p, nullptr);
  fresh();
  GameEnv.party_id[0] = 1;
  bsys.pc_stat[0].param = p;
  std::memset(&p->save->equip.bonbon_parts, 0, sizeof p->save->equip.bonbon_parts);
  const _PC_PARAM_BLOCK now = p->now;
  ASSERT_GT(now.power, 0);
  ASSERT_TRUE(open_window());
  p->save->equip.bonbon_parts[0][0] = 99;
  p->now = {};
  EXPECT_FALSE(bsys.pc_stat[0].ctrl & 0x800000);
  frame(0, 0, 0x10);  // the window takes input from its second frame
  frame(0, 0, 0x10);
  frame();
  EXPECT_EQ(btl_cmd::work, nullptr);
  EXPECT_EQ(last(), btl_turn::NONE);
  EXPECT_TRUE(bsys.pc_stat[0].ctrl & 0x800000) << "part 99's proof";
  EXPECT_EQ(p->now.power, now.power);
  EXPECT_EQ(p->now.hp_max, now.hp_max);
  p->save->equip.bonbon_parts[0][0] = 0;
}

namespace {
// Motions of the cast: each its own length.
class Cast : public TurnInput {
 protected:
  void fresh() override {
    TurnInput::fresh();
    cast_result = -1;
    _BATTLE_OBJECT* o = bsys.pc_stat[0].obj;
    o->mol = mot_list_of({{0, 1.0f}, {601, 20}, {612, 20}, {901, 40}, {1001, 40}, {1002, 40}}, 1003, true);
    btl_obj_motion_set(o, btl_pc_mot::IDLE);
    bsys.pc_stat[0].fp = bsys.pc_stat[0].fp_max = 20;
  }
  // A command on target tgt of kind type (1 force, 2 item).
  ruv_ret_work command(s16 type, _BTL_CHARA_STATE* tgt) {
    ruv_ret_work r{};
    r.ret = r.action = 1;
    r.act_type = type;
    r.act_chara = 1;
    r.act_no = 5;
    r.w.bw = &bsys.pc_stat[0];
    r.w.tgt_c = 1;
    r.w.tgt[0] = tgt;
    r.w.gauge = -1.0f;
    r.w.hit_per = 1.0f;
    return r;
  }
  s32 cast_result = -1;
  ruv_ret_work cmd{};
  friend class TurnInput;
  static void cast_body(_TsSys*) {
    auto* me = static_cast<Cast*>(self);
    me->cast_result = btl_turn_cast(&bsys.pc_stat[0], &me->cmd);
    for (;;) TsWait(1);
  }
  // Frames of the cast until it answered (at most max), the count.
  s32 run(s32 max = 100) {
    task = _TsCreate(&TsCtrlGrp1, cast_body, 0x4000);
    for (s32 i = 1; i <= max; ++i) {
      _BATTLE_OBJECT* o = bsys.pc_stat[0].obj;
      frame();
      btl_obj_motion_update(o);
      if (cast_result >= 0) return i;
    }
    return -1;
  }
};
}  // namespace

// A force on the own side plays 1002 at once, unturned; one on the other
// side turns at most 24 frames by 0x38E toward the targets, then 1001; an
// item 901. At frame 20 the action starts (the force runtime applies
// it); the flags are cleared at the end.
TEST_F(Cast, ForceAndItemMotionsTurnsAndStart) {
  struct Case {
    const char* name;
    s16 type;
    bool own;
    s32 motion;
    s32 result;
  } cases[] = {
      {"force own side", 1, true, 1002, btl_turn::FORCE},
      {"force other side", 1, false, 1001, btl_turn::FORCE},
      {"item", 2, false, 901, btl_turn::ITEM},
  };
  for (const Case& c : cases) {
    fresh();
    _BATTLE_OBJECT* o = bsys.pc_stat[0].obj;
    const s32 started0 = trace_count("force start id -1 actor pc 0 targets 1 empty");
    o->rot[1] = 0x4000;  // facing away to the side
    const s32 turn0 = CalcP2PTurn(foe->pos, o->pos, o->rot[1]);
    cmd = command(c.type, c.own ? &bsys.pc_stat[1] : foe->bw);
    std::vector<s32> seen;
    task = _TsCreate(&TsCtrlGrp1, cast_body, 0x4000);
    s32 set_at = -1, f = 0;
    for (; f < 100 && cast_result < 0; ++f) {
      frame();
      btl_obj_motion_update(o);
      if (set_at < 0 && o->motnum == c.motion) set_at = f;
      if (f < 24 && !c.own) seen.push_back(o->rot[1]);
    }
    EXPECT_EQ(cast_result, c.result) << c.name;
    if (c.own) {
      EXPECT_EQ(set_at, 0) << c.name;
      EXPECT_EQ(o->rot[1], 0x4000) << c.name;
    } else {
      const s32 frames = std::min<s32>(24, (std::abs(turn0) + 0x38D) / 0x38E);
      EXPECT_EQ(set_at, frames) << c.name;
      EXPECT_NEAR(std::abs(CalcP2PTurn(foe->pos, o->pos, o->rot[1])), 0, 2) << c.name;
    }
    EXPECT_EQ(trace_count("force start id -1 actor pc 0 targets 1 empty") - started0, 1) << c.name;
    EXPECT_EQ(bon.flag & (BON_FLAG_ITEM | BON_FLAG_USE2 | BON_FLAG_USE3), 0) << c.name;
  }
}

// A cast motion that ends before frame 20, or a member who falls, starts
// nothing: the result still comes, nothing is applied.
TEST_F(Cast, NothingStartsWhenTheMotionEndsEarlyOrTheMemberFalls) {
  _BATTLE_OBJECT* o = bsys.pc_stat[0].obj;
  o->mol = mot_list_of({{0, 1.0f}, {601, 20}, {612, 20}, {1002, 10}}, 1003, true);
  cmd = command(1, &bsys.pc_stat[1]);
  EXPECT_GT(run(), 0);
  EXPECT_EQ(cast_result, btl_turn::FORCE);
  EXPECT_EQ(trace_count("battle action dropped pc 0"), 1);
  fresh();
  cmd = command(2, &bsys.pc_stat[1]);
  task = _TsCreate(&TsCtrlGrp1, cast_body, 0x4000);
  for (s32 i = 0; i < 10; ++i) frame(), btl_obj_motion_update(bsys.pc_stat[0].obj);
  bsys.pc_stat[0].ctrl |= btl_ctrl::DEAD;
  for (s32 i = 0; i < 3 && cast_result < 0; ++i) frame();
  EXPECT_EQ(cast_result, btl_turn::ITEM);
  EXPECT_EQ(trace_count("force start id -1 actor pc 0 targets 1 empty"), 0);
}

// The damage-number record a turn takes is the next of the ring, emptied.
TEST_F(TurnInput, TurnTakesAnEmptiedRecord) {
  bsys.btl_dmg_num_work_c = BTL_TGT_MAX - 1;
  _BTL_DMG_NUM_WORK& r = bsys.btl_dmg_num_work[BTL_TGT_MAX - 1];
  r.dmg_num_c = 30;
  r.dmg_num[3] = 7;
  start();
  frame();
  EXPECT_EQ(bsys.pc_stat[0].num, &r);
  EXPECT_EQ(r.dmg_num_c, 0);
  EXPECT_EQ(r.dmg_num[3], 0);
  EXPECT_EQ(bsys.btl_dmg_num_work_c, 0);
  bsys.btl_dmg_num_work_c = 77;  // out of the ring: starts again at 0
  EXPECT_EQ(btl_dmg_num_take(), &bsys.btl_dmg_num_work[0]);
}

// At full charge with bonbon part 87 worn and force 173 on the disc's
// sheet: force effect 165 on the member, the force's targets (its target
// type on the member) computed and applied, the part offered to its loss
// test (row 87 loses nothing); without the part only the sound and the
// sparkle.
TEST_F(TurnInput, FullChargeWithPart87CastsForce173) {
  param_test::DiscSheets sheets;
  ASSERT_NE(find_FORCE_PARAM_SHEET(173), nullptr);
  _PC_PARAM_WORK* p = btl_fixture::party_member(0, 1);
  ASSERT_NE(p, nullptr);
  for (s32 pass = 0; pass < 2; ++pass) {
    fresh();
    GameEnv.party_id[0] = 1;
    bsys.pc_stat[0].param = p;
    bsys.pc_stat[0].fp = 2;
    bsys.pc_stat[0].fp_max = 30;
    _PC_EQUIP& eq = p->save->equip;
    std::memset(&eq.bonbon_parts, 0, sizeof eq.bonbon_parts);
    std::memset(&eq.btl_item, 0, sizeof eq.btl_item);
    if (pass == 1) {
      eq.bonbon_parts[0][0] = 87;
      eq.btl_item[0][0] = 87, eq.btl_item[0][1] = 0x81;
    }
    const s32 effects = trace_count("force_eff_call pc 0 null 0 id 165 type 1");
    start();
    while (bsys.bonbon_pow < ACTION_ENERGY_MAX) frame(127, 0);
    EXPECT_EQ(trace_count("force_eff_call pc 0 null 0 id 165 type 1") - effects, pass) << pass;
    EXPECT_EQ(bsys.pc_stat[0].fp, pass ? 7 : 2) << "5 FP back with the part";
    EXPECT_EQ(pc_equip_check(p, 87), pass) << "row 87 has no loss rate: worn on";
  }
}
