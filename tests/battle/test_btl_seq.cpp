// Whole battles of encount_func over the disc's sheets and arenas: the
// battle test's row 20 won by throws and lost when the time runs out
// (answered 0 in place), set-up errors, a row whose map is missing, the
// ordered-kill kind's party swap, the part-time kind's item choice and the
// formation row 120.
#include <gtest/gtest.h>
#include <cstring>
#include "battle/bhit.h"
#include "battle/btl_encount.h"
#include "battle/btl_if.h"
#include "battle/btl_sys.h"
#include "effect/effect_res.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_mtx.h"
#include "effect/effect_res.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"

using namespace param_test;

namespace {
class BattleSeq : public LoaderTest {
 protected:
  std::vector<u8> bytes;
  std::unique_ptr<GuardedImage> img;
  static inline s32 result_;
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    btl_test_reset();
    param_data_reset();
    system_data_init = 4;  // the global data is in
    MainFuncInitFlag = 1;
    for (const char* f : {"map/btl/btl00/btl00.map", "map/btl/btl00/btl00.atb", "map/btl/btl01/btl01.map",
                          "map/btl/btl01/btl01.atb", "btl/1100.btl"})
      from_disc(f);
    from_disc("btl/2001.btl");
    from_disc("btl/1100.btl");  // enemy 100's model
    from_disc("btl/1101.btl");  // the formation's upper tiers
    from_disc("btl/1102.btl");
    // The leader's bonbon: without it nothing is thrown.
    from_disc("bonbon/o000/o000_01.mdl");
    effect_model_read("bonbon/o000/o000_01", 1);
    // The disc's sheets: the party's records and the battle test's row 20.
    QuietStderr quiet;
    bytes = param_pack_build(disc_tables());
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    GameEnv.party_id[0] = 1;
    GameEnv.party_id[1] = GameEnv.party_id[2] = 0;
    GameEnv.pc_param_work[1].save.lv = 1;
    GameEnv.pc_param_work[1].save.hp = 80;
    GameEnv.pc_param_work[1].save.lv_up.hp_max = 100;  // the disc's rows give no HP or speed
    GameEnv.pc_param_work[1].save.lv_up.speed = 20;
    GameEnv.pc_param_work[1].save.lv_up.power = 5;  // a throw takes 4 to 5 of the test ball's 8 HP
    party_change_end();
    ASSERT_NE(GameEnv2.party_pc[0].get(), nullptr);
    effect_model_read("bonbon/o000/o000_01", 1);
    obj_data_read(2001, 1, 0);
    ASSERT_TRUE(run_until([] { return obj_data_find(2001) && obj_data_find(2001)->proc != OBJ_DATA_LOADING; }));
  }
  void TearDown() override {
    param_data_reset();
    MainFuncInitFlag = 0;
    LoaderTest::TearDown();
  }
  // The battle in a task, frame by frame with the battle's groups, the fades
  // and the control hook; `press` holds pad 0's decide down (for the
  // result texts) and throws: the stick tilted five frames (a small
  // charge), then let go.
  bool fight(s32 id, s32 mode, bool press) {
    start_task([id, mode] {
      encount_tile_set(id);
      result_ = encount_func(mode);
    });
    // The result texts wait for decide once the fight is over.
    bool fought = false;
    for (int i = 0; i < 900 && !task_done_; ++i) {
      fought = fought || (GameFlag & GAME_FLAG_BATTLE);
      MPadData[0].trg = press || (fought && !(GameFlag & GAME_FLAG_BATTLE)) ? 0x8 : 0;
      MPadData[0].stick[1][2] = s16(press && i % 6 < 5 ? 127 : 0);
      TsGrpExec(&TsCtrlGrp2);
      ExecPrgList(CtrlGrpTbl[0]);
      btl_obj_ctrl_update();
      bhit_calc();
      ++FrameCtrlCount;
      frame();
    }
    MPadData[0].trg = 0;
    MPadData[0].stick[1][2] = 0;
    return task_done_;
  }
};
}  // namespace

