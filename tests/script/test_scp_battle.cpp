// Scripted battles (the waiting script, the child that fights, the money
// and kind bits), the battle counters, the walls of the scripts and the
// bonbon calls without bonbon work.
#include <gtest/gtest.h>
#include "battle/btl_if.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "script/scp_battle.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class ScpBattle : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    system_data_init = 4;  // the global data is in: a battle does not wait for it
    GameEnv.battle_win_c = GameEnv.battle_lose_c = 0;
    GameEnv.flag = 0;
  }
  // One frame with the scene's script group (the battle's child) run too.
  static void step() {
    TsGrpExec(&TsCtrlGrp2);
    frame();
  }
  static inline s32 id_, mode_, kind_, ret_;
  static void start_battle() {
    start_task([] { ret_ = scp_battle_start(id_, mode_, kind_); });
  }
};

TEST_F(ScpBattle, TheCallWaitsForTheChildAndAnswersTheBattlesResult) {
  struct Case {
    s32 kind, mode, want;
    u32 during;  // bits of GameFlag while the battle runs
  } cases[] = {
      // No sheet holds row 204: each battle meets a set-up error, which a
      // field battle (mode 0) counts as held and a scripted one as not won.
      {0, 0, 1, GAME_FLAG_SCRIPT_BATTLE},
      {2, 1, 0, GAME_FLAG_SCRIPT_BATTLE | GAME_FLAG_NO_MONEY},  // the fishing's kind: no money
      {1, 1, 0, GAME_FLAG_SCRIPT_BATTLE | GAME_FLAG_NO_MONEY},
      {3, 0, 1, GAME_FLAG_SCRIPT_BATTLE | GAME_FLAG_SCRIPT_BATTLE3},
  };
  for (const Case& c : cases) {
    GameFlag = 0;
    id_ = 204, mode_ = c.mode, kind_ = c.kind, ret_ = -1;
    start_battle();
    step();  // the waiter starts the child, which fights
    EXPECT_EQ(GameFlag & 0x30000200u, c.during) << c.kind;
    EXPECT_FALSE(task_done_);
    for (int i = 0; i < 3 && !task_done_; ++i) step();
    ASSERT_TRUE(task_done_) << c.kind;
    EXPECT_EQ(ret_, c.want) << c.kind;
    // Kind 3's bit is left for the battle's start to clear.
    EXPECT_EQ(GameFlag & 0x30000200u, c.kind == 3 ? GAME_FLAG_SCRIPT_BATTLE3 : 0u) << c.kind;
  }
  EXPECT_EQ(trace_count("encount_tile_set 204"), 4);
  EXPECT_EQ(trace_count("encount roll mode 1 time 1: battle"), 2);
  EXPECT_EQ(trace_count("encount roll mode 0 time 1: battle"), 2);
  EXPECT_EQ(trace_count("battle end 204 1 2: 0"), 1);
  // Every child has ended with its battle.
  EXPECT_EQ(TsCtrlGrp2_Dest->child.next, reinterpret_cast<_QNODE*>(&TsCtrlGrp2_Dest->child));
}

// The waiter is ended (its object released) before the battle is over: the
// child writes its result into its own block only; it ends with the scene.
TEST_F(ScpBattle, AWaiterEndedMidBattleLeavesNothingWrittenIntoItsStack) {
  id_ = 7, mode_ = 1, kind_ = 0;
  start_battle();
  TsGrpExec(&TsCtrlGrp0);  // the child exists, not yet run
  _TsSys* waiter = reinterpret_cast<_TsSys*>(TsCtrlGrp0.prev);
  TsDoneOne(waiter);
  frames(2);  // the waiter's block goes back to the heap
  step();     // now the battle ends
  step();
  EXPECT_EQ(trace_count("encount roll mode 1 time 1: battle"), 1);
  EXPECT_EQ(trace_count("battle end 7 1 0: 0"), 0);
  MapJumpDoneExe();
  frames(2);
}

