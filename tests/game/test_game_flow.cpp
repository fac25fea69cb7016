// The game flow: the battle-speed clock, the staged global data, loading a
// saved game and placing its objects, the party records, motion names.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "host/options.h"
#include "base/trace.h"
#include "engine/vq_msg.h"
#include "platform/jx_sound.h"
#include "sdk/dvd.h"
#include "sdk/os_arena.h"
#include "tests/game/test_party_fixture.h"
#include "tests/support/startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The clock (no start-up needed)

TEST(BattleClock, FrameClockAdvancesByWholeHundredsOfTheSpeed) {
  struct Case { s32 speed; std::vector<u32> steps; };
  const Case cases[] = {
      {100, {1, 1, 1, 1}},
      {50, {0, 1, 0, 1, 0, 1}},
      {250, {2, 3, 2, 3}},
      {10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    BattleCtrlSpeedSet(c.speed);
    BattleCtrlTime = 0;
    PauseFlagB = 0;
    std::vector<u32> got;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      u32 before = FrameCtrlCount;
      GameUpdateCtrl();
      got.push_back(FrameCtrlCount - before);
      EXPECT_EQ(BattleCtrl, 1);
      EXPECT_LT(BattleCtrlTime, 100);
    }
    EXPECT_EQ(got, c.steps) << "speed " << c.speed;
  }
}

TEST(BattleClock, PausedBattleLayersStopTheClockAndThePlayTime) {
  BattleCtrlSpeedSet(100);
  s32 played = GameEnv.headline.playtime;
  GameUpdateCtrl();
  EXPECT_EQ(GameEnv.headline.playtime, played + 1);
  EXPECT_EQ(BattleCtrlCheck(), 1);
  PauseFlagB = 1;
  u32 clock = FrameCtrlCount;
  GameUpdateCtrl();
  EXPECT_EQ(BattleCtrl, 0);
  EXPECT_EQ(BattleCtrlCheck(), 0);
  EXPECT_EQ(FrameCtrlCount, clock);
  EXPECT_EQ(GameEnv.headline.playtime, played + 1);
  // The play time wraps as the 32-bit counter it is.
  PauseFlagB = 0;
  GameEnv.headline.playtime = 0x7fffffff;
  GameUpdateCtrl();
  EXPECT_EQ(GameEnv.headline.playtime, static_cast<s32>(0x80000000u));
}

TEST(BattleClock, SpeedIsClampedAndScalesFollow) {
  struct Case { s32 in, speed; f32 scale; };
  const Case cases[] = {{5, 10, 0.1f}, {1000, 400, 4.0f}, {100, 100, 1.0f}, {-3, 10, 0.1f}, {250, 250, 2.5f}};
  for (const Case& c : cases) {
    BattleCtrlSpeedSet(c.in);
    EXPECT_EQ(BattleSpeed, c.speed) << c.in;
    EXPECT_FLOAT_EQ(BattleSpeedScale, c.scale) << c.in;
    EXPECT_FLOAT_EQ(BattleSpeedScale2, 1.0f / c.scale) << c.in;
  }
}

TEST(MotionNames, DigitsTableAndUnknown) {
  struct Case { const char* name; s32 num; };
  const Case cases[] = {
      {"12", 112},   {"0", 100},     {"7abc", 107}, {"sp20", 46},  {"base", 0},  {"idle", 1},
      {"morph", 31}, {"sp6", 32},    {"sp5", 30},   {"get3", 25},  {"walk", 0},  {"", 0},
      {"SP20", 0},   {"99999999999999", 0x7fffffff},
  };
  for (const Case& c : cases) EXPECT_EQ(name_motnum(c.name), c.num) << c.name;
}

TEST(GameLoad, SceneNameFromTheSavedFieldOrTheFixedScene) {
  static _GAME_ENV env;
  char out[64];
  std::strcpy(env.headline.fld_fname, "c01_room");
  game_load_scene_name(out, sizeof out, env);
  EXPECT_STREQ(out, "scp_src/c01_room");
  // A field without a terminator is read inside the field only.
  std::memset(env.headline.fld_fname, 'x', sizeof env.headline.fld_fname);
  game_load_scene_name(out, sizeof out, env);
  EXPECT_EQ(std::string(out), "scp_src/" + std::string(32, 'x'));
  flag_bit_set(41, env);
  game_load_scene_name(out, sizeof out, env);
  EXPECT_STREQ(out, "scp_src/scene148");
}