TEST_F(BattleSeq, AScriptedBattleWonByThrows) {
  ASSERT_TRUE(fight(20, 1, true));

  EXPECT_EQ(result_, 1);
  EXPECT_EQ(trace_count("battle start 20 map btl01 kind 0 mode 1"), 1);
  EXPECT_EQ(trace_count("battle end won"), 1);
  // Enemy 114 pays 100 to 120 experience (level 2 at 100), 50 to 80 in
  // money and a herb; the level rise takes the best grade, although the
  // ten-second clock leaves less than the lowest grade's 1080 frames.
  EXPECT_EQ(bsys.result.flag, 8);
  EXPECT_EQ(bsys.result.ene_c, 1);
  EXPECT_EQ(bsys.result.money, GameEnv.money);
  EXPECT_GE(GameEnv.money, 50);
  EXPECT_LE(GameEnv.money, 80);
  EXPECT_GE(bsys.result.experience, 100);
  EXPECT_EQ(GameEnv.pc_param_work[1].save.exp, bsys.result.experience);
  EXPECT_EQ(GameEnv.pc_param_work[1].save.lv, 2);
  EXPECT_EQ(bsys.result.lv_up_no[0], 1);
  EXPECT_EQ(GameEnv.item[1], 1);
  EXPECT_EQ(bsys.init, 0);
  EXPECT_GE(GameEnv.pc_param_work[1].save.hp, 1);
  // None of the battle's bits stay.
  EXPECT_EQ(GameFlag & 0x83204d0u, 0u);
  EXPECT_EQ(GameFlag & (GAME_FLAG_BATTLE_EXIT | GAME_FLAG_BOSS | GAME_FLAG_EVENT_BATTLE), 0u);
  EXPECT_EQ(btl_obj_root.next, &btl_obj_root);
}

TEST_F(BattleSeq, AScriptedTimeOutAnswersZeroInPlace) {
  ASSERT_TRUE(fight(20, 1, false));
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(trace_count("battle clock start 10 10"), 1);
  EXPECT_EQ(trace_count("battle clock 0"), 1);
  EXPECT_EQ(trace_count("battle end lost"), 1);
  EXPECT_EQ(trace_count("battle result kind 0 time out mode 1 opt 0: code 16 exp 0 money 0 drops 0"), 1);
  EXPECT_EQ(GameFlag & GAME_FLAG_BATTLE_LOST, 0u);  // no scene change
  EXPECT_GE(GameEnv.pc_param_work[1].save.hp, 1);
}

TEST_F(BattleSeq, ASetUpErrorIsNoWinForAScript) {
  // The screen capture is drawn in the frame the set-up fails in: its block
  // outlives that frame's lists and goes some frames later.
  constexpr u32 kCapture = 640 * 480 * 4;
  void* capture = ScreenSaveBuf = _vq_malloc(kCapture);
  ASSERT_NE(capture, nullptr);
  ASSERT_TRUE(fight(8, 1, false));
  EXPECT_EQ(ScreenSaveBuf, nullptr);
  EXPECT_GE(vq_block_size(capture), kCapture) << "freed while the frame's lists still draw it";
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_LT(vq_block_size(capture), kCapture) << "the capture is kept";
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(dev_message("no battle: a scripted battle answers 0"));
  EXPECT_EQ(encount_tile_get(), 0);
  ASSERT_TRUE(fight(8, 0, false));
  EXPECT_EQ(result_, 1);  // a field battle counts it as held
  EXPECT_EQ(GameFlag & ~0x7cdfbe2fu, 0u);  // none of the battle's bits stay
}

TEST_F(BattleSeq, AMissingMapPlaysOnTheFallbackAndAMissingAreaHoldsNoBattle) {
  ASSERT_TRUE(fight(21, 1, true));
  EXPECT_EQ(result_, 1);
  EXPECT_TRUE(dev_message("用意されていない戦闘マップです"));
  EXPECT_TRUE(dev_message("btl99"));
  EXPECT_EQ(trace_count("battle start 21 map btl00 kind 0 mode 1"), 1);
  EXPECT_EQ(trace_count("battle end won"), 1);
  ASSERT_TRUE(fight(22, 1, false));
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(dev_message("encount_func:指定のエリアがありません"));
  EXPECT_EQ(trace_count("battle start 22 map btl01 kind 0 mode 1"), 0);
  EXPECT_EQ(trace_count("battle end won"), 1);
}

