// The read-ahead of the next map near an exit, and the bee hives.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include "engine/s_system.h"
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "game/map_ctrl.h"
#include "game/game.h"
#include "game/main_f.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "script/scp_if.h"
#include "tests/game/maplink_fixture.h"
#include "tests/script/common_wall_fixture.h"
#include "tests/game/test_atb_fixture.h"
#include "tests/game/test_obj_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/param_writer.h"

namespace {
// Field t01 of world "test": exit 20 leads to t02, exit 21 to a scene name
// the scene change refuses.
const char8_t kLinks[] = u8R"([map_link_param.bin]
row 0
name = test
name2 = t01
row 1
exit = 20
name = t01
name2 = t02
row 1
exit = 21
name = t01
name2 = a_very_long_scene_name_01234567
)";

class MapNext : public ObjTest {
 protected:
  std::optional<MapLinkSheets> sheets;
  void SetUp() override {
    ObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER;
    GameEnv2.next_read_id = 0;
    map_next_read_proc = 0;
    // Exit 20 along z = 0 at x 0 .. 10, exit 30 (without a link row) at
    // the far corner, exit 905 along x = 40.
    AtbSource s;
    atbtest::flat(s, 0.0f);
    s.walls = {atbtest::wall(0, 0, 10, 0, 10, -10, 0, ATB_KAB_EXIT | 20),
               atbtest::wall(30, 40, 40, 40, 10, -10, 0, ATB_KAB_EXIT | 30),
               atbtest::wall(40, 10, 40, 20, 10, -10, 0, ATB_KAB_EXIT | 905)};
    atb_init(atbtest::heap_copy(atb_build(s)));
    ASSERT_NE(g_atb_hd, nullptr);
    sheets.emplace(kLinks, "map/test/t01/t01");
  }
  void TearDown() override {
    sheets.reset();
    atb_term(0);
    ObjTest::TearDown();
  }
  static void at(f32 x, f32 z) {
    Player1->pos[0] = x;
    Player1->pos[2] = z;
  }
  // n control passes: the read-ahead, then the frame.
  static void passes(int n) {
    for (int i = 0; i < n; ++i) {
      map_next_read();
      frame();
    }
  }
  int count(const std::string& line) { return trace_count(line); }
};

TEST_F(MapNext, NearExit905NothingIsReadAhead) {
  at(38, 15);
  passes(5);
  EXPECT_EQ(GameEnv2.next_read_id, 0);
  EXPECT_EQ(NextFld, nullptr);
  EXPECT_EQ(map_next_read_proc, 0);
}

TEST_F(MapNext, NearAnExitWithARowTheMapAndModuleAreReadOnceUntilAnotherExitWasNear) {
  modules();
  from_disc("dll/tsc.dll", "dll/scp_src/t02.dll");
  at(5, 2);
  passes(5);
  ASSERT_NE(NextFld, nullptr);
  EXPECT_STREQ(NextFld->name, "map/test/t01/t02");
  EXPECT_STREQ(nm_str2, "t02");
  EXPECT_EQ(count("scene preload scp_src/t02"), 1);
  EXPECT_EQ(count("current_floor_enemy_read"), 1);
  EXPECT_EQ(GameEnv2.next_read_id, 20);
  passes(5);
  EXPECT_EQ(count("scene preload scp_src/t02"), 1);
  // Near exit 30, which has no row: one search (its developer line), nothing read.
  at(35, 38);
  passes(5);
  EXPECT_EQ(count("current_floor_enemy_read"), 1);
  EXPECT_EQ(GameEnv2.next_read_id, 30);
  at(5, 2);
  passes(5);
  EXPECT_EQ(count("current_floor_enemy_read"), 2);
  EXPECT_EQ(count("scene preload scp_src/t02"), 2);
}

TEST_F(MapNext, NoReadAheadWithoutAPlayerOrWhileABattleLoads) {
  at(5, 2);
  GameFlag = GAME_FLAG_NO_PREFETCH;
  passes(3);
  GameFlag = 0;
  _OBJECT* p = Player1;
  Player1 = nullptr;
  passes(3);
  Player1 = p;
  EXPECT_EQ(GameEnv2.next_read_id, 0);
  EXPECT_EQ(NextFld, nullptr);
  EXPECT_EQ(map_next_read_proc, 0);
}

