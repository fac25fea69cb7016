// Easy 2D objects driven frame by frame: the control cells of program list
// 1 and the shared draw cell of list 16 run as the main loop runs them.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "base/dev_line.h"
#include "engine/s_system.h"
#include "game/debug_print.h"
#include "game/u_effect.h"
#include "tests/engine/pkt_fixture.h"
#include "ui/n_easy.h"

namespace {
class Easy : public ::testing::Test {
 protected:
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    easy_test_reset();
  }
  void TearDown() override { GXHostResetForTest(); }
  // One frame: the control pass, then the draw pass.
  static void frame() {
    ExecPrgList(&gSystemGrp[1]);
    ExecPrgList(&gSystemGrp[16]);
  }
  static _EASY_SPR* sprite(u32 col, s16 a_max, s32 priority = 0, s32 mode = 0) {
    const _EASY_SPR_TBL row = {100, 100, 32, 32, 0, 0, 32, 32, col, a_max, 0, priority, 0};
    return easy_spr_init_one(&row, mode);
  }
  static s32 listed() {
    s32 n = 0;
    for (_SPRITE_DRAW_WORK* w = root.next; w != &root; w = w->next) ++n;
    return n;
  }
};
}  // namespace

// A row of colour 0x00FFFFFF and alpha max 255 starts invisible; the eased
// target of 255.1 lets the truncated alpha reach 255 on the 59th control
// pass with divisor 8, on the 28th with divisor 4.
TEST_F(Easy, AlphaReachesFullOnThe59thPassAnd28thWithDivisor4) {
  for (const auto& [spd, want] : {std::pair{8.0f, 59}, std::pair{4.0f, 28}}) {
    _EASY_SPR* s = sprite(0x00FFFFFF, 255);
    s->inf.alpha_spd = spd;
    s->inf.flg |= EASY_NO_BLINK;
    int reached = 0;
    for (int pass = 1; pass <= 100 && !reached; ++pass) {
      frame();
      if (pass == 1) {
        EXPECT_EQ(s->inf.alpha, 0) << "drawn on its first frame";
      }
      if (std::trunc(s->inf.alpha_now) >= 255.0f) reached = pass;
    }
    EXPECT_EQ(reached, want) << spd;
    frame();
    EXPECT_EQ(s->inf.alpha, 255);
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
  }
}

// Command cases on one sprite, each from a fresh one at full alpha.
TEST_F(Easy, CommandsHighlightDimFreezeAndFade) {
  // Highlight: alpha jumps to 255 and settles towards 192; unset rises back.
  _EASY_SPR* s = sprite(0xFFFFFFFF, 255);
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_HIGHLIGHT);
  EXPECT_EQ(s->inf.alpha_now, 255.0f);
  EXPECT_TRUE(s->inf.flg & EASY_NO_BLINK);
  for (int i = 0; i < 80; ++i) frame();
  EXPECT_NEAR(s->inf.alpha_now, 192.0f, 0.01f);
  easy_cmn_ctrl_cmd_unset(&s->inf, EASY_HIGHLIGHT);
  EXPECT_FALSE(s->inf.flg & (EASY_HIGHLIGHT | EASY_NO_BLINK));
  for (int i = 0; i < 80; ++i) frame();
  EXPECT_EQ(std::trunc(s->inf.alpha_now), 255.0f);
  // Dim clears the highlight and aims at 128.
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_HIGHLIGHT);
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_DIM);
  EXPECT_EQ(s->inf.flg & (EASY_HIGHLIGHT | EASY_DIM), EASY_DIM);
  EXPECT_EQ(s->inf.alpha_max, 128.0f);
  // Frozen under a pending fade-out: alpha kept until the freeze goes.
  easy_cmn_ctrl_cmd_unset(&s->inf, EASY_DIM);
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_FREEZE);
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_FADE_OUT);
  const f32 held = s->inf.alpha_now;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(s->inf.alpha_now, held);
  easy_cmn_ctrl_cmd_unset(&s->inf, EASY_FREEZE);
  frame();
  EXPECT_EQ(s->inf.alpha_now, held * 7.0f / 8.0f);
  // Fade-in restarts from 0; blink unset puts the phase back.
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_FADE_IN);
  EXPECT_EQ(s->inf.alpha_now, 0.0f);
  easy_cmn_ctrl_cmd_set(&s->inf, EASY_FAST_BLINK);
  frame();
  EXPECT_EQ(s->inf.r, 4 * 0x700);
  easy_cmn_ctrl_cmd_unset(&s->inf, EASY_FAST_BLINK);
  EXPECT_EQ(s->inf.r, 0);
}

