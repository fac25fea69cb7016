// Map moves and map jumps: a pending exit taken through the scene change,
// dropped without a row or a module, redirected into a pit scene; the jumps
// of the scripts; the reset of the exits at every scene change.
#include <optional>
#include <string>
#include "engine/u_main.h"
#include "script/scp_if.h"
#include "tests/game/maplink_fixture.h"
#include "tests/game/test_obj_fixture.h"

namespace {
// Field t01 of world "test": exits 20 to t02, 21 to t03, 22 to the map
// scene, 23 to scene199.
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
name2 = t03
row 1
exit = 22
name = t01
name2 = scene268
row 1
exit = 23
name = t01
name2 = scene199
)";

class ScpMove : public ObjTest {
 protected:
  std::optional<MapLinkSheets> sheets;
  MAPFLAG_PARAM_SHEET_TAG map_row{};
  _MAIN_FUNC_INFO running{};

  void SetUp() override {
    ObjTest::SetUp();
    sheets.emplace(kLinks, "map/test/t01/t01");
    sheets->slot.map_flag = &map_row;
    std::snprintf(running.name, sizeof running.name, "scp_src/t01");
    CurrentMainFunc = &running;
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER;
    Player1->rot[1] = 1234;
    for (int i = 0; i < 3; ++i) {
      Player1->pos[i] = 50.0f;
      Player1->prev_pos[i] = 10.0f;
    }
    scp_map_move_id = -1;
    scp_map_next_id = -1;
    g_cur_fld[0] = 0;
  }
  void TearDown() override {
    CurrentMainFunc = nullptr;
    sheets.reset();
    ObjTest::TearDown();
  }
  // The move check of the player's task, given a few control passes (the
  // scene change it may request is not run).
  static void move_check() {
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      scp_map_move_func(Player1);
      gh_trace("move check returned");
      TsDoneOne(t);
    }, 0x4000);
    for (int i = 0; i < 3; ++i) TsGrpExec(&TsCtrlGrp0);
  }
  static void jump(const char* name, s32 id) {
    static const char* name_;
    static s32 id_;
    name_ = name;
    id_ = id;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      scp_map_jump(name_, id_);
      gh_trace("jump returned");
      TsDoneOne(t);
    }, 0x4000);
    for (int i = 0; i < 3; ++i) TsGrpExec(&TsCtrlGrp0);
  }
  int count(const std::string& line) { return trace_count(line); }
  bool stepped_back() const { return Player1->pos[0] == 10.0f && Player1->pos[1] == 10.0f && Player1->pos[2] == 10.0f; }
  // The end common to every taken move: control locked, the player held,
  // no pending exit.
  void expect_taken(const char* scene, s32 next_id) {
    EXPECT_EQ(count(std::string("scene request ") + scene + " mode 3"), 1);
    EXPECT_EQ(count("move check returned") + count("jump returned"), 0);  // the task waits for its end
    EXPECT_NE(GameFlag & GAME_FLAG_CTRL_LOCK, 0u);
    EXPECT_NE(Player1->stat & OBJ_STAT_EVENT, 0u);
    EXPECT_EQ(scp_map_next_id, next_id);
    EXPECT_EQ(scp_map_move_id, -1);
  }
};

TEST_F(ScpMove, ExitsFrom900UpAreNotTaken) {
  const struct {
    s32 id, kept;
  } rows[] = {{899, 899}, {900, -1}, {905, -1}};
  for (const auto& r : rows) {
    scp_map_move_id = -1;
    scp_map_move_id_set(r.id);
    EXPECT_EQ(scp_map_move_id, r.kept) << r.id;
  }
  scp_map_move_id_set(900);
  move_check();
  EXPECT_EQ(count("move check returned"), 1);
  EXPECT_FALSE(stepped_back());
}

TEST_F(ScpMove, NothingWhileAnElevatorMoveRuns) {
  scp_map_move_id = 20;
  flag_bit_set(5);
  move_check();
  EXPECT_EQ(count("move check returned"), 1);
  EXPECT_EQ(scp_map_move_id, 20);
}

TEST_F(ScpMove, AnExitWithoutARowIsDroppedAndThePlayerStepsBack) {
  scp_map_move_id = 77;
  move_check();
  EXPECT_EQ(count("move check returned"), 1);
  EXPECT_EQ(scp_map_move_id, -1);
  EXPECT_TRUE(stepped_back());
}

TEST_F(ScpMove, AnExitWithAModuleChangesToItsScene) {
  put("dll/scp_src/t02.dll", {1, 2, 3});
  scp_map_move_id = 20;
  move_check();
  expect_taken("scp_src/t02", 20);
  EXPECT_FALSE(stepped_back());
}

TEST_F(ScpMove, AMissingModuleGivesTheTwoLinesAndStepsBack) {
  scp_map_move_id = 21;
  move_check();
  EXPECT_EQ(count("move check returned"), 1);
  EXPECT_TRUE(has_dev_line("スクリプトが用意されていないマップです"));
  EXPECT_TRUE(has_dev_line("t03"));
  EXPECT_EQ(scp_map_move_id, -1);
  EXPECT_TRUE(stepped_back());
  EXPECT_EQ(count("scene request scp_src/t03 mode 3"), 0);
}