// Kind 2 fights with character 7 alone in slot 0, who fells enemy 210,
// the first of the order, and puts the party back.
TEST_F(BattleSeq, TheOrderedKillKindSwapsThePartyAndPutsItBack) {
  GameEnv.party_id[1] = 2;
  party_change_end();
  ASSERT_TRUE(fight(24, 1, true));
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(trace_count("battle start 24 map btl01 kind 2 mode 1"), 1);
  EXPECT_EQ(trace_count("battle entry pc 0 chara 7 hp 40/40 fp 0/0"), 1);
  EXPECT_EQ(trace_count("battle end won"), 1);
  EXPECT_EQ(GameEnv.party_id[0], 1);
  EXPECT_EQ(GameEnv.party_id[1], 2);
  EXPECT_EQ(GameFlag & GAME_FLAG_PARTY_SWAP, 0u);
}

// Row 120 places its three groups by area row 4, whatever the draw, each
// on the tier of its enemy's height: group 0 (enemy 100, height 1) on F 1,
// 7, C 3, B 4, 8; group 1 (106, height 2) on F 3, C 5, B 2, 10; group 2
// (107, height 3) on F 5, C 1, B 6.
TEST_F(BattleSeq, TheFormationRowFillsItsSlots) {
  ENEMY_ENCOUNTER_SHEET_TAG* row = find_ENEMY_ENCOUNTER_SHEET(120);
  ENEMY_AREA_PARAM_SHEET_TAG* area = find_ENEMY_AREA_PARAM_SHEET(4);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(area, nullptr);
  start_task([row, area] { entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, row, area, 0); });
  ASSERT_TRUE(run_until([this] { return task_done_; }));
  const struct {
    s32 f[9], c[8], b[13];
  } want[3] = {
      {{0, 100, 0, 0, 0, 0, 0, 100, 0}, {0, 0, 0, 100, 0, 0, 0, 0}, {0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0}},
      {{0, 0, 0, 106, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 106, 0, 0}, {0, 0, 106, 0, 0, 0, 0, 0, 0, 0, 106, 0, 0}},
      {{0, 0, 0, 0, 0, 107, 0, 0, 0}, {0, 107, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 107, 0, 0, 0, 0, 0, 0}},
  };
  for (int y = 0; y < 3; ++y) {
    const _BTL_ENTRY_ROW& t = def_btl_entry.tbl[y];
    for (int x = 0; x < 9; ++x) EXPECT_EQ(t.F[x], want[y].f[x]) << y << " F" << x;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(t.C[x], want[y].c[x]) << y << " C" << x;
    for (int x = 0; x < 13; ++x) EXPECT_EQ(t.B[x], want[y].b[x]) << y << " B" << x;
  }
  EXPECT_EQ(def_btl_entry.tbl[0].FG[1], 0);
  EXPECT_EQ(def_btl_entry.tbl[1].CG[5], 1);
  EXPECT_EQ(def_btl_entry.tbl[2].BG[6], 2);
  EXPECT_EQ(def_btl_entry.model_list[0], 100);
  EXPECT_EQ(def_btl_entry.model_list[1], 101);
  EXPECT_EQ(def_btl_entry.model_list[2], 102);
  EXPECT_EQ(def_btl_entry.flag, BTL_ENTRY_ORDINARY);
  ASSERT_NE(obj_data_find(1100), nullptr);  // the pack the loader names for model 100
  EXPECT_EQ(obj_data_find(1100)->proc, OBJ_DATA_READY);
  EXPECT_FALSE(dev_message("用意されていないキャラクタです"));
}

// The surprise kinds over enemies entered from the disc's row 100, whose
// own tasks begin their surprise action once their gauges are full: the
// start waits for that, then lets them go with less than half a gauge.
TEST_F(BattleSeq, EachSurpriseKindWaitsForTheEnemiesToBegin) {
  for (s32 t : {1, 2, 3}) {
    SCOPED_TRACE(t);
    btl_test_reset();
    _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[0].C[3];
    // The entry waits for the enemy's pack: it runs as task code.
    static s32 entered;
    entered = 0;
    start_task([o] { entered = battle_ene_entry(o, 100, 3, 0, 1, 0); });
    ASSERT_TRUE(run_until([] { return task_done_; }));
    ASSERT_EQ(entered, 1);
    _BTL_ENTRY e{};
    e.first_attack_type[0] = t;
    e.first_attack_par[0] = 1000;
    bsys.init = 1;
    bsys.tgt_y = -1;
    bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, 0x4000);
    const s32 lo = t == 1 ? 500 : t == 2 ? 300 : 0;
    bool held = false;
    start_task([&e] { battle_start_event(&e); });
    for (int i = 0; i < 400 && !task_done_; ++i) {
      TsGrpExec(&TsCtrlGrp2);
      frame();
      if (task_done_ || bsys.first_attack != t) continue;
      held = true;
      EXPECT_NE(o->_bw.stat & btl_stat::FIRST_HELD, 0);
      EXPECT_GE(bsys.pc_stat[0].energy, lo);
      EXPECT_LE(bsys.pc_stat[0].energy, 800);
    }
    ASSERT_TRUE(task_done_);
    EXPECT_TRUE(held);
    EXPECT_EQ(e.first_attack, t);
    EXPECT_EQ(bsys.first_attack, 0);
    EXPECT_EQ(o->_bw.stat & (btl_stat::FIRST_HELD | btl_stat::FIRST_BEGUN), 0);
    EXPECT_LT(o->_bw.energy, 500);
    battle_ene_release(o, 0);
    TsDoneOne(bsys.tp);
  }
}