TEST_F(ScpBattle, CountersAreHeldBetweenZeroAndTheMaximum) {
  struct Case {
    s32 start, amount, want;
  } cases[] = {{3, -5, 0}, {3, 4, 7}, {999990, 100, 999999}, {5, 0x7fffffff, 999999}, {0, INT32_MIN, 0}};
  for (const Case& c : cases) {
    GameEnv.battle_win_c = GameEnv.battle_lose_c = c.start;
    scp_battle_win_calc(c.amount);
    scp_battle_lose_calc(c.amount);
    EXPECT_EQ(scp_battle_win_check(), c.want) << c.start << " " << c.amount;
    EXPECT_EQ(scp_battle_lose_check(), c.want) << c.start << " " << c.amount;
  }
  scp_battle_off();
  EXPECT_EQ(GameEnv.flag, 1u);
  scp_battle_on();
  EXPECT_EQ(GameEnv.flag, 0u);
}

TEST_F(ScpBattle, WallsSwitchByNumberAndUidBlocksGoByTheirPart) {
  // The field's own walls: numbers 5, 5 and 6.
  static _ATB_KAB walls[3];  // kept by a 32-bit pointer: not on the stack
  walls[0].atb_id = 5;
  walls[1].atb_id = 5 | ATB_KAB_OPEN;
  walls[2].atb_id = 6;
  static _ATB_KAB_HD field;
  field.n_kab = 3;
  field.p_kab = walls;
  Player1 = obj_create(1);
  Player1->r = 4.0f;
  CommonWall w(Player1, 1005, 0);
  field.next = g_atb_hd_kab;
  g_atb_hd_kab = &field;
  scp_change_wall_atb(7, 1);  // no wall carries 7
  EXPECT_EQ(walls[0].atb_id, 5);
  scp_change_wall_atb(5, 1);
  EXPECT_EQ(walls[0].atb_id, 5 | ATB_KAB_CLOSE);
  EXPECT_EQ(walls[1].atb_id, 5 | ATB_KAB_CLOSE);
  EXPECT_EQ(walls[2].atb_id, 6);
  scp_change_wall_atb(5, 9);
  EXPECT_EQ(walls[0].atb_id, 5 | ATB_KAB_EXIT);
  scp_change_wall_atb(5, 0);
  EXPECT_EQ(walls[1].atb_id, 5 | ATB_KAB_OPEN);

  scp_wall_atb_uid(1006, 0);  // not on the map: nothing
  EXPECT_EQ(field.next, w.hd);
  scp_wall_atb_uid(1005, 0);  // part 0's block (0x8000) goes
  EXPECT_EQ(field.next, w.old_walls);
  w.hd = nullptr;
  g_atb_hd_kab = field.next;
}

TEST_F(ScpBattle, BonbonCallsWithoutWorkOrOutsideTheParts) {
  Player1 = obj_create(1);
  EXPECT_EQ(scp_bonbon_get_scale(Player1), 1.0f);
  EXPECT_EQ(scp_bonbon_get_scale(nullptr), 1.0f);
  f32 p[4] = {9, 9, 9, 9};
  scp_bonbon_get_null(Player1, 0, p);
  scp_bonbon_switch(Player1, 1);
  EXPECT_EQ(p[0], 9.0f);
  _FLD_BONBON_WORK work{};
  Player1->user = &work;
  EXPECT_EQ(scp_bonbon_get_scale(Player1), 1.0f);  // no owner record
  work.bon_mot_pos[7][1] = 3.0f;
  for (s32 n : {-1, 8}) {
    scp_bonbon_get_null(Player1, n, p);
    scp_bonbon_set_pos(Player1, n, p);
  }
  EXPECT_EQ(p[1], 9.0f);
  scp_bonbon_get_null(Player1, 7, p);
  EXPECT_EQ(p[1], 3.0f);
  scp_bonbon_set_pos(Player1, 2, p);
  EXPECT_EQ(work.bon_pos[2][1], 3.0f);
  scp_bonbon_switch(Player1, 5);
  EXPECT_EQ(work.flag, 1);
  scp_bonbon_switch(Player1, 0);
  EXPECT_EQ(work.flag, 0);
  Player1->user = nullptr;
}
}  // namespace