TEST(DrawHook, ListenerFollowsTheCameraInBattlesOrWithThePlayer) {
  InitMatrixSystem();
  static _CAMERA cam;
  static _OBJECT player;
  cam.view[0] = 5.0f;
  struct Case { u32 flags; bool camera, player, listen; };
  const Case cases[] = {
      {0, true, true, true},
      {0, true, false, false},
      {0, false, true, false},
      {GAME_FLAG_BATTLE, true, false, true},
      {GAME_FLAG_BATTLE | GAME_FLAG_BATTLE_SCENE, true, false, true},
      {GAME_FLAG_BATTLE_SCENE, true, true, false},
  };
  for (const Case& c : cases) {
    GameFlag = c.flags;
    CurrentCamera = c.camera ? &cam : nullptr;
    Player1 = c.player ? &player : nullptr;
    tS3D_listener.SetUnitDistance(1.0f);
    MtxPtr before = pCurMatrix;
    GameUpdateDraw();
    EXPECT_EQ(tS3D_listener.GetUnitDistance() == 400.0f, c.listen) << c.flags << c.camera << c.player;
    EXPECT_EQ(pCurMatrix, before);
  }
  CurrentCamera = nullptr;
  Player1 = nullptr;
  GameFlag = 0;
}

// ---------------------------------------------------------------------------
// Party records

TEST(Party, RecordsLevelRowsNameAndFullRecovery) {
  // Character 1's name fills its field with no terminator; character 2 has
  // never been used (level 0); id 25 lies outside the characters (a damaged
  // save); character 4 has no rows.
  std::string text = party_test::forces() + "[pc_param.bin]\nrow 0\nid = 1\nname = " + std::string(31, 'A') + "\n" +
                     party_test::lv_row(1, 0, "0", "hp_max_2 = 100\nhp_max_3 = 100\n") +
                     party_test::lv_row(2, 50, "0", "hp_max_2 = 120\nhp_max_3 = 120\nforce_max_2 = 30\nforce_max_3 = 30\n") +
                     party_test::lv_row(3, 90, "0") + "row 0\nid = 2\n" + party_test::lv_row(1, 0, "0", "power_2 = 9\npower_3 = 9\n");
  party_test::Sheets sheets(text);
  _PC_PARAM_WORK& w = pc_param_work[1];
  w.tag->name[31] = 'A';  // the writer keeps a terminator: fill the field
  pc_lvup_calc(0, 1, 2);
  w.lv_tag = w.lv_tag_root;  // stale: the refresh looks the level up again
  GameEnv.pc_param_work[1].save.hp = 5;
  GameEnv.party_id[0] = 1;
  GameEnv.party_id[1] = 0;
  GameEnv.party_id[2] = 25;
  GameEnv.party_id[3] = 2;
  GameEnv2.party_pc[1] = &pc_param_work[5];
  GameEnv2.party_pc[2] = &pc_param_work[5];
  for (char16_t& u : gNum[25]) u = u'#';
  fs::path trace = fs::temp_directory_path() / ("gh_party_" + std::to_string(::getpid()) + ".txt");
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  party_change_end();
  gh_trace_close();
  EXPECT_EQ(GameEnv2.party_pc[0].get(), &w);
  EXPECT_EQ(GameEnv2.party_pc[1].get(), nullptr);
  EXPECT_EQ(GameEnv2.party_pc[2].get(), nullptr);
  EXPECT_EQ(GameEnv2.party_pc[3].get(), &pc_param_work[2]);
  EXPECT_EQ(w.lv_tag, w.lv_tag_root + 1);
  EXPECT_EQ(GameEnv.pc_param_work[2].save.lv, 1);  // first use: level 1
  EXPECT_EQ(pc_param_work[2].now.power, 9);
  // The leader's name fills the value slot up to its size.
  EXPECT_EQ(std::u16string(gNum[24]), std::u16string(15, u'A'));
  EXPECT_EQ(gNum[25][0], u'#');
  std::ifstream f(trace);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  fs::remove(trace);
  // One line per party member with a record, in slot order.
  size_t one = all.find("party 1 lv 2 hp_max 120 attack 0 defence 0 model 2001\n");
  size_t two = all.find("party 2 lv 1 hp_max 0 attack 9 defence 0 model 2002\n");
  EXPECT_NE(one, std::string::npos);
  EXPECT_NE(two, std::string::npos);
  EXPECT_LT(one, two);
  EXPECT_EQ(all.find("party 25"), std::string::npos);
  party_full_hpfp();
  EXPECT_EQ(GameEnv.pc_param_work[1].save.hp, 120);
  EXPECT_EQ(GameEnv.pc_param_work[1].save.fp, 30);
}

