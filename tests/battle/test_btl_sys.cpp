// The battle task and the turn rules: whose turn, the victory count, action
// costs, the clock, the enemy side's energy and regeneration, the camera's
// presets, motion effects and the surprise phase.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "battle/btl_if.h"
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param_rows.h"
#include "tests/game/test_loader_fixture.h"
#include "ui/ruv_main.h"

namespace {
class BattleSys : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    btl_test_reset();
    for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
    GameEnv.energy_timer = 3600;
  }
  // An enemy in play on slot x of tier y, row F.
  static _BATTLE_OBJECT* enemy(s32 x, s32 speed, s32 hp = 10, s32 y = 0) {
    _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[y].F[x];
    std::memset(o, 0, sizeof *o);
    o->bw = &o->_bw;
    o->_bw.stat = btl_stat::ENEMY;
    o->_bw.hp = o->_bw.hp_max = hp;
    o->_bw.energy_add = speed;
    o->_bw.param = &o->ene_param_work;
    o->x = x;
    o->y = y;
    o->stat = 1;
    btl_obj_ring_init(o);
    btl_obj_ring_add(o);
    return o;
  }
  static void start_task_sys() {
    bsys.init = 1;
    bsys.tgt_y = -1;
    bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, 0x4000);
  }
};

void set_pc(s32 slot, s32 hp, s32 energy, s32 frame, s32 stat = 0, s32 ctrl = 0) {
  _BTL_CHARA_STATE& b = bsys.pc_stat[slot];
  b.hp = hp, b.energy = energy, b.active_frame = frame, b.stat = stat, b.ctrl = ctrl;
}
}  // namespace

TEST_F(BattleSys, WhoseTurnItIs) {
  struct Case {
    const char* what;
    s32 e0, f0, st0, e1, f1, st1, ctrl2, timer;
    s32 want;
  };
  const Case cases[] = {
      {"both full on the same frame: the lower slot", 1000, 5, 0, 1000, 5, 0, 0, 100, 1},
      {"the first to fill", 1000, 9, 0, 1000, 4, 0, 0, 100, 2},
      {"asleep is skipped", 1000, 1, btl_stat::SLEEP, 1000, 4, 0, 0, 100, 2},
      {"awake again it keeps its early frame", 1000, 1, 0, 1000, 4, 0, 0, 100, 1},
      {"not full", 999, 1, 0, 500, 1, 0, 0, 100, 0},
      {"the time is up", 1000, 1, 0, 1000, 1, 0, 0, 0, 0},
      {"a member holding the turn goes first", 1000, 1, 0, 1000, 1, 0, btl_ctrl::TURN, 100, 3},
      {"an ally acts by itself", 0, 1, 0, 0, 1, 0, btl_ctrl::NPC, 100, 0},
  };
  for (const Case& c : cases) {
    GameEnv.energy_timer = c.timer;
    set_pc(0, 10, c.e0, c.f0, c.st0);
    set_pc(1, 10, c.e1, c.f1, c.st1);
    set_pc(2, 10, c.ctrl2 == btl_ctrl::NPC ? 1000 : 0, 0, 0, c.ctrl2);
    EXPECT_EQ(battle_check_energy_full(0), c.want) << c.what;
  }
}

TEST_F(BattleSys, EnergyCostsAndTheirLimits) {
  ITEM_PARAM_SHEET_TAG item{};
  item.energy = 30;
  FORCE_PARAM_SHEET_TAG force{};
  force.energy = 45;
  _BTL_CHARA_STATE b{};
  b.energy = 1000;
  battle_energy_use(&b, nullptr, &item, &force, 0);
  EXPECT_EQ(b.energy, 700);  // an item costs ten times its energy
  battle_energy_use(&b, nullptr, nullptr, &force, 0);
  EXPECT_EQ(b.energy, 250);
  const _BTL_CMD as_item{101, &item}, as_force{102, &force}, other{7, &force};
  battle_energy_use(&b, &as_item, nullptr, &force, 0);
  EXPECT_EQ(b.energy, -50);
  battle_energy_use(&b, &as_force, &item, nullptr, 0);
  EXPECT_EQ(b.energy, -500);
  battle_energy_use(&b, &other, nullptr, nullptr, 0);
  EXPECT_EQ(b.energy, -950);
  battle_energy_use(&b, nullptr, nullptr, nullptr, 0);  // nothing named: the whole gauge
  EXPECT_EQ(b.energy, -1000);
}

