// Menu page 23: the bank. The purse and the account on screen, money moved
// between them a power of ten at a time by the digit under the cursor, and
// written to the game only when the player confirms.
#include <cstdlib>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "menu/ruv_bank.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

namespace {
constexpr u32 kBack = 0x66c98b47u, kFrame = 0x66e2cdd4u, kWhite = 0xffffffffu, kLabel = 0xffccffccu;
constexpr s32 kMsgDeposit = 999204, kMsgWithdraw = 999202, kSlotAmount = 10;
constexpr s32 kDigitPitch = 14;  // a full-width digit of the value fonts
constexpr s32 kSprCursor = 2, kSprMark = 3, kFntPurse = 2, kFntBalance = 3;
constexpr s32 kX0 = 128, kX1 = 512, kRow0 = 140, kRow1 = 186, kValX = 445;
}  // namespace

// The order is fixed by its users: rows 0 and 1 are the sliding back panels, row 2 is kSprCursor
// and row 3 is kSprMark.
const _EASY_SPR_TBL spr_tbl_23[4] = {
    {kX0, kRow0, kX1 - kX0, 36, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kX0, kRow1, kX1 - kX0, 36, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kValX - kDigitPitch / 2, kRow0, 16, 22, 0, 0, 0, 0, 0x60ffe080u, 96, 0, 42, 0},
    {kValX - kDigitPitch / 2, kRow1 + 12, 12, 3, 0, 0, 0, 0, kWhite, 255, 0, 45, 0},
};
const s32 slide_part_no_23[2] = {0, 1};

const _EASY_FNT_TBL fnt_tbl_23[6] = {
    {144, kRow0, 18, 18, kLabel, 255, 0, 50, "現在の所持金", {}},
    {144, kRow1, 18, 18, kLabel, 255, 0, 50, "現在の預金額", {}},
    {kValX, kRow0, 18, 18, kWhite, 255, EASY_RIGHT | EASY_TIGHT2, 50, "", {}},
    {kValX, kRow1, 18, 18, kWhite, 255, EASY_RIGHT | EASY_TIGHT2, 50, "", {}},
    {kValX + 4, kRow0, 18, 18, kWhite, 255, 0, 50, "ＭＴ", {}},
    {kValX + 4, kRow1, 18, 18, kWhite, 255, 0, 50, "ＭＴ", {}},
};

// The frame stands 22 beyond both row centres, from y 118 to 208, and the divider falls halfway
// between the rows at (140 + 186) / 2 = 163.
const _EASY_LINE_TBL line_tbl_23[5] = {
    {kX0, kRow0 - 22, kX1, kRow0 - 22, kFrame, 102, 0, 45, {}},
    {kX0, kRow1 + 22, kX1, kRow1 + 22, kFrame, 102, 0, 45, {}},
    {kX0, kRow0 - 22, kX0, kRow1 + 22, kFrame, 102, 0, 45, {}},
    {kX1, kRow0 - 22, kX1, kRow1 + 22, kFrame, 102, 0, 45, {}},
    {kX0 + 8, (kRow0 + kRow1) / 2, kX1 - 8, (kRow0 + kRow1) / 2, kFrame, 102, 0, 45, {}},
};

namespace {
enum : s32 { kRefresh = 0, kInput = RUV_LIST_INPUT, kClose = RUV_LIST_FADE_OUT };


void se(s32 id) { PlaySe(0, id); }

void set_alpha(_EASY_CMN* o, f32 a) {
  if (o) o->alpha_max = o->alpha_now = a;
}

// The two value texts were pointed at these buffers in build, so rewriting the buffers is enough
// and the text objects need no change.
void refresh(RUV_23_WORK* p) {
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", p->b.purse);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", p->b.balance);
}

// Digit 0 is the rightmost and each step up goes one digit width to the left: digit 3 puts the
// cursor at 438 - 14 * 3 = 396.
void cursor_to_digit(RUV_23_WORK* p) {
  if (_EASY_SPR* c = p->spr_ctrl[kSprCursor])
    easy_cmn_pos_reset(&c->inf, 1, f32(spr_tbl_23[kSprCursor].px - kDigitPitch * p->b.digit), 0.0f);
}

// The menu's button icons 12 and 16 and its title hidden while the question
// is open, and back afterwards.
void menu_bar_shown(_RUV_WORK* w, bool on) {
  set_alpha(w->spr_ctrl[12] ? &w->spr_ctrl[12]->inf : nullptr, on ? 255.0f : 0.0f);
  // Icon 16 goes back to the ceiling in its own table row, where the other two go back to 255.
  set_alpha(w->spr_ctrl[16] ? &w->spr_ctrl[16]->inf : nullptr, on ? f32(spr_tbl[16].a_max) : 0.0f);
  set_alpha(w->fnt_ctrl[8] ? &w->fnt_ctrl[8]->inf : nullptr, on ? 255.0f : 0.0f);
}

