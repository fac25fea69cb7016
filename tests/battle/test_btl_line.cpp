// Sparks, trail lines, the screen wipe and the hit flash, stepped by hand:
// the wipe's tiles and demo sparks are tasks under the field group's anchor,
// battle sparks under the battle group's, the flash a cell of list 0.
#include <gtest/gtest.h>
#include <vector>
#include "battle/btl_line.h"
#include "engine/vq_fb.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "tests/battle/btl_obj_fixture.h"

namespace {
class BtlLine : public BtlObjTest {
 protected:
  void SetUp() override {
    BtlObjTest::SetUp();
    InitMatrixSystem();  // the sine table of the sparks' directions
    MainFuncInitFlag = 1;
    game_srand(7);
  }
  // The tiles in the order they were made: rows top down, columns left to right.
  static std::vector<_WIPE_TILE_WORK*> tiles() {
    std::vector<_WIPE_TILE_WORK*> out;
    for (_QNODE* n = TsCtrlGrp2_Dest->child.next; n != qlist_end(&TsCtrlGrp2_Dest->child); n = n->next)
      out.push_back(static_cast<_WIPE_TILE_WORK*>(reinterpret_cast<_TsSys*>(n)->work));
    return out;
  }
  static void steps(_TsGrp* g, int n) {
    for (int i = 0; i < n; ++i) TsGrpExec(g);
  }
  static _SPARK_PARAM burst(s16 lines, s16 len_r) {
    _SPARK_PARAM p{};
    p.line_c = lines;
    p.line_len_r = len_r;
    p.pow = 3.0f;
    p.pow_r = 2.0f;
    p.width = 1.0f;
    p.life = 20;
    p.line_alpha_sub = 0.1f;
    p.g = 0.3f;
    p.f = p.af = p.e = 0.9f;
    p.type = 1;
    return p;
  }
};

constexpr f32 kAt[4] = {0, -20, 0, 1};

// The wipe of the battle start: the first tile shrinks at the first step,
// the last waits 3 x (7 + 5) steps and takes 20 more, ending at the 57th.
TEST_F(BtlLine, TheWipeSweepsFromTheTopLeftAndEndsAtTheFiftySeventhStep) {
  screen_wipe_start(20, 3);
  ASSERT_EQ(screen_wipe_check(), 48);
  std::vector<_WIPE_TILE_WORK*> t = tiles();
  ASSERT_EQ(t.size(), 48u);
  _WIPE_TILE_WORK *first = t[0], *last = t[47];
  EXPECT_EQ(last->x, 560.0f);
  EXPECT_EQ(last->y, 400.0f);
  EXPECT_EQ(t[9]->wait, 3 * (1 + 1));  // row 1, column 1
  screen_wipe_pause(1);
  steps(&TsCtrlGrp2, 5);
  EXPECT_EQ(first->scl, 0.0f);  // held: nothing moves
  EXPECT_EQ(last->wait, 36);
  screen_wipe_pause(0);
  steps(&TsCtrlGrp2, 1);
  EXPECT_FLOAT_EQ(first->scl, 0.05f);
  steps(&TsCtrlGrp2, 35);
  EXPECT_EQ(last->scl, 0.0f);
  steps(&TsCtrlGrp2, 1);  // 37th: the last tile's first step
  EXPECT_FLOAT_EQ(last->scl, 0.05f);
  steps(&TsCtrlGrp2, 19);
  EXPECT_NEAR(last->scl, 1.0f, 1e-5f);
  EXPECT_EQ(screen_wipe_check(), 1);
  steps(&TsCtrlGrp2, 1);
  EXPECT_EQ(screen_wipe_check(), 0);
  EXPECT_EQ(TsCtrlGrp2_Dest->child.cnt, 0);
  EXPECT_GE(trace_at("battle wipe ended"), 0);
}

// No steps asked for: the tiles end at their first step (no division by
// zero), and without a saved picture a tile draws nothing.
TEST_F(BtlLine, AWipeWithoutStepsEndsAtOnceAndDrawsNothingWithoutAPicture) {
  ASSERT_EQ(ScreenSaveBuf, nullptr);
  for (s32 f1 : {0, -4}) {
    screen_wipe_start(f1, 3);
    TsGrpExecDraw(&TsCtrlGrp2);  // no picture, no draw (no list in this fixture)
    steps(&TsCtrlGrp2, 1);
    EXPECT_EQ(screen_wipe_check(), 0) << f1;
  }
  // A map jump ends the tiles: the count follows.
  screen_wipe_start(20, 3);
  MapJumpDoneExe();
  EXPECT_EQ(screen_wipe_check(), 0);
}

// A queued flash with wait 1 plays at its second step and its cell goes;
// an absent entry plays nothing and the cell goes all the same.
TEST_F(BtlLine, AHitFlashPlaysAtItsSecondStep) {
  call_hit_effect(kAt, 3, 1, 0);
  _CELL_HEAD* list = &gSystemGrp[PRG_CTRL0];
  ExecPrgList(list);
  EXPECT_EQ(trace_at("battle flash 3 absent"), -1);
  ExecPrgList(list);
  EXPECT_GE(trace_at("battle flash 3 absent"), 0);
  EXPECT_EQ(list->next, reinterpret_cast<_PRG_CELL*>(list));
}

// More than 32 lines give no burst; a demo burst outside a demo ends at its
// first step, unseen; life 0 fades from the first step.
TEST_F(BtlLine, SparksRefusedEndedOrFadingAtOnce) {
  _SPARK_PARAM p = burst(33, 3);
  EXPECT_EQ(spark_effect(kAt, 0.0f, &p, 0), nullptr);
  EXPECT_GE(trace_at("battle spark refused: 33 lines"), 0);
  p.line_c = 32;
  _SPARK_WORK* demo = spark_effect(kAt, 0.0f, &p, 1);
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(TsCtrlGrp2_Dest->child.cnt, 1);
  steps(&TsCtrlGrp2, 1);
  EXPECT_EQ(demo->end, 1);
  EXPECT_EQ(TsCtrlGrp2_Dest->child.cnt, 0);
  EXPECT_EQ(demo->line_len[0], 3);  // never stepped: only the start points
  p.life = 0;
  p.line_alpha_sub = 0.25f;
  _SPARK_WORK* w = spark_effect(kAt, 0.0f, &p, 0);
  ASSERT_NE(w, nullptr);
  steps(&TsCtrlBGrp2, 1);
  EXPECT_EQ(w->end, 0);
  EXPECT_EQ(w->line_alpha[5], 0.75f);
  steps(&TsCtrlBGrp2, 3);
  EXPECT_EQ(w->end, 1);  // all faded at the fourth
  EXPECT_EQ(TsCtrlBGrp2_Dest->child.cnt, 0);
}

// Random trail lengths stay inside the 32 points however the callers raise
// or lower them (a length of 5 + 55 or a remainder by -2 otherwise), and
// the lines bounce off the floor.
TEST_F(BtlLine, SparkTrailsStayInsideTheirPointsForAnyRandomLength) {
  for (s16 r : {s16(60), s16(-3), s16(27)}) {
    _SPARK_PARAM p = burst(32, r);
    p.life = 1000;
    _SPARK_WORK* w = spark_effect(kAt, 0.0f, &p, 0);
    ASSERT_NE(w, nullptr);
    steps(&TsCtrlBGrp2, 40);
    for (s32 i = 0; i < 32; ++i) {
      EXPECT_GE(w->line_len_max[i], 5) << r;
      EXPECT_LE(w->line_len_max[i], r < 0 ? 5 : 32) << r;
      EXPECT_EQ(w->line_len[i], w->line_len_max[i] - 1) << r;
      EXPECT_LE(w->line_pos[i][1], 0.0f + 20.0f) << "bounced back above the floor";
    }
    TsDoneOne(reinterpret_cast<_TsSys*>(TsCtrlBGrp2_Dest->child.next));
  }
}

// A trail: a full one holds 31 points in either mode; life 0 fades and
// ends, -1 never fades, a positive life counts down to the fading state.
TEST_F(BtlLine, TrailLinesHoldThirtyOnePointsAndFadeByTheirLife) {
  _D3LINE_ARG a{};
  a.len = 27;
  a.len_r = 60;
  a.alpha_sub = 0.5f;
  a.life = -1;
  a.cola[0] = a.colb[0] = 255;
  _D3LINE_WORK w{};
  d3line_one_init(&w, kAt, &a);
  EXPECT_EQ(w.len_max, 32);
  EXPECT_EQ(w.len, 1);
  for (s32 mode : {0, 1}) {
    for (int i = 0; i < 40; ++i) {
      w.pos[0] = f32(i);
      EXPECT_EQ(d3line_one_update(&w, mode), 0);
    }
    EXPECT_LE(w.len, 31) << mode;
    EXPECT_EQ(w.vtx[0][0], 39.0f);
  }
  EXPECT_EQ(w.alpha, 1.0f);
  w.life = 2;
  d3line_one_update(&w, 0);
  d3line_one_update(&w, 0);
  EXPECT_EQ(w.alpha, 1.0f);
  EXPECT_EQ(w.life, 0);
  EXPECT_EQ(d3line_one_update(&w, 0), 0);
  EXPECT_EQ(w.alpha, 0.5f);
  EXPECT_EQ(d3line_one_update(&w, 0), 1);
  EXPECT_EQ(w.end, 1);
  EXPECT_EQ(d3line_one_update(&w, 0), 1);
}

// A battle torn down with bursts (battle and demo) and a flash pending: the
// tasks' done steps and the list's clean-up free each record once, the
// bursts' works after their delay.
TEST_F(BtlLine, ATearDownFreesPendingSparksAndFlashesOnce) {
  const s32 before = blocks();
  _SPARK_PARAM p = burst(16, 3);
  p.life = 100;
  ASSERT_NE(spark_effect(kAt, 0.0f, &p, 0), nullptr);
  ASSERT_NE(spark_effect(kAt, 0.0f, &p, 0), nullptr);
  call_hit_effect(kAt, 3, 30, 0);
  screen_wipe_start(20, 3);
  steps(&TsCtrlBGrp2, 2);
  MapJumpDoneExe();
  DeleteAllPrgList(&gSystemGrp[PRG_CTRL0]);
  EXPECT_EQ(TsCtrlBGrp2_Dest->child.cnt, 0);
  EXPECT_EQ(screen_wipe_check(), 0);
  frames(1);  // the bursts' works go 4 frames after their end
  EXPECT_EQ(blocks(), before);
}

TEST(BtlLineColour, PacksAlphaRedGreenBlueRedHighAlphaLow) {
  const u8 argb[4] = {0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(line_colour_pack(argb), 0x22334411u);
}
}  // namespace
