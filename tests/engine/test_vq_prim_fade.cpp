// Fades and cross-fades as program-list cells: the cover each draw records,
// the end of a fade, the smooth turn, and the cross-fade's steps.
#include <gtest/gtest.h>
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"
#include "test_vq_tex_record.h"
#include "tests/engine/pkt_fixture.h"

namespace {
class Fade : public ::testing::Test {
 protected:
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    InitMatrixSystem();
  }
  void TearDown() override { GXHostResetForTest(); }
  static void control() { ExecPrgList(CtrlGrpTbl[0]); }
  // Runs the fade's draw and returns the colours of the rectangles it
  // recorded into list (material colours, in order).
  static std::vector<u32> draw(_PRIM_LIST* list = ScreenPrim) {
    _PRIM_ENTRY* from = list->cur;
    ExecPrgList(&gSystemGrp[PRG_DRAW0 + 2]);
    return colours(list, from);
  }
  static std::vector<u32> colours(_PRIM_LIST* list, _PRIM_ENTRY* from) {
    std::vector<u32> out;
    for (_PRIM_ENTRY* e = from; e < list->cur; ++e) {
      gxrec::Log log;
      gxs::VtxState vs;
      EXPECT_TRUE(gxs::run(from_addr32<u8>(e->addr), e->size, &log, vs));
      out.push_back(log.last(gxs::kChanMat, GX_COLOR0A0).at(1));
    }
    return out;
  }
  static bool list_empty(_CELL_HEAD* h) { return h->next == reinterpret_cast<_PRG_CELL*>(h); }
};
}  // namespace

TEST_F(Fade, FadeOutCoversStepByStepAndStays) {
  EXPECT_EQ(IsFadeEnd(), 1);
  FadePlist(WindowPrim);  // nothing to move
  _FADE_ENV* f = FadeSet(FADE_OUT, 30);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(draw(), std::vector<u32>{8});  // one step already taken: near clear
  for (int i = 0; i < 29; ++i) control();
  EXPECT_EQ(IsFadeEnd(), 0);
  control();
  EXPECT_NE(IsFadeEnd(), 0);
  EXPECT_EQ(f->alpha, kFadeFull);
  for (int i = 0; i < 3; ++i) {
    control();
    EXPECT_EQ(draw(), std::vector<u32>{255});  // a finished fade out keeps its cover
  }
  EXPECT_EQ(FadeEnv, f);
  // The same request again changes nothing, whatever its length.
  EXPECT_EQ(FadeSet(FADE_OUT, 60), f);
  EXPECT_EQ(f->da, kFadeFull / 30);
  EXPECT_NE(f->mode & FADE_END, 0);
}

TEST_F(Fade, ZeroFrameFadeInIsOneStepAndGoes) {
  FadeSet(FADE_IN, 0);
  EXPECT_EQ(FadeEnv->da, kFadeFull);
  control();
  EXPECT_EQ(draw(), std::vector<u32>{0});
  EXPECT_EQ(FadeEnv, nullptr);
  EXPECT_TRUE(list_empty(CtrlGrpTbl[0]));
  EXPECT_EQ(IsFadeEnd(), 1);
}

// Turning a running fade round smoothly keeps the cover it has reached, in
// both directions, and then moves it the new way.
TEST_F(Fade, SmoothTurnKeepsTheCoverReached) {
  FadeSet(FADE_OUT, 30);
  for (int i = 0; i < 15; ++i) control();
  const s32 reached = fade_cover(FadeEnv);
  EXPECT_GT(reached, 100);
  EXPECT_LT(reached, 200);
  FadeSet(FADE_IN | FADE_SMOOTH, 30);
  EXPECT_NEAR(fade_cover(FadeEnv), reached, 2);
  control();
  const s32 lighter = fade_cover(FadeEnv);
  EXPECT_LT(lighter, reached);
  EXPECT_GE(lighter, reached - 12);
  FadeSet(FADE_OUT | FADE_SMOOTH, 30);  // and back again
  EXPECT_NEAR(fade_cover(FadeEnv), lighter, 2);
  // Same direction, other colour: no turn, the progress stays.
  const s32 alpha = FadeEnv->alpha;
  FadeSet(FADE_OUT | FADE_WHITE_UNDER | FADE_SMOOTH, 30);
  EXPECT_EQ(FadeEnv->alpha, alpha);
  // Without the smooth bit a new fade starts from its end.
  FadeSet(FADE_IN, 30);
  EXPECT_EQ(fade_cover(FadeEnv), 248);
}

TEST_F(Fade, WhiteAndGamePictureCovers) {
  FadeSet(FADE_OUT | FADE_WHITE, 4);
  EXPECT_EQ(draw(), std::vector<u32>{0xFFFFFF00u | 64});
  _PRIM_ENTRY* post = PostEffectPrim->cur;
  FadeSet(FADE_OUT | FADE_GAME, 4);
  EXPECT_EQ(draw(), std::vector<u32>{64});
  EXPECT_EQ(colours(PostEffectPrim, post), std::vector<u32>{0x000000FFu});  // the game picture at once
  FadeSet(FADE_OUT | FADE_WHITE_UNDER, 4);
  EXPECT_EQ(draw(), (std::vector<u32>{0xFFFFFFFFu, 64}));
  FadePlist(PostEffectPrim);
  post = PostEffectPrim->cur;
  draw(PostEffectPrim);
  EXPECT_EQ(PostEffectPrim->cur - post, 2);
}

TEST_F(Fade, CrossFadeHoldsThenStepsOutAndGoes) {
  _CROSS_FADE* c = CrossFade(16, -1, 128.0f, 0.0f);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->a, 128 * 4096);
  EXPECT_EQ(c->da, -128 * 4096 / 16);
  for (int i = 0; i < 5; ++i) ExecPrgList(CtrlGrpTbl[3]);
  EXPECT_EQ(c->a >> 12, 128);  // held until the new picture is ready
  c->delay = 0;
  for (int i = 0; i < 8; ++i) ExecPrgList(CtrlGrpTbl[3]);
  EXPECT_EQ(c->a >> 12, 64);  // half-way
  for (int i = 0; i < 8; ++i) ExecPrgList(CtrlGrpTbl[3]);
  EXPECT_EQ(c->a, 0);
  EXPECT_FALSE(list_empty(CtrlGrpTbl[3]));
  ExecPrgList(CtrlGrpTbl[3]);  // the 17th step removes it
  EXPECT_TRUE(list_empty(CtrlGrpTbl[3]));
}

TEST_F(Fade, CrossFadeOfNoFramesIsOneStep) {
  _CROSS_FADE* c = CrossFade(0, 0, 128.0f, 0.0f);
  EXPECT_EQ(c->da, -128 * 4096);
  ExecPrgList(CtrlGrpTbl[3]);
  EXPECT_EQ(c->a, 0);
  ExecPrgList(CtrlGrpTbl[3]);
  EXPECT_TRUE(list_empty(CtrlGrpTbl[3]));
  _CROSS_FADE* d = CrossFade(-3, 2, 0.0f, 100.0f);
  EXPECT_EQ(d->da, 100 * 4096);
}
