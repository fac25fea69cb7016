// The battle command window driven frame by frame (the saved command, the
// hostile saves and character ids, sealed and absent members, cancel and
// the aborts, the wrap of the cursor, a second window) and the damage
// numbers' digits, places, bounce, life and colours.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "battle/btl_cmd.h"
#include "battle/btl_hud.h"
#include "battle/btl_sys.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/support/btl_fixture.h"
#include "tools/lib/save_writer.h"
#include "ui/n_easy.h"

namespace {
class CmdWindow : public LoaderTest {
 protected:
  _PC_PARAM_WORK pc{};
  PC_PARAM_SHEET_HEAD_TAG head{};
  _BTL_CHARA_STATE* st = &bsys.pc_stat[0];
  _BTL_CMD_RET* r = nullptr;
  void SetUp() override {
    LoaderTest::SetUp();
    btl_test_reset();
    easy_test_reset();
    GameFlag = GAME_FLAG_BATTLE;
    GameEnv.energy_timer = 100;
    std::memset(GameEnv.use_btlcmd_no, 0, sizeof GameEnv.use_btlcmd_no);
    std::memset(MPadData, 0, sizeof MPadData);
    *st = {};
    st->hp = st->hp_max = 50;
    st->param = &pc;
    pc.chara_tag = &head;
    head.id = 1;
    btl_fixture::gauges({{1, st}});
    TargetCurOn();
  }
  void TearDown() override {
    if (btl_cmd::work) TsDoneOne(btl_cmd::work->tp);
    btl_fixture::no_gauges();
    GameFlag = 0;
    std::memset(MPadData, 0, sizeof MPadData);
    LoaderTest::TearDown();
  }
  void open() { r = battle_command(st, TsCtrlGrp1_Dest); }
  // One frame with the bits given (trg and rpt alike).
  void step(u32 bits = 0) {
    MPadData[0].trg = MPadData[0].rpt = bits;
    TsGrpExec(&TsCtrlGrp1);
  }
  s32 csr() const { return btl_cmd::work ? btl_cmd::work->csr : -1; }
  s32 count(const char* line) { return trace_count(line); }
};
}  // namespace