TEST_F(MapNext, ADestinationSceneNameTheChangeWouldRefuseIsNotPreloaded) {
  // Exit 21 in place of exit 20.
  AtbSource s;
  atbtest::flat(s, 0.0f);
  s.walls = {atbtest::wall(0, 0, 10, 0, 10, -10, 0, ATB_KAB_EXIT | 21)};
  atb_term(0);
  atb_init(atbtest::heap_copy(atb_build(s)));
  at(5, 2);
  passes(5);
  ASSERT_NE(NextFld, nullptr);  // the map is still read ahead
  EXPECT_EQ(main_func_root.next, &main_func_root);
  EXPECT_EQ(count("scene name refused, scene268 instead"), 0);
  EXPECT_TRUE(has_dev_line("read-ahead scene name refused: scp_src/a_very_long_scene_name_0"));
}

// ---- bee hives ----

class Hive : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER;
    std::memset(GameEnv.common_open, 0, sizeof GameEnv.common_open);
    // Common-object sheets of one row each: ids 999, 1005 and 7976, hives
    // that start battle 42.
    const s32 ids[] = {999, 1005, 1000 + s32(sizeof GameEnv.common_open) * 8};
    for (int i = 0; i < 3; ++i) {
      auto* sh = static_cast<PARAM_SHEET*>(_vq_malloc(sizeof(PARAM_SHEET) + sizeof(CMN_PARAM_SHEET_TAG)));
      auto* row = reinterpret_cast<CMN_PARAM_SHEET_TAG*>(sh + 1);
      std::memset(sh, 0, sizeof *sh + sizeof *row);
      sh->tag_max = 1;
      sh->tag = row;
      row->id = u16(ids[i]);
      row->msg = 999;
      row->msg2 = 42;
      cmn_param_sheet[i] = sh;
    }
    Player1->r = 4.0f;
    system_data_init = 4;  // the global data is in: a battle does not wait for it
    wall.emplace(Player1, 1005, 1);  // the hive in front of the player
    _FLD_OBJ& o = part();
    o.pos[0] = 1.0f;
    o.pos[1] = 2.0f;
    o.pos[2] = 3.0f;
    o.rot[0] = 1.0f;
    o.rot[1] = -1.0f;
    o.rot[2] = std::nanf("");
    // The part's model record, named as a hive.
    mdl = static_cast<_FLD_MDL*>(_vq_malloc(sizeof(_FLD_MDL)));
    std::memset(mdl, 0, sizeof *mdl);
    mdl->nmdl = 1;
    mdl->data[0].name = name;
    wall->env.mdl = mdl;
    hive_name("beehive01");
    // The bees' sub-fields on the disc.
    for (const char* f : {"common/search/a_beehive01.map", "common/search/a_bee_attack01a.map",
                          "common/search/a_bee_attack01b.map", "common/search/a_beehive02.map",
                          "common/search/a_bee_attack02a.map", "common/search/a_bee_attack02b.map"})
      put(f, map_build(map_sample_sub01()));
  }
  void TearDown() override {
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    wall.reset();
    _vq_free(mdl);
    param_data_reset();
    ObjTest::TearDown();
  }
  std::optional<CommonWall> wall;
  _FLD_MDL* mdl = nullptr;
  static inline char name[16];
  _FLD_OBJ& part() { return wall->map->obj[0]; }
  static void hive_name(const char* n) { std::snprintf(name, sizeof name, "%s", n); }
  static inline s32 result_;
  // The decide button is held down: the talk's close waits for it.
  s32 touch() {
    MPadData[0].trg = MPAD_DECIDE;
    // The battle's child runs in the scene's script group.
    start_task([] { result_ = move_hit_eve(); });
    for (int i = 0; i < 600 && !task_done_; ++i) {
      TsGrpExec(&TsCtrlGrp2);
      frame();
    }
    EXPECT_TRUE(task_done_);
    MPadData[0].trg = 0;
    return result_;
  }
  int count(const std::string& line) { return trace_count(line); }
};

// The hive's battle row is on no sheet here: the field battle meets a set-up
// error, which counts as held (1), as a won one does.
TEST_F(Hive, WonBattleFreesTheBeesAndOpensTheHive) {
  EXPECT_EQ(touch(), 1);
  const auto& t = trace();
  const std::vector<std::string> want = {
      "msg start 770064 flg 0",
      "msg close",
      "subfld entry common/search/a_beehive01.map",
      "subfld entry common/search/a_bee_attack01a.map",
      "subfld entry common/search/a_bee_attack01b.map",
      "subfld flag 1 1",
  };
  size_t at = 0;
  for (const auto& l : t)
    if (at < want.size() && l == want[at]) ++at;
  EXPECT_EQ(at, want.size()) << "missing: " << (at < want.size() ? want[at] : "");
  EXPECT_EQ(count("battle end 42 0 0: 1"), 1);
  EXPECT_EQ(count("subfld flag 0 0"), 3);
  EXPECT_EQ(count("subfld free"), 3);
  EXPECT_TRUE(word_bit(GameEnv.common_open, 5));
  EXPECT_EQ(part().flag & FOBJ_NOT_DRAWN, 0);
  // Opened: touching it again does nothing.
  EXPECT_EQ(touch(), 0);
  EXPECT_EQ(count("msg start 770064 flg 0"), 1);
}