// ---------------------------------------------------------------------------
// With the real start-up on the synthetic disc

struct Flow : gh_test::StartUp {
  // Frames until `done` or the limit; the disc's host thread finishes what
  // it was given after each, so the count does not depend on the machine.
  template <class F>
  int frames_until(F done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      game_frame();
      dvd_test_wait_settled();
      ++n;
    }
    return n;
  }
};

TEST_F(Flow, WantedStageOnlyRisesAndStopsAtThree) {
  EXPECT_EQ(global_data_read_proc(), 1);  // the start-up asked for stage 1
  EXPECT_EQ(system_data_init, 1);
  global_data_read(7);
  EXPECT_EQ(global_data_read_proc(), 3);
  global_data_read(1);
  EXPECT_EQ(global_data_read_proc(), 3);
  s32 tasks = TsDrawGrp1.cnt;
  global_data_read(2);
  EXPECT_EQ(TsDrawGrp1.cnt, tasks);  // one loader task, however often asked
}

s32 g_seen[2];

TEST_F(Flow, LoaderWaitsForTheSecondStartUpStageThenReachesEachWantedStage) {
  s32 tasks = TsDrawGrp1.cnt;  // the anchor and the loader
  // Without the second start-up stage the first stage never starts its loads.
  frames_until([] { return false; }, 5);
  EXPECT_EQ(system_data_init, 1);
  EXPECT_EQ(count_trace("param_init_end"), 0);

  _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
    InitSystemWX();
    global_data_read(2);
    global_data_read_wait();
    g_seen[0] = system_data_init;
    global_data_read(3);
    global_data_read_wait();
    g_seen[1] = system_data_init;
    TsDoneOne(t);
  }, 0x4000);
  frames_until([] { return g_seen[1] != 0; }, 400);
  ASSERT_EQ(system_data_init, 4);
  EXPECT_EQ(g_seen[0], 3);  // stage 2 done, stage 3 not yet wanted
  EXPECT_EQ(g_seen[1], 4);
  EXPECT_TRUE(InitSystemWXEnd);
  EXPECT_LT(trace_line("init second stage done"), trace_line("param_init_end"));
  // The first stage built character 1 from the sheet at level 1.
  EXPECT_LT(trace_line("param_init_end"), trace_line("party 1 lv 1 hp_max "));
  EXPECT_EQ(GameEnv.pc_param_work[1].save.lv, 1);
  ASSERT_NE(pc_param_find(1), nullptr);
  EXPECT_EQ(pc_param_find(1)->now.hp_max, GameEnv.pc_param_work[1].save.lv_up.hp_max);
  EXPECT_GT(pc_param_find(1)->now.hp_max, 0);
  EXPECT_LT(trace_line("global data stage 1 done"), trace_line("global data stage 2 done"));
  EXPECT_LT(trace_line("global data stage 2 done"), trace_line("global data stage 3 done"));
  EXPECT_NE(treasure_open_fld, nullptr);
  EXPECT_NE(hkey_open_fld, nullptr);
  EXPECT_NE(rock_open_fld, nullptr);
  EXPECT_NE(rock_aft_fld, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(gomi_fld[i], nullptr);
    EXPECT_GT(gomi_fld_size[i], 0);
  }
  EXPECT_NE(dance_mot, nullptr);
  frames_until([] { return false; }, 2);
  EXPECT_EQ(TsDrawGrp1.cnt, tasks - 1);  // the loader has ended
  // Once everything is loaded nothing is waited for.
  global_data_read(3);
  _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
    global_data_read_wait();
    g_seen[0] = -1;
    TsDoneOne(t);
  }, 0x4000);
  game_frame();
  EXPECT_EQ(g_seen[0], -1);
}