// Equal priorities: the later object goes first (drawn under the other);
// a lower priority goes before both.
TEST_F(Easy, EqualPrioritiesPutTheNewerFirst) {
  _EASY_SPR* a = sprite(0xFFFFFFFF, 255, 5);
  _EASY_SPR* b = sprite(0xFFFFFFFF, 255, 5);
  _EASY_SPR* c = sprite(0xFFFFFFFF, 255, 2);
  _EASY_SPR* d = sprite(0xFFFFFFFF, 255, 9);
  sprite(0xFFFFFFFF, 255, 1, 1);  // mode 1: drawn by its owner, never listed
  std::vector<_EASY_CMN*> order;
  for (_SPRITE_DRAW_WORK* w = root.next; w != &root; w = w->next) order.push_back(w->info);
  EXPECT_EQ(order, (std::vector<_EASY_CMN*>{&c->inf, &b->inf, &a->inf, &d->inf}));
}

// Every deletion takes the draw node first: the command, the delete bit
// reaching the control step and a cleared program list. With the list
// empty the draw cell ends itself. Array commands skip n < 0 and null.
TEST_F(Easy, DeletionTakesTheDrawNodeAndTheDrawCellEndsWithTheList) {
  _EASY_SPR* s[3] = {sprite(0xFFFFFFFF, 255), nullptr, sprite(0xFFFFFFFF, 255)};
  EXPECT_EQ(sprite_draw_init, 1);
  easy_spr_ctrl_cmd_set(s, 1, EASY_FADE_OUT);
  easy_spr_ctrl_cmd_unset(s, 1, EASY_FADE_OUT);
  easy_spr_ctrl_cmd_set(s, -1, EASY_DELETE);
  EXPECT_EQ(listed(), 2);
  easy_spr_ctrl_cmd_set(s, 0, EASY_DELETE);
  EXPECT_EQ(listed(), 1);
  s[2]->inf.flg |= EASY_DELETE;
  frame();
  EXPECT_EQ(listed(), 0);
  EXPECT_EQ(sprite_draw_init, 0);  // the draw pass found the list empty
  EXPECT_EQ(FindPrgList(&gSystemGrp[16], easy_spr_draw_tsk), nullptr);
  const _EASY_LINE_TBL line = {0, 0, 10, 10, 0xFFFFFFFF, 255, 0, 0, {}};
  easy_line_init_one(&line, 0);
  const _EASY_FNT_TBL font = {0, 0, 22, 22, 0xFFFFFFFF, 255, 0, 0, "a", {}};
  easy_fnt_init_one2(&font, 0);
  EXPECT_EQ(listed(), 2);
  DeleteAllPrgList(&gSystemGrp[1]);
  EXPECT_EQ(listed(), 0);
  frame();
  EXPECT_EQ(sprite_draw_init, 0);
}

