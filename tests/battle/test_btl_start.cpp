// The battle's set-up and tear-down over a writer-made enemy sheet: the
// party members' records (clamped saves, a party all at 0 HP, a member
// without its pack), the time limit, the enemies in set-up order with the
// first aimed, and a tear-down that is safe twice.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"

using namespace param_test;

namespace {
class BattleStart : public LoaderTest {
 protected:
  std::vector<u8> bytes;
  std::unique_ptr<GuardedImage> img;
  _PC_SAVE save[2] = {};
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    btl_test_reset();
    param_data_reset();
    QuietStderr quiet;
    bytes = param_pack_build(parse(u8"[enemy_param.bin]\nrow\nid = 5\nmodel_id = 100\nhp_max_2 = 40\nhp_max_3 = 90\n"
                                   u8"speed_2 = 7\nrow\nid = 6\nmodel_id = 101\ngimmick = 1\n"));
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    for (s32 i = 0; i < 2; ++i) {
      _PC_PARAM_WORK& w = pc_param_work[10 + i];
      w = {};
      w.save = &save[i];
      w.now.hp_max = 100;
      w.now.force_max = 20;
      w.now.speed = 9;
      GameEnv.party_id[i] = i + 1;
      GameEnv2.party_pc[i] = &w;
    }
    GameEnv.party_id[2] = 0;
    GameEnv2.party_pc[2] = nullptr;
  }
  void TearDown() override {
    param_data_reset();
    LoaderTest::TearDown();
  }
  // The party's figure loaded, so that members enter (and the enemies'
  // models, which the entry would load otherwise).
  void load_party_pack() {
    for (s32 id : {2001, 1100, 1101}) {
      from_disc("btl/" + std::to_string(id) + ".btl");
      obj_data_read(id, 1, 0);
      ASSERT_TRUE(run_until([id] { return obj_data_find(id) && obj_data_find(id)->proc != OBJ_DATA_LOADING; }));
    }
  }
  // The set-up and the tear-down run as task code (they may wait).
  void in_task(std::function<void()> f) {
    start_task(std::move(f));
    ASSERT_TRUE(run_until([] { return task_done_; }));
  }
};
}  // namespace

TEST_F(BattleStart, MembersEnterWithClampedSavesAndEnemiesInSetUpOrder) {
  load_party_pack();
  save[0].hp = 250, save[0].fp = -3;  // beyond the maximum, below 0
  save[1].hp = 0, save[1].fp = 5;     // down: lies down from the start
  ENEMY_ENCOUNTER_SHEET_TAG row{};
  row.timer = 45;
  _BTL_ENTRY e{};
  e.tbl[1].C[3] = 5;
  e.tbl[0].B[12] = 5;
  e.tbl[0].F[2] = 6;
  e.S[1] = 5;
  e.tbl[2].F[0] = 99;  // no such row: the slot stays empty
  in_task([&] { battle_start(&e, &row); });
  EXPECT_EQ(bsys.init, 1);
  EXPECT_EQ(GameEnv.energy_timer, 1350);
  EXPECT_EQ(trace_count("battle clock start 45 45"), 1);  // the display's start and limit
  const _BTL_CHARA_STATE& a = bsys.pc_stat[0];
  EXPECT_EQ(a.hp, 100);
  EXPECT_EQ(a.fp, 0);
  EXPECT_EQ(a.energy, 1000);
  EXPECT_EQ(a.energy_add, 9);
  EXPECT_EQ(a.gauge_id, 0);
  EXPECT_EQ(get_pc_gauge_btl(1), &a);
  const _BTL_CHARA_STATE& b = bsys.pc_stat[1];
  EXPECT_EQ(b.hp, 0);
  EXPECT_EQ(b.ctrl, 0x2000004);
  EXPECT_EQ(b.active_frame, 1);
  // Ring: the party, then tier 0 F, B, then tier 1 C, then the S slots.
  std::vector<_BATTLE_OBJECT*> ring;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) ring.push_back(o);
  const std::vector<_BATTLE_OBJECT*> want = {&battle_obj_tbl.pc[0], &battle_obj_tbl.pc[1], &battle_obj_tbl.tbl[0].F[2],
                                             &battle_obj_tbl.tbl[0].B[12], &battle_obj_tbl.tbl[1].C[3],
                                             &battle_obj_tbl.S[1]};
  EXPECT_EQ(ring, want);
  EXPECT_EQ(bsys.tgt_x, 2);  // the first enemy entered is aimed at
  EXPECT_EQ(bsys.tgt_y, 0);
  EXPECT_EQ(bsys.tgt_z, 0);
  EXPECT_EQ(bsys.ene_smf, 3);  // the gimmick is not waited for
  // Drawn twice: the work's value in 40..90, then the combatant's from it
  // over the row's range.
  const _BTL_CHARA_STATE& c3 = battle_obj_tbl.tbl[1].C[3]._bw;
  EXPECT_GE(c3.hp, 40);
  EXPECT_LE(c3.hp, 140);
  EXPECT_EQ(c3.hp, c3.hp_max);
  EXPECT_EQ(battle_check_enemy_alive(0), 1);  // tier 0 row B: the gimmick on F 2 does not count, and counting stops there
  // The tear-down, twice: the saves keep at least 1 HP.
  bsys.pc_stat[0].hp = 37;
  in_task([] {
    battle_end(0);
    battle_end(0);
  });
  EXPECT_EQ(bsys.init, 0);
  EXPECT_EQ(save[0].hp, 37);
  EXPECT_EQ(save[1].hp, 1);
  EXPECT_EQ(pc_param_work[10].btl_stat, nullptr);
  EXPECT_EQ(btl_obj_root.next, &btl_obj_root);
  EXPECT_EQ(get_pc_gauge_btl(1), nullptr);
}

TEST_F(BattleStart, APartyAllDownEntersWholeAndTheDefaultLimitIs120Seconds) {
  load_party_pack();
  ENEMY_ENCOUNTER_SHEET_TAG row{};
  _BTL_ENTRY e{};
  in_task([&] { battle_start(&e, &row); });
  EXPECT_EQ(GameEnv.energy_timer, 3600);
  EXPECT_EQ(trace_count("battle clock start 120 120"), 1);
  for (s32 i = 0; i < 2; ++i) {
    EXPECT_EQ(bsys.pc_stat[i].hp, 100) << i;
    EXPECT_EQ(bsys.pc_stat[i].fp, 20) << i;
    EXPECT_EQ(bsys.pc_stat[i].ctrl, 0) << i;
  }
  EXPECT_EQ(battle_check_enemy_alive(0), 0);  // no enemy: a won battle at once
  in_task([] { battle_end(0); });
}

TEST_F(BattleStart, AMemberWithoutItsPackSitsOutDown) {
  save[0].hp = 50;
  save[1].hp = 60;
  ENEMY_ENCOUNTER_SHEET_TAG row{};
  _BTL_ENTRY e{};
  in_task([&] { battle_start(&e, &row); });
  for (s32 i = 0; i < 2; ++i) {
    EXPECT_EQ(bsys.pc_stat[i].ctrl, 0x2000004) << i;
    EXPECT_EQ(bsys.pc_stat[i].hp, 0) << i;
  }
  EXPECT_TRUE(dev_message("has no battle object: it sits out"));
  in_task([] { battle_end(0); });
  EXPECT_EQ(save[0].hp, 50);  // it took no part: its save is kept
  EXPECT_EQ(save[1].hp, 60);
}