// The cursor opens on the saved command of the character's slot (id 3
// slot 2, id 7 slot 0); a saved value outside 0..2 counts as 0; ids
// outside 1..3 and 7 read nothing and write nothing; the done step stores
// the cursor.
TEST_F(CmdWindow, OpensOnTheSavedCommandAndStoresIt) {
  struct Case {
    s32 id;
    u8 saved[3];
    s32 csr;
    u8 after[3];  // after one step down and a cancel
  } cases[] = {
      {1, {1, 0, 0}, 1, {2, 0, 0}},     {3, {0, 0, 2}, 2, {0, 0, 0}},   {7, {2, 1, 1}, 2, {0, 1, 1}},
      {2, {0, 3, 0}, 0, {0, 1, 0}},     {2, {0, 255, 0}, 0, {0, 1, 0}}, {0, {2, 2, 2}, 0, {2, 2, 2}},
      {4, {1, 1, 1}, 0, {1, 1, 1}},     {8, {2, 0, 1}, 0, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    head.id = u16(c.id);
    std::memcpy(GameEnv.use_btlcmd_no, c.saved, 3);
    open();
    EXPECT_EQ(csr(), c.csr) << "id " << c.id;
    step();
    step(0x2200);
    step(0x10);
    EXPECT_EQ(r->ret, -1);
    EXPECT_EQ(btl_cmd::work, nullptr);
    for (s32 i = 0; i < 3; ++i) EXPECT_EQ(GameEnv.use_btlcmd_no[i], c.after[i]) << "id " << c.id << " slot " << i;
  }
}

// The sample save's commands, through its image as a load reads it: the
// leader's window opens on "アイテム", member 2's on "ボンボン", member 3's
// on "フォース".
TEST_F(CmdWindow, OpensOnTheSampleSavesCommands) {
  static _GAME_ENV env;
  save_env_mid_game(env);
  std::vector<u8> im = save_image(env);
  game_env_from_image(im.data(), GameEnv);
  GameEnv.energy_timer = 100;
  for (const auto& [id, want] : {std::pair{1, 2}, {2, 1}, {3, 0}}) {
    head.id = u16(id);
    open();
    EXPECT_EQ(csr(), want) << "id " << id;
    step();
    step(0x10);
  }
}

// Up and down wrap with sound 80; cancel plays 86 and answers -1; the
// opening plays 85 and shows the cursor.
TEST_F(CmdWindow, CursorWrapsAndCancel) {
  TargetCurOff();
  open();
  EXPECT_TRUE(IsTargetCurOn());
  EXPECT_EQ(count("se play 85"), 1);
  step(0x10);
  EXPECT_EQ(r->ret, 0) << "the opening press is not read";
  const s32 moves[][2] = {{0x1100, 2}, {0x1100, 1}, {0x2200, 2}, {0x2200, 0}, {0x200, 1}, {0x1000, 0}};
  for (auto [bits, want] : moves) {
    step(bits);
    EXPECT_EQ(csr(), want) << std::hex << bits;
  }
  EXPECT_EQ(count("se play 80"), 6);
  EXPECT_EQ(btl_cmd::work->fnt_ctrl[0]->inf.col, 0xFFFF00u) << "the lit text";
  EXPECT_EQ(btl_cmd::work->fnt_ctrl[1]->inf.col, 0xFFFFFFu);
  EXPECT_EQ(btl_cmd::work->spr_ctrl[1]->inf.destination[1], -33.0f) << "the arrow at the lit row";
  step(0x10);
  EXPECT_EQ(count("se play 86"), 1);
  EXPECT_EQ(r->ret, -1);
}

// Sealed: "フォース" at alpha 128, deciding on it only plays 78; absent:
// all three refused.
TEST_F(CmdWindow, SealedAndAbsentRefuse) {
  st->stat = 0x100;
  open();
  step();
  _BTL_CMD_WORK* w = btl_cmd::work;
  EXPECT_EQ(w->fnt_ctrl[0]->inf.alpha_max, 128.0f);
  EXPECT_EQ(w->fnt_ctrl[1]->inf.alpha_max, 255.0f);
  EXPECT_EQ(w->fnt_ctrl[2]->inf.alpha_max, 255.0f);
  step(0x8);
  EXPECT_EQ(count("se play 78"), 1);
  EXPECT_EQ(w->proc, 0);
  EXPECT_EQ(count("battle command choice 0"), 0);
  st->stat = btl_stat::ABSENT;
  step(0x2200);
  step(0x8);
  for (s32 i = 0; i < 3; ++i) EXPECT_EQ(w->fnt_ctrl[i]->inf.alpha_max, 128.0f) << i;
  EXPECT_EQ(w->proc, 0);
  EXPECT_EQ(count("se play 78"), 2);
}

// Sealed while a page is open: the force page is closed and the window is
// back to choosing, shown; the bonbon page stays open for a sealed member.
TEST_F(CmdWindow, SealedWhileTheForcePageIsOpenClosesIt) {
  for (const s32 page : {0, 1}) {
    open();
    step();
    for (s32 k = 0; k < page; ++k) step(0x2200);
    step(0x8);
    _BTL_CMD_WORK* w = btl_cmd::work;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->proc, 1) << page;
    ASSERT_NE(w->page, nullptr);
    step();
    EXPECT_EQ(w->proc, 1) << "the page stays open " << page;
    st->stat = 0x100;
    step();
    EXPECT_EQ(w->proc, page == 0 ? 0 : 1) << page;
    EXPECT_EQ(w->ruv, page == 0 ? 0 : 1) << page;
    EXPECT_EQ(w->alpha_scale, page == 0 ? 1.0f : 0.0f) << page;
    EXPECT_EQ(count("battle command force page closed: sealed"), 1) << page;
    EXPECT_EQ(r->ret, 0) << "the window still open " << page;
    st->stat = 0;
    TsDoneOne(w->tp);
  }
}

// Each abort answers -1 and closes: HP 0, time up, no battle, a stopping
// state.
TEST_F(CmdWindow, AbortsAnswerMinusOne) {
  struct Case {
    const char* name;
    void (*set)(_BTL_CHARA_STATE*);
  } cases[] = {
      {"hp 0", [](_BTL_CHARA_STATE* s) { s->hp = 0; }},
      {"time up", [](_BTL_CHARA_STATE*) { GameEnv.energy_timer = 0; }},
      {"no battle", [](_BTL_CHARA_STATE*) { GameFlag &= ~GAME_FLAG_BATTLE; }},
      {"asleep", [](_BTL_CHARA_STATE* s) { s->stat = btl_stat::SLEEP; }},
      {"waiting", [](_BTL_CHARA_STATE* s) { s->stat = btl_stat::WATING; }},
  };
  for (const Case& c : cases) {
    open();
    step();
    c.set(st);
    step();
    EXPECT_EQ(r->ret, -1) << c.name;
    EXPECT_EQ(btl_cmd::work, nullptr) << c.name;
    st->hp = 50, st->stat = 0, GameEnv.energy_timer = 100, GameFlag |= GAME_FLAG_BATTLE;
  }
}

// A second window ends the first (its done step stores its cursor); a
// window without a parent task answers -1 at once.
TEST_F(CmdWindow, SecondWindowEndsTheFirstAndNoTaskAnswers) {
  open();
  step();
  step(0x2200);
  _BTL_CMD_WORK* first = btl_cmd::work;
  open();
  EXPECT_NE(btl_cmd::work, nullptr);
  EXPECT_EQ(GameEnv.use_btlcmd_no[0], 1);
  EXPECT_EQ(csr(), 1);
  (void)first;
  _BTL_CMD_RET* none = battle_command(st, nullptr);
  EXPECT_EQ(none->ret, -1);
  EXPECT_EQ(btl_cmd::work, nullptr);
}