TEST_F(BattleSys, EnemiesStillToDefeat) {
  EXPECT_EQ(battle_check_enemy_alive(0), 0);
  battle_obj_tbl.aura._bw.hp = 5;  // never counts
  EXPECT_EQ(battle_check_enemy_alive(0), 0);
  battle_obj_tbl.S[1]._bw.hp = 5;
  EXPECT_EQ(battle_check_enemy_alive(0), 1);
  battle_obj_tbl.tbl[1].C[2]._bw.hp = 3;
  battle_obj_tbl.tbl[1].C[3]._bw.hp = 3;
  battle_obj_tbl.tbl[2].B[0]._bw.hp = 3;
  EXPECT_EQ(battle_check_enemy_alive(0), 2);  // counting stops at the first row with one
  battle_obj_tbl.tbl[1].C[2]._bw.stat = btl_stat::GIMMICK;
  battle_obj_tbl.tbl[1].C[3]._bw.stat = btl_stat::GIMMICK;
  EXPECT_EQ(battle_check_enemy_alive(0), 1);  // gimmicks do not count: row B of tier 2
}

TEST_F(BattleSys, TheClockRunsFromFrame31AndStopsUnderTheTraceCamera) {
  GameFlag |= GAME_FLAG_BATTLE;
  start_task_sys();
  for (int i = 0; i < 30; ++i) TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(GameEnv.energy_timer, 3600);
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(GameEnv.energy_timer, 3599);
  trace_cam.flag |= 0x4;
  for (int i = 0; i < 10; ++i) TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(GameEnv.energy_timer, 3599);
  trace_cam.flag &= ~0x4;
  // At 0 nobody keeps the turn.
  GameEnv.energy_timer = 1;
  bsys.pc_stat[1].ctrl = btl_ctrl::TURN;
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(GameEnv.energy_timer, 0);
  EXPECT_EQ(bsys.pc_stat[1].ctrl, 0);
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(GameEnv.energy_timer, 0);
  TsDoneOne(bsys.tp);
  GameFlag = 0;
}

TEST_F(BattleSys, EnemyEnergyAndRegenerationEvery151Frames) {
  ENEMY_PARAM_SHEET_TAG row{};
  row.recovery_2 = 4;
  row.recovery_3 = 4;
  _BATTLE_OBJECT* a = enemy(0, 7, 100);
  a->ene_param_work.tag = &row;
  a->ene_param_work.now.recovery = 2;
  a->_bw.hp = 50;
  _BATTLE_OBJECT* slow = enemy(1, 0);
  _BATTLE_OBJECT* asleep = enemy(2, 50);
  asleep->_bw.stat |= btl_stat::SLEEP;
  start_task_sys();
  FrameCtrlCount = 1000;
  for (int i = 0; i < 150; ++i) TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(a->_bw.energy, 1000);
  EXPECT_EQ(a->_bw.active_frame, 1000);  // the frame it became full
  EXPECT_EQ(a->_bw.hp, 50);
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(a->_bw.hp, 52);  // now.recovery + rand % (3 - 2 + 1 of the row) on the 151st frame
  EXPECT_EQ(a->_bw.recovery_time, 0);
  EXPECT_EQ(slow->_bw.energy, 0);
  EXPECT_EQ(asleep->_bw.energy, 0);
  TsDoneOne(bsys.tp);
}