// The bonbon part-time battle (row 23, kind 1) by the part-time items the
// bag holds: with neither, or both, the question is asked (decide takes
// the answer under the cursor, which starts on the last word, the plain
// item; with neither the bag is given one); with only one, no question,
// that item's branch. The X branch puts the flying coating (item 239,
// type 2) in the leader's slot 0, the other clears it. The day's
// part-time count is 16 bits and stops at its top.
TEST_F(BattleSeq, ThePartTimeItemsAskOnlyWhenTheChoiceIsOpen) {
  from_disc("btl/2135.btl");  // character 5's figure
  struct Case {
    const char* what;
    s8 plain, x;  // bag counts of items 237 and 238 before
    bool asked;
    u8 coating[2];
    s8 plain_after;
    s16 count, count_after;
  };
  const Case cases[] = {
      {"neither: asked, the plain one given", 0, 0, true, {0, 0}, 1, 0, 1},
      {"both: asked, nothing given", 1, 1, true, {0, 0}, 1, 5, 6},
      {"only the X one", 0, 1, false, {239, 0x82}, 0, 0x7fff, 0x7fff},
      {"only the plain one", 1, 0, false, {0, 0}, 1, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnv.item[237] = c.plain;
    GameEnv.item[238] = c.x;
    GameEnv.int_flag[34] = c.count;
    _PC_EQUIP* eq = pc_equip_get(5);
    ASSERT_NE(eq, nullptr);
    eq->bonbon_coating[0][0] = 77, eq->bonbon_coating[0][1] = 1;
    trace();
    seen.clear();  // this case's lines only
    ASSERT_TRUE(fight(23, 1, true));
    EXPECT_EQ(trace_count("battle start 23 map btl01 kind 1 mode 1"), 1);
    s32 asked = 0;
    for (const std::string& l : trace()) asked += l.rfind("msg start 740029 ", 0) == 0;
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(eq->bonbon_coating[0][0], c.coating[0]);
    EXPECT_EQ(eq->bonbon_coating[0][1], c.coating[1]);
    EXPECT_EQ(GameEnv.item[237], c.plain_after);
    EXPECT_EQ(GameEnv.item[238], c.x);
    EXPECT_EQ(GameEnv.int_flag[34], c.count_after);
    EXPECT_EQ(GameEnv.party_id[0], 1);  // the party is back
  }
}

// No room for the screen capture: the battle is fought without it (no
// picture held up while loading), and says so.
TEST_F(BattleSeq, NoRoomForTheCaptureFightsWithoutIt) {
  constexpr u32 kCapture = 640 * 480 * 4, kLeave = kCapture - (64u << 10);
  ScreenSaveBuf = nullptr;
  const vq_retry_func retry = gCurHeap->retry_func;
  gCurHeap->retry_func = nullptr;  // no overflow into the file cache
  std::vector<void*> held;  // every gap left smaller than the capture
  for (;;) {
    const u32 largest = vq_heap_info(gCurHeap)->free_max;
    if (largest < kCapture) break;
    void* p = _vq_malloc(largest - kLeave);
    ASSERT_NE(p, nullptr);
    held.push_back(p);
  }
  const bool done = fight(20, 1, true);
  for (void* p : held) _vq_free(p);
  gCurHeap->retry_func = retry;
  ASSERT_TRUE(done);
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(trace_count("battle end won"), 1);
  EXPECT_TRUE(dev_message("encount_func: no room for the screen capture"));
  EXPECT_EQ(ScreenSaveBuf, nullptr);
}