namespace {
class Numbers : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();
    easy_test_reset();
    // World x, y straight to the screen about its centre.
    std::memset(WorldClipMatrix, 0, sizeof(Mtx44));
    WorldClipMatrix[0][0] = 1.0f / 320.0f;
    WorldClipMatrix[1][1] = -1.0f / 240.0f;
    WorldClipMatrix[3][3] = 1.0f;
  }
  // The newest number's work.
  static _BTL_NUM_WORK* newest() {
    _TsGrp& kids = TsCtrlGrp1_Dest->child;
    if (!kids.cnt) return nullptr;
    return static_cast<_BTL_NUM_WORK*>(reinterpret_cast<_TsSys*>(kids.prev)->work);
  }
  static s32 alive() { return TsCtrlGrp1_Dest->child.cnt; }
  static void step() { TsGrpExec(&TsCtrlGrp1); }
};
}  // namespace

// The digits: 0 one "0", 7 one, 45 two, 1234 "934" (hundreds capped),
// below 0 a "0".
TEST_F(Numbers, Digits) {
  struct Case {
    s32 num, digits, d[3];
  } cases[] = {{0, 1, {0, 0, 0}}, {7, 1, {7, 0, 0}}, {45, 2, {5, 4, 0}}, {100, 3, {0, 0, 1}},
               {1234, 3, {4, 3, 9}}, {-25, 1, {0, 0, 0}}};
  for (const Case& c : cases) {
    s32 d[3];
    EXPECT_EQ(btl_num_digits(c.num, d), c.digits) << c.num;
    for (s32 i = 0; i < 3; ++i) EXPECT_EQ(d[i], c.d[i]) << c.num << " place " << i;
  }
  const f32 p[4] = {0, 0, 0, 1};
  battle_num(p, 7, 0, 0);
  _BTL_NUM_WORK* w = newest();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->digit, 1);
  EXPECT_EQ(w->spr_ctrl[1]->inf.alpha_max, 0.0f) << "a place not needed";
  EXPECT_EQ(w->spr_ctrl[2]->inf.alpha_max, 0.0f);
  EXPECT_EQ(w->spr_ctrl[0]->inf.alpha_max, 255.0f);
}

// The place: index 1 sits 15 right and 25 down of index 0; past x 613 it
// is mirrored back; a short number is centred; option 0x1 shifts; the
// bounce rises 56 pixels in four frames and rests 56 up.
TEST_F(Numbers, PlacesAndBounce) {
  const f32 at[4] = {0, 0, 0, 1};  // screen (320, 240 - 5)
  battle_num(at, 123, 0, 0);
  _BTL_NUM_WORK* a = newest();
  battle_num(at, 123, 1, 0);
  _BTL_NUM_WORK* b = newest();
  step();
  EXPECT_EQ(b->pos2d[0] - a->pos2d[0], 15.0f);
  EXPECT_EQ(b->pos2d[1] - a->pos2d[1], 25.0f);
  EXPECT_EQ(a->pos2d[0], 320.0f);
  EXPECT_EQ(a->pos2d[1], 235.0f - 7.0f - 14.0f);
  std::vector<f32> ys;
  for (s32 i = 0; i < 20; ++i) ys.push_back(a->pos2d[1]), step();
  EXPECT_EQ(ys[3], 235.0f - 7.0f - 56.0f) << "56 up after four frames";
  EXPECT_EQ(a->pos2d[1], 235.0f - 7.0f - 56.0f) << "rests 56 up";
  const f32 right[4] = {300.0f, 0, 0, 1};  // screen x 620
  battle_num(right, 5, 0, 0);
  _BTL_NUM_WORK* m = newest();
  battle_num(right, 5, 0, btl_num_opt::SHIFT);
  _BTL_NUM_WORK* s = newest();
  step();
  EXPECT_EQ(m->pos2d[0], 613.0f - 7.0f - 18.0f) << "mirrored, then a single digit centred";
  EXPECT_EQ(s->pos2d[0], m->pos2d[0] + 9.0f);
  EXPECT_EQ(s->pos2d[1], m->pos2d[1] + 24.0f);
}

// 30 frames shown, one at alpha 0, then gone; colours by option (0x4 over
// 0x2).
TEST_F(Numbers, LifeAndColours) {
  const f32 at[4] = {0, 0, 0, 1};
  const u32 want[] = {0xFFFFFF, 0xF8E828, 0xB030F8, 0xB030F8};
  const s32 opts[] = {0, 2, 4, 6};
  for (s32 k = 0; k < 4; ++k) {
    battle_num(at, 42, 0, opts[k]);
    EXPECT_EQ(newest()->spr_ctrl[0]->inf.col, want[k]) << opts[k];
  }
  const s32 n = alive();
  _BTL_NUM_WORK* w = newest();
  for (s32 i = 0; i < 30; ++i) step();
  EXPECT_EQ(w->proc, 1);
  EXPECT_EQ(w->alpha_scale, 1.0f);
  step();
  EXPECT_EQ(w->alpha_scale, 0.0f);
  EXPECT_EQ(alive(), n);
  step();
  EXPECT_EQ(alive(), n - 4);
}