// The disc's battle row 20 fought by nobody (an empty party: nobody stands)
// is lost: a field battle then sends the party to bed and never answers the
// hive, which stays closed (its bees dropped with the battle's programs), to
// be touched again on the next visit.
TEST_F(Hive, LostBattleLeavesTheHiveToBeTouchedAgain) {
  hive_name("beehive02");
  PARAM_SHEET* const cmn[3] = {cmn_param_sheet[0], cmn_param_sheet[1], cmn_param_sheet[2]};
  const std::vector<u8>& bytes = param_test::disc_pack();
  param_test::GuardedImage img(bytes);
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  for (int i = 0; i < 3; ++i) cmn_param_sheet[i] = cmn[i];
  param_rows<CMN_PARAM_SHEET_TAG>(cmn_param_sheet[1])->msg2 = 20;
  for (const char* f : {"map/btl/btl01/btl01.map", "map/btl/btl01/btl01.atb", "btl/1100.btl"}) from_disc(f);
  for (s32& id : GameEnv.party_id) id = 0;
  wall->slot.proc = 2;  // the field stands loaded
  MainFuncInitFlag = 1;
  MPadData[0].trg = MPAD_DECIDE;
  start_task([] { result_ = move_hit_eve(); });
  // Stepped until the loss is recorded, before the scene change it asks
  // for is run.
  for (int i = 0; i < 300; ++i) {
    TsGrpExec(&TsCtrlGrp2);
    if (GameFlag & GAME_FLAG_BATTLE_LOST) break;
    ExecPrgList(CtrlGrpTbl[0]);
    frame();
  }
  MPadData[0].trg = 0;
  MainFuncInitFlag = 0;
  EXPECT_EQ(count("battle start 20 0 0"), 1);
  EXPECT_EQ(count("battle start 20 map btl01 kind 0 mode 0"), 1);
  EXPECT_EQ(count("battle end lost"), 1);
  EXPECT_NE(GameFlag & GAME_FLAG_BATTLE_LOST, 0u);
  int requests = 0;  // off to bed: the scene the night leads to
  for (const auto& l : trace()) requests += l.rfind("scene request ", 0) == 0;
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(task_done_);  // the field battle never answers
  // The bees' sub-fields go with the lost battle's programs, not by the
  // hive's hand.
  EXPECT_EQ(count("subfld entry common/search/a_beehive02.map"), 1);
  EXPECT_EQ(count("subfld free"), 0);
  EXPECT_EQ(count("subfld gone"), 3);
  EXPECT_FALSE(word_bit(GameEnv.common_open, 5));
}

TEST_F(Hive, ASubFieldThatFailedToLoadIsSkipped) {
  put("common/search/a_bee_attack01a.map", {1, 2, 3});
  EXPECT_EQ(touch(), 1);
  EXPECT_EQ(count("subfld entry refused common/search/a_bee_attack01a.map"), 1);
  EXPECT_EQ(count("subfld flag 1 1"), 2);
  EXPECT_EQ(count("subfld free"), 2);
  EXPECT_TRUE(word_bit(GameEnv.common_open, 5));
}

TEST_F(Hive, NoEventOutsideTheOpenedMarksOrWithoutAHiveRow) {
  struct {
    s32 uid;
    u32 msg;
  } cases[] = {{999, 999}, {1000 + s32(sizeof GameEnv.common_open) * 8, 999}, {1005, 998}, {1006, 999}, {0, 999}};
  for (auto c : cases) {
    param_rows<CMN_PARAM_SHEET_TAG>(cmn_param_sheet[1])->msg = c.msg;
    wall->map->obj[0].uid = c.uid;
    EXPECT_EQ(touch(), 0) << c.uid;
  }
  wall.reset();  // nothing in front
  EXPECT_EQ(touch(), 0);
  EXPECT_EQ(count("msg start 770064 flg 0"), 0);
  for (u32 w : GameEnv.common_open) EXPECT_EQ(w, 0u);
}
}  // namespace