// The sign of the change picks the question: t = -3000 shows 3000 in the withdrawal text, a
// positive t the deposit text. With t at 0 there is nothing to ask, so the key does nothing and
// makes no sound.
void confirm(RUV_23_WORK* p) {
  const s32 t = ruv_bank_change(&p->b);
  if (t == 0) return;
  se(RUV_SE_DECIDE);
  menu_bar_shown(p->w, false);
  scp_message_val_int_set(kSlotAmount, std::abs(t));
  scp_message(t > 0 ? kMsgDeposit : kMsgWithdraw);
  const bool yes = scp_message_YN() == 1;
  gh_trace("bank %s %d: %s", t > 0 ? "deposit" : "withdrawal", std::abs(t), yes ? "yes" : "no");
  // On any answer but yes, proc is left alone: the page stays in input with the amounts as the
  // player set them.
  if (yes) {
    ruv_bank_write(&p->b);
    p->proc = kClose;
  }
  scp_message_close();
  menu_bar_shown(p->w, true);
}

// Decide and cancel end the frame's input, decide first. Moves use the repeat bits, so holding a
// direction goes on changing the amount or the digit.
void input(RUV_23_WORK* p) {
  const u32 trg = MPadData[0].trg, rpt = MPadData[0].rpt;
  if (trg & RUV_KEY_DECIDE) {
    confirm(p);
    return;
  }
  if (trg & RUV_KEY_CANCEL) {
    se(RUV_SE_CANCEL);
    p->proc = kClose;
    return;
  }
  const s32 move = (rpt & RUV_KEY_UP) ? 1 : (rpt & RUV_KEY_DOWN) ? -1 : 0;
  // A move that ruv_bank_move turns down gives neither sound nor redraw.
  if (move && ruv_bank_move(&p->b, move)) {
    se(RUV_SE_MOVE);
    refresh(p);
  }
  // Left counts as +1 because digits are numbered from the right.
  const s32 dir = (rpt & RUV_KEY_LEFT) ? 1 : (rpt & RUV_KEY_RIGHT) ? -1 : 0;
  if (dir && ruv_bank_digit(&p->b, dir)) {
    se(RUV_SE_MOVE);
    cursor_to_digit(p);
  }
}

void build(RUV_23_WORK* p) {
  f32* as = &p->alpha_scale;
  ruv_list_sprites(p->spr_ctrl, spr_tbl_23, 4, slide_part_no_23, 2, kSprMark, kSprCursor, as);
  // The mark takes the cursor's position as its parent and so follows it sideways, while the flag
  // leaves it the y of its own row, 198. Both sprites must exist for this link.
  if (_EASY_SPR* m = p->spr_ctrl[kSprMark]; m && p->spr_ctrl[kSprCursor]) {
    m->inf.ppos = p->spr_ctrl[kSprCursor]->inf.pos;
    m->inf.flg |= EASY_PARENT_OWN_Y;
  }
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_23, 6, as);
  if (p->fnt_ctrl[kFntPurse]) p->fnt_ctrl[kFntPurse]->str = p->fnt_data[0];
  if (p->fnt_ctrl[kFntBalance]) p->fnt_ctrl[kFntBalance]->str = p->fnt_data[1];
  ruv_line_make_all(p->line_ctrl, line_tbl_23, 5, nullptr);
  ruv_length_scale = 0.0f;
}

void ctrl_menu_23(_TsSys* tp) {
  auto* p = static_cast<RUV_23_WORK*>(tp->work);
  ruv_bank_open(&p->b);
  gh_trace("bank open: purse %d balance %d, %d digits", p->b.purse, p->b.balance, p->b.digits);
  build(p);
  for (;;) {
    // The first pass depends on proc being 0 when the task starts. It fills the texts, and states
    // other than kRefresh and kInput are then run by ruv_list_page_step, which moves proc on
    // itself.
    if (p->proc == kRefresh) {
      refresh(p);
      p->proc = 2;
    } else if (p->proc == kInput) {
      input(p);
    } else if (ruv_list_page_step(&p->proc, &p->alpha_scale, p->spr_ctrl, spr_tbl_23, slide_part_no_23, 2,
                                  p->line_ctrl, line_tbl_23, 5) == RUV_LIST_DONE) {
      ruv_page_hand_back(tp, 0);
    }
    TsWait(1);
  }
}

// The texts and sprites go before the work block, because they hold pointers into it. Clearing
// tp->work makes a second call return at once.
void dest_menu_23(_TsSys* tp) {
  auto* p = static_cast<RUV_23_WORK*>(tp->work);
  if (!p) return;
  ruv_spr_free_all(p->spr_ctrl, 4);
  ruv_fnt_free_all(p->fnt_ctrl, 6);
  ruv_line_free_all(p->line_ctrl, 5);
  _vq_free(p);
  tp->work = nullptr;
}
}  // namespace

_TsSys* init_menu_23(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_23, dest_menu_23, sizeof(RUV_23_WORK));
  if (!tp) return nullptr;
  ruv_list_page_bar(w, &static_cast<RUV_23_WORK*>(tp->work)->alpha_scale, true);
  gh_trace("menu page 23 start");
  return tp;
}