TEST_F(Flow, LoadingASavedGameAsksForItsScene) {
  std::strcpy(LoadGameEnv.headline.fld_fname, "c02_farm");
  LoadGameEnv.bgm_no = 7;
  s32 tasks = TsCtrlGrp1.cnt;
  _TsCreate(&TsCtrlGrp1, [](_TsSys*) { game_load(); }, 0x4000);
  TsGrpExec(&TsCtrlGrp1);
  TsGrpExec(&TsCtrlGrp1);  // it stays, waiting to be ended
  EXPECT_EQ(TsCtrlGrp1.cnt, tasks + 1);
  EXPECT_TRUE(GameFlag & GAME_FLAG_LOAD);
  EXPECT_EQ(LoadGameEnv.bgm_no, 7);
  EXPECT_EQ(count_trace("scene request scp_src/c02_farm"), 1);

  flag_bit_set(41, LoadGameEnv);
  _TsCreate(&TsCtrlGrp3, [](_TsSys*) { game_load(); }, 0x4000);
  TsGrpExec(&TsCtrlGrp3);
  EXPECT_EQ(LoadGameEnv.bgm_no, 0);
  EXPECT_EQ(count_trace("scene request scp_src/scene148"), 1);
}

// A ring with the leader, two followers and two other objects. In ring order
// (next): root, n2, n1, f2, f1, p1; the walks go through prev.
TEST_F(Flow, PlacingALoadedGameMovesTheChainTheOthersAndTheTrail) {
  static _OBJECT o[5];  // p1, f1, f2, n1, n2
  static _OBJ_TRAIL trail;
  auto build = [] {
    std::memset(static_cast<void*>(o), 0, sizeof o);
    std::memset(static_cast<void*>(&trail), 0, sizeof trail);
    _OBJECT* order[] = {&ObjectRoot, &o[4], &o[3], &o[2], &o[1], &o[0]};
    for (int i = 0; i < 6; ++i) {
      order[i]->next = order[(i + 1) % 6];
      order[(i + 1) % 6]->prev = order[i];
    }
    for (int i = 0; i < 3; ++i) o[i].stat = OBJ_STAT_PARTY;
    for (_OBJECT& x : o) x.color[3] = 0.5f;
    o[0].scp_work = &trail;
    Player1 = &o[0];
  };
  for (int k = 0; k < 4; ++k) {
    GameEnv.player_obj[k] = {10.0f * k, 1.0f, 2.0f, static_cast<u16>(100 + k), 0, OBJ_STAT_PARTY | (1u << k), {}};
  }
  for (int j = 0; j < 3; ++j) GameEnv.other_obj[j] = {-1.0f - j, 0, 0, 0, 0, 0x10u + j, {}};
  GameEnv.move_pos[255][0] = 42.0f;

  // A damaged save with a trail longer than the record: cut to 256.
  build();
  GameEnv.move_pos_max = 300;
  GameFlag |= GAME_FLAG_LOAD;
  game_load_obj_set();
  EXPECT_FALSE(GameFlag & GAME_FLAG_LOAD);
  EXPECT_EQ(global_data_read_proc(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(o[k].pos[0], 10.0f * k);
    EXPECT_EQ(o[k].rot[1], 100 + k);
    EXPECT_EQ(o[k].stat, OBJ_STAT_PARTY | (1u << k));
    EXPECT_EQ(o[k].color[3], 1.0f);
  }
  EXPECT_EQ(o[3].pos[0], -1.0f);  // n1 comes first walking prev from the root
  EXPECT_EQ(o[3].stat, 0x10u);
  EXPECT_EQ(o[4].pos[0], -2.0f);
  EXPECT_EQ(o[4].color[3], 0.5f);
  EXPECT_EQ(trail.tmp_pos_max, 256);
  EXPECT_EQ(trail.tmp_pos[255][0], 42.0f);

  // No trail: the followers keep their alpha and the trail stays.
  build();
  GameEnv.move_pos_max = 0;
  GameFlag |= GAME_FLAG_LOAD;
  game_load_obj_set();
  EXPECT_EQ(o[0].color[3], 1.0f);
  EXPECT_EQ(o[1].color[3], 0.5f);
  EXPECT_EQ(trail.tmp_pos_max, 0);

  // Not entering from a save: nothing moves.
  build();
  game_load_obj_set();
  EXPECT_EQ(o[0].pos[0], 0.0f);
  EXPECT_EQ(o[3].stat, 0u);
  Player1 = nullptr;
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
}

}  // namespace