// Where an object is drawn with a parent position, by flags 0x8, 0x10 and
// 0x20; wait holds; pos_reset starts from the old destination after one
// held frame.
TEST_F(Easy, ParentFlagsWaitAndPositionReset) {
  struct Case { u32 flg; f32 x, y; };
  const Case cases[] = {{0, 100, 200}, {0x20, 110, 220}, {0x8, 100, 20}, {0x10, 10, 200}, {0x28, 110, 20},
                        {0x18, 100, 20}};
  f32 parent[2] = {100, 200};
  for (const Case& c : cases) {
    _EASY_SPR* s = sprite(0xFFFFFFFF, 255);
    s->inf.pos[0] = 10, s->inf.pos[1] = 20;
    s->inf.ppos = parent;
    s->inf.flg = c.flg;
    frame();
    frame();
    EXPECT_EQ(s->spr.pos[0], c.x) << std::hex << c.flg;
    EXPECT_EQ(s->spr.pos[1], c.y) << std::hex << c.flg;
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
  }
  const _EASY_LINE_TBL row = {0, 0, 10, 0, 0x00FFFFFF, 255, 3, 0, {}};
  _EASY_LINE* l = easy_line_init_one(&row, 1);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(l->inf.alpha_now, 0.0f);
  frame();
  EXPECT_GT(l->inf.alpha_now, 0.0f);

  _EASY_SPR* s = sprite(0xFFFFFFFF, 255);
  s->inf.flg |= EASY_MOVE;
  s->inf.pos[0] = 40;  // away from its destination (100, 100)
  easy_cmn_pos_reset(&s->inf, 1, 180, 0);
  EXPECT_EQ(s->inf.pos[0], 100.0f);
  EXPECT_EQ(s->inf.pos[1], 100.0f);
  frame();
  EXPECT_EQ(s->inf.pos[0], 100.0f);  // held
  frame();
  EXPECT_EQ(s->inf.pos[0], 110.0f);
  EXPECT_EQ(s->inf.destination[1], 100.0f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(s->inf.pos[0], 180.0f);  // snapped within half a pixel
}

// Divisors of 0 or less count as 1; alpha and positions out of range
// saturate.
TEST_F(Easy, BadDivisorsAndOutOfRangeValues) {
  for (f32 d : {0.0f, -3.0f, NAN}) {
    _EASY_SPR* s = sprite(0x00FFFFFF, 200);
    s->inf.alpha_spd = d;
    s->inf.move_spd = d;
    s->inf.destination[0] = 300;
    s->inf.flg |= EASY_MOVE;
    frame();
    EXPECT_EQ(s->inf.alpha_now, 200.0f) << d;
    EXPECT_EQ(s->inf.pos[0], 300.0f) << d;
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
  }
  f32 huge = 1e30f;
  _EASY_SPR* s = sprite(0xFFFFFFFF, 255);
  s->inf.alpha_scale = &huge;
  s->inf.flg |= EASY_ALPHA_SCALE | EASY_NO_BLINK;
  s->inf.pos[0] = 1e20f;
  s->inf.pos[1] = NAN;
  frame();
  frame();
  EXPECT_EQ(s->inf.alpha, 255);
  EXPECT_EQ(s->spr.pos[0], 2147483647.0f);
  EXPECT_EQ(s->spr.pos[1], 0.0f);
  huge = -5.0f;
  frame();
  EXPECT_EQ(s->inf.alpha, 0);
}

// With the texture table full the sprite stays untextured and a line says so.
TEST_F(Easy, FullTextureTableLeavesTheSpriteUntextured) {
  _EASY_SPR* s = sprite(0xFFFFFFFF, 255);
  tex_info_init = 1;
  for (_U_TEX_ENTRY& e : tex_info) e = {nullptr, nullptr, nullptr, 1, 0};
  static int lines;
  lines = 0;
  gh_dev_line_set_sink([](const char* line) {
    lines += std::strstr(line, "easy") != nullptr;
    return 0;
  });
  u8 image[64] = {};
  easy_spr_tex_set(s, image, 1);
  gh_dev_line_set_sink(debug_print_add);  // the game's sink back for the tests after this one
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(s->tex_addr, nullptr);
  EXPECT_EQ(s->spr.tex, nullptr);
}

TEST(EasyText, Han2ZenTable) {
  struct Case { const char* in; s32 max, flg; std::string want; };
  const std::string sp = "\x81\x40", d0 = "\x82\x4f", d1 = "\x82\x50", d2 = "\x82\x51", d7 = "\x82\x56";
  const Case cases[] = {
      {"007", 32, 1, sp + sp + d7},
      {"007", 4, 1, sp},
      {"007", 32, 0, d0 + d0 + d7},
      {"0", 32, 1, sp},
      {"10a01", 32, 1, d1 + d0 + "a" + sp + d1},
      {"1 2", 32, 2, d1 + "  " + d2},
      {"1 2", 32, 0, d1 + " " + d2},
      {"ab", 2, 0, "a"},
      {"12", 2, 0, ""},
  };
  for (const Case& c : cases) {
    char buf[64] = {};
    std::strcpy(buf, c.in);
    strnum_han2zen(buf, c.max, c.flg);
    EXPECT_EQ(std::string(buf), c.want) << c.in << " max " << c.max << " flg " << c.flg;
  }
  // max below 1 writes nothing; at most 255 input bytes are read.
  char keep[4] = {'7', 0, 'z', 'z'};
  strnum_han2zen(keep, 0, 0);
  strnum_han2zen(keep, -1, 0);
  EXPECT_EQ(keep[0], '7');
  std::string long_in(400, 'x');
  strnum_han2zen(long_in.data(), 1000, 0);
  EXPECT_EQ(std::strlen(long_in.c_str()), 255u);
  EXPECT_EQ(long_in[256], 'x');
}