TEST_F(BattleSys, TheCameraSettlesOnThePresetOfTheTarget) {
  struct Case {
    s32 y, cam_type;
    s32 preset;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{2, 0, 1}, Case{1, 1, 2}}) {
    btl_test_reset();
    _BATTLE_OBJECT* t = enemy(6, 0, 10, c.y);
    t->pos_tmp[0] = 25.42f;
    t->ene_param_work.now.cam_type = c.cam_type;
    bsys.tgt_x = 6, bsys.tgt_y = c.y, bsys.tgt_z = 0;
    bsys.cam.view[0] = 0, bsys.cam.view[1] = -46, bsys.cam.view[2] = -138;
    bsys.cam.fov = 19.5f;
    bsys.init = 1;
    bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, 0x4000);
    for (int i = 0; i < 400; ++i) TsGrpExec(&TsCtrlGrp1);
    const _BATTLE_CAMERA_BASE& p = battle_camera_base[c.preset];
    EXPECT_NEAR(battle_cam.cam.view[0], p.pos[0] + 0.14516f * 25.42f, 0.2f) << c.preset;
    EXPECT_NEAR(battle_cam.cam.view[1], p.pos[1], 0.2f) << c.preset;
    EXPECT_NEAR(battle_cam.cam.view[2], p.pos[2], 0.2f) << c.preset;
    EXPECT_NEAR(battle_cam.cam.fov, p.rot[3], 0.05f) << c.preset;
    TsDoneOne(bsys.tp);
    frame();  // the ended task goes
  }
}

TEST_F(BattleSys, TheEffectCamerasOfMenuActionsFiveAndSix) {
  for (s32 no : {5, 6}) {
    btl_test_reset();
    bsys.init = 1;
    bsys.tgt_y = -1;
    ruv_action_type = 1, ruv_action_no = no;
    bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, 0x4000);
    TsGrpExec(&TsCtrlGrp1);
    const _BATTLE_CAMERA_BASE& p = battle_camera_base[no == 5 ? 3 : 2];
    EXPECT_EQ(bsys.ef_cam_end, no == 5 ? 20.0f : 30.0f);
    EXPECT_EQ(bsys.ef_cam.pos[1], p.pos[1]);
    InitRUVSelectAction();
    for (int i = 0; i < 40; ++i) TsGrpExec(&TsCtrlGrp1);
    EXPECT_EQ(bsys.ef_cam_c, bsys.ef_cam_end);  // counted up to its end, whole
    EXPECT_NEAR(battle_cam.cam.view[1], p.pos[1], 0.01f);  // fully on the effect camera
    TsDoneOne(bsys.tp);
  }
}

TEST_F(BattleSys, MotionEffectsOnlyDuringTheBattleAndNotWhileSelfDestructing) {
  _BATTLE_OBJECT* o = enemy(0, 0);
  _OBJECT_DATA_PACK data{};
  s32 fake = 0;
  data.eff_res = &fake;  // a pack is there; the cases below never play it
  o->data = &data;
  o->obj_stat = 1;
  o->eff_back = 5;
  GameFlag = GAME_FLAG_BATTLE_EFFECT | GAME_FLAG_RESULT_FADE;
  obj_effect_play(o);
  EXPECT_EQ(o->eff_back, 5);  // after the result fade: nothing
  GameFlag = 0;
  obj_effect_play(o);
  EXPECT_EQ(o->eff_back, 5);  // outside the battle effect group: nothing
  GameFlag = GAME_FLAG_BATTLE_EFFECT;
  o->_bw.ctrl = btl_ctrl::SELF_BOMB;
  o->eff = reinterpret_cast<_EFFECT_PLAY_WORK*>(&fake);  // its end word already set: left alone
  obj_effect_play(o);
  EXPECT_EQ(o->eff, nullptr);
  GameFlag = 0;
}