// On a map with elevators every exit starts an elevator move (flag 5),
// which holds every later move back until the scene changes. A move then
// refused for its missing module ends the elevator move with it, so the
// map's other exits still lead on.
TEST_F(ScpMove, ARefusedMoveOnAMapWithElevatorsLeavesTheOtherExitsOpen) {
  flag_bit_set(6);
  put("dll/scp_src/t02.dll", {1, 2, 3});
  scp_map_move_id = 21;
  move_check();
  EXPECT_TRUE(has_dev_line("スクリプトが用意されていないマップです"));
  EXPECT_TRUE(stepped_back());
  EXPECT_FALSE(flag_bit(5));
  scp_map_move_id = 20;
  move_check();
  EXPECT_EQ(count("scene request scp_src/t02 mode 3"), 1);
  EXPECT_EQ(count("move check returned"), 1) << "only the refused move returns";
  EXPECT_TRUE(flag_bit(5)) << "the move taken is an elevator move";
}

TEST_F(ScpMove, InTheMapSceneTheDestinationPathIsTheNextField) {
  std::snprintf(running.name, sizeof running.name, "scene268");
  scp_map_move_id = 21;  // no module needed
  move_check();
  expect_taken("scene268", 21);
  EXPECT_STREQ(g_cur_fld, "map/test/t01/t03");
}

TEST_F(ScpMove, TheMapSceneAsADestinationIsEnteredByItsBareName) {
  put("dll/scp_src/scene268.dll", {1});
  scp_map_move_id = 22;
  move_check();
  expect_taken("scene268", 22);
}

TEST_F(ScpMove, AMoveIntoAPitSceneWithoutItsModuleIsRefused) {
  std::memcpy(map_row.fld_file, "scene089", 8);
  put("dll/scp_src/scene199.dll", {1});
  scp_map_move_id = 23;
  move_check();
  EXPECT_TRUE(has_dev_line("sceneq01"));
  EXPECT_TRUE(stepped_back());
  EXPECT_STREQ(scp_map_move_change_name(), "scene199");
  EXPECT_EQ(scp_map_move_change_rot(), 1234);
}

TEST_F(ScpMove, PitRedirectionTable) {
  struct {
    const char* from;
    const char* to;
    const char* becomes;
  } cases[] = {{"scene060", "scene089", "sceneq01"}, {"scene076", "scene089", "sceneq01"},
               {"scene089", "scene199", "sceneq01"}, {"scene199", "scene089", "scene249"},
               {"scene089", "scene076", "scene249"}, {"scene089", "scene060", "scene249"},
               {"scene089", "scene089", "scene089"}, {"scene060", "scene199", "scene199"}};
  for (auto c : cases) {
    std::memset(map_row.fld_file, 0, sizeof map_row.fld_file);
    std::memcpy(map_row.fld_file, c.from, 8);
    char name[128];
    std::snprintf(name, sizeof name, "%s", c.to);
    EXPECT_EQ(scp_map_move_change(name, name, 7), 7);
    EXPECT_STREQ(name, c.becomes) << c.from << " -> " << c.to;
  }
}

TEST_F(ScpMove, JumpToTheMapSceneArrivesAtItsLink) {
  jump("scene268", 5);
  expect_taken("scene268", 5);
}

TEST_F(ScpMove, JumpWithANegativeIdReturnsAndArrivesAtLink0) {
  jump("t02", -1);
  EXPECT_EQ(count("scene request scp_src/t02 mode 3"), 1);
  EXPECT_EQ(count("jump returned"), 1);
  EXPECT_EQ(scp_map_next_id, 0);
  EXPECT_NE(Player1->stat & OBJ_STAT_EVENT, 0u);
}

TEST_F(ScpMove, EverySceneChangeOpensTheExitsAndForgetsTheReadAhead) {
  MAPLINK_PARAM_SHEET_LINK_TAG* row = find_maplink(nullptr, nullptr, 20);
  ASSERT_NE(row, nullptr);
  row->flag = 1;
  GameEnv2.next_read_id = 20;
  scp_jump_work_init();
  EXPECT_EQ(row->flag, 0);
  EXPECT_EQ(GameEnv2.next_read_id, 0);
}

TEST_F(ScpMove, TicksSinceTheSceneWasEnteredAndEventMode) {
  FrameCtrlCount = 10;
  ScpMapChangeTime = 3;
  EXPECT_EQ(scp_fld_change_time(), 7);
  FrameCtrlCount = 2;  // the clock wrapped past the entry
  ScpMapChangeTime = -3;
  EXPECT_EQ(scp_fld_change_time(), 5);
  scp_event_mode_set(Player1);
  EXPECT_EQ(Player1->scp_prev_rot, 1234);
  EXPECT_NE(Player1->stat & OBJ_STAT_EVENT, 0u);
}
}  // namespace