TEST_F(BattleSys, TheSurpriseHoldsOnlyEnemiesThatCanAct) {
  _BATTLE_OBJECT* fast = enemy(0, 100);
  _BATTLE_OBJECT* still = enemy(1, 0);  // speed 0 never fills: not waited for
  _BATTLE_OBJECT* asleep = enemy(2, 50);
  asleep->_bw.stat |= btl_stat::SLEEP;
  for (s32 t : {1, 2, 3}) {
    _BTL_ENTRY e{};
    e.first_attack_type[4] = t;
    e.first_attack_par[4] = 1000;
    for (_BATTLE_OBJECT* o : {fast, still, asleep}) o->_bw.stat &= ~(btl_stat::FIRST_HELD | btl_stat::FIRST_BEGUN);
    bool seen_held = false;
    start_task([&] { battle_start_event(&e); });
    for (int i = 0; i < 100 && !task_done_; ++i) {
      TsGrpExec(&TsCtrlGrp0);
      if (!task_done_ && bsys.first_attack == t) {
        seen_held = (fast->_bw.stat & btl_stat::FIRST_HELD) != 0;
        for (s32 s = 0; s < 3; ++s) {
          const s32 lo = t == 1 ? 500 : t == 2 ? 300 : 0;
          EXPECT_GE(bsys.pc_stat[s].energy, lo) << t;
          EXPECT_LE(bsys.pc_stat[s].energy, 800) << t;
        }
        fast->_bw.stat |= btl_stat::FIRST_BEGUN;  // its surprise action begins
      }
    }
    ASSERT_TRUE(task_done_) << t;
    EXPECT_TRUE(seen_held) << t;
    EXPECT_EQ(e.first_attack, t);
    EXPECT_EQ(bsys.first_attack, 0);
    EXPECT_EQ(fast->_bw.stat & (btl_stat::FIRST_HELD | btl_stat::FIRST_BEGUN), 0);
    EXPECT_LT(fast->_bw.energy, 500);
  }
  // Without a surprise, a scripted start with held enemies lowers them all.
  _BTL_ENTRY none{};
  fast->_bw.energy = 300;
  GameFlag = GAME_FLAG_SCRIPT_BATTLE3;
  battle_start_event(&none);
  EXPECT_EQ(fast->_bw.energy, -700);
  EXPECT_EQ(GameFlag, 0u);
}

// The party's energy, stepped by the game's control hook only while a
// battle is set up and the scene is ready: each filled slot gains its
// speed unless it is dead, down or holding the turn, the surprise phase
// runs, it has no HP, a stopping state or absence holds it, or it acts as
// the ally (no gain while acting). Filling up marks the frame.
TEST_F(BattleSys, PartyEnergyRisesOnlyForMembersThatMayGain) {
  struct Case {
    const char* what;
    s32 energy, hp, stat, ctrl, first_attack, party, init_flag;
    s32 want, want_frame;
  };
  const Case cases[] = {
      {"it rises and marks the frame it fills", 980, 5, 0, 0, 0, 1, 1, 1000, 77},
      {"clamped at the top, already full: no new frame", 1000, 5, 0, 0, 0, 1, 1, 1000, 3},
      {"from below zero", -1000, 5, 0, 0, 0, 1, 1, -970, 3},
      {"holding the turn", 500, 5, 0, btl_ctrl::TURN, 0, 1, 1, 500, 3},
      {"down", 500, 5, 0, btl_ctrl::DOWN, 0, 1, 1, 500, 3},
      {"dead", 500, 5, 0, btl_ctrl::DEAD, 0, 1, 1, 500, 3},
      {"acting as the ally", 500, 5, 0, btl_ctrl::NO_ENERGY, 0, 1, 1, 500, 3},
      {"in the surprise phase", 500, 5, 0, 0, 2, 1, 1, 500, 3},
      {"no HP", 500, 0, 0, 0, 0, 1, 1, 500, 3},
      {"paralysed", 500, 5, btl_stat::PARALYSIS, 0, 0, 1, 1, 500, 3},
      {"floating", 500, 5, btl_stat::FLOATING, 0, 0, 1, 1, 500, 3},
      {"absent", 500, 5, btl_stat::ABSENT, 0, 0, 1, 1, 500, 3},
      {"poisoned (0x40) still gains", 500, 5, 0x40, 0, 0, 1, 1, 530, 3},
      {"an empty slot", 500, 5, 0, 0, 0, 0, 1, 500, 3},
      {"the scene not ready", 500, 5, 0, 0, 0, 1, 0, 500, 3},
  };
  for (const Case& c : cases) {
    btl_test_reset();
    bsys.init = 1;
    bsys.first_attack = c.first_attack;
    MainFuncInitFlag = c.init_flag;
    GameEnv.party_id[1] = c.party;
    _BTL_CHARA_STATE& b = bsys.pc_stat[1];
    b.energy = c.energy, b.energy_add = 30, b.hp = c.hp, b.stat = c.stat, b.ctrl = c.ctrl, b.active_frame = 3;
    FrameCtrlCount = 77;
    btl_obj_ctrl_update();
    EXPECT_EQ(b.energy, c.want) << c.what;
    EXPECT_EQ(b.active_frame, c.want_frame) << c.what;
  }
  MainFuncInitFlag = 0;
  GameEnv.party_id[1] = 2;
}
