// The message window's print task: pages typed line by line, their sound
// sequence, the queue, the choice protocol and the drawing of the text
// (see n_message.h).
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "platform/snd_if.h"
#include "script/scp_if.h"
#include "ui/n_message.h"
#include "ui/scp_msg.h"

// Each frame the task loads a page if the wanted message number differs from the loaded one, types
// its lines, runs the closing part of the sound sequence, then opens a choice, rests or takes the
// next queued message. Bits in `flg` record how far the page has come; clearing them together with
// `line` and `num` starts the cycle again. Drawing only reads this progress and the window's
// objects. The two works meet through msg_work and msg_wnd_work, either of which can be null.
MSG_SE_END_WORK* msg_se_end_work;

namespace {
constexpr s32 kSprFrame = 0, kSprHeart = 1, kHearts = 8, kSprCursor = 9;
constexpr s32 kSoundSlot = 3;
constexpr s32 kLineStep = 30, kLineWidth = 572, kCharSize = 26;
constexpr s32 kFriendMax = 64;
constexpr u32 kTextColor = 0xFFFFFFFF;

const TEXT_LINE* line_of(const _MSG_WORK* w, s32 k) {
  return w->text && k >= 0 && k < kTextLines ? w->text->txt[k].get() : nullptr;
}
// Characters of a line, never past its record.
s32 line_length(const TEXT_LINE* l) {
  // Stopping one unit short bounds the scan when a terminator is missing and leaves room for one
  // in buffers of kTextLineUnits.
  s32 n = 0;
  while (n < kTextLineUnits - 1 && l->str[n]) ++n;
  return n;
}

// Yields a frame at a time, so other tasks run meanwhile and callers must recheck shared state
// afterwards.
void wait_group_loads(s32 group) {
  if (group < 0) return;
  while (LoadSeSync()) TsWait(1);
}

// The closing sound of a row: without a group simply played; with one a
// watcher plays it once the group is loaded and frees the slot at its end.
void play_close_sound(const MSG_SE_PARAM_SHEET_TAG* row) {
  if (!row || row->play4 < 0) return;
  if (row->group < 0) {
    PlaySe(0, row->play4);
    return;
  }
  // The watcher is a task of its own, not a child of the print task, so the sound can outlast the
  // page and its work. It receives copied numbers instead of the row.
  auto* sw = static_cast<MSG_SE_END_WORK*>(_vq_malloc(sizeof(MSG_SE_END_WORK)));
  if (!sw) return;
  _TsSys* tp = TsDrawGrp2_Dest ? _TsChild(TsDrawGrp2_Dest, msg_se_end_ctrl, 0x2000)
                               : _TsCreate(&TsDrawGrp2, msg_se_end_ctrl, 0x2000);
  // No done function is attached yet, so the block has to be freed here.
  if (!tp) {
    _vq_free(sw);
    return;
  }
  *sw = {-1, row->play4, row->group};
  tp->work = sw;
  tp->done_func = msg_se_end_dest;
  msg_se_end_work = sw;
}

void page_done(_MSG_WORK* w) {
  if (!(w->flg & MSG_PAGE_DONE)) gh_trace("msg page %d done", w->msg_id);
  w->flg |= MSG_PAGE_DONE;
}

void hearts_set(s32 point, bool shown) {
  _MSG_WND_WORK* wnd = msg_wnd_work;
  if (!wnd) return;
  for (s32 k = 0; k < kHearts; ++k) {
    _EASY_SPR* s = wnd->spr_ctrl[kSprHeart + k];
    if (!s) continue;
    s->inf.alpha_max = shown ? 255.0f : 0.0f;
    // A point value of 3 gives hearts 0 to 3 the row v = 0 and the other four v = 15.
    if (shown) s->spr.v = k <= point ? 0 : 15;
  }
}

// The speaker's name: the `at` - 1 characters before the mark.
void speaker_hearts(const TEXT_LINE* l, s32 at) {
  if (at <= 1) {
    hearts_set(-1, false);
    return;
  }
  char16_t name[kTextLineUnits] = {};
  // A mark at 5 copies four characters; the cap keeps the zeroed buffer terminated.
  const s32 n = std::min(at - 1, kTextLineUnits - 1);
  std::memcpy(name, l->str, sizeof(char16_t) * size_t(n));
  const COLONY_PARAM_SHEET_TAG* row = find_name_COLONY_PARAM_SHEET_uni(name);
  if (!row || row->id < 1 || row->id > kFriendMax) {
    hearts_set(-1, false);
    return;
  }
  hearts_set(scp_friend_point_get(row->id), true);
}

// 2. A new message: its page, typing sound, sound row and opening sounds.
void load_page(_MSG_WORK* w) {
  if (w->text) _vq_free(w->text);
  w->text = find_TEXT_SHEET(w->msg_id);
  // Recorded before the waits below, so a different message number set during them still triggers
  // a load on the next frame.
  w->msg_id_bak = w->msg_id;
  w->type_se = w->text ? tbl[std::clamp<s32>(w->text->se_id, 0, 4)] : -1;
  w->type_count = 0;
  w->se = find_MSG_SE_PARAM_SHEET(w->msg_id);
  w->se_step = 0;
  w->se_hd = -1;
  if (const MSG_SE_PARAM_SHEET_TAG* row = w->se) {
    const s32 group = row->group, play1 = row->play1, play2 = row->play2;
    // True when play1 is the row's last sound, so the slot can be released as soon as it ends.
    const bool last = row->play2 < 0 && row->play3 < 0 && row->play4 < 0;
    if (group >= 0) LoadSe(kSoundSlot, group, 1);
    if (play1 >= 0) {
      wait_group_loads(group);
      const s32 hd = PlaySe(0, play1);
      while (!CheckSeEnd(hd)) TsWait(1);
      if (group >= 0 && last) FreeSe(kSoundSlot);
    }
    if (play2 >= 0) {
      wait_group_loads(group);
      // The wait may have let another print work take over; the sound is started only for the
      // current one.
      if (msg_work == w) w->se_hd = PlaySe(0, play2);
    }
  }
  if (msg_wnd_work) msg_wnd_work->flg |= MSG_WND_TEXT;
}

bool only_blanks(const char16_t* s, s32 n) {
  for (s32 i = 0; i < n; ++i)
    if (s[i] != u'\u3000' && s[i] != u' ') return false;
  return true;
}

// 3. Typing.
void type_step(_MSG_WORK* w) {
  // A missing line ends the typing just as passing the last line does, so a null page counts as
  // typed at once.
  const TEXT_LINE* l = w->line < kTextLines ? line_of(w, w->line) : nullptr;
  if (!l) {
    w->flg |= MSG_PAGE_TYPED;
    return;
  }
  const s32 len = line_length(l);
  if (w->line == 0 && w->num == 0) {
    // Typing starts behind the speaker's mark: the name appears whole, and its hearts are set from
    // the same count.
    w->num = std::min(check_text_start(l->str), len);
    speaker_hearts(l, w->num);
  }
  if (w->num < len) {
    // With time 4 and speed 1, one character appears every fourth frame; with time 1 and speed 3,
    // three appear each frame.
    if (++w->type_count >= w->time) {
      w->type_count = 0;
      const s32 from = w->num;
      w->num = std::min(w->num + w->speed, len);
      if (w->type_se >= 0 && !only_blanks(l->str + from, w->num - from)) PlaySe(0, w->type_se);
    }
  } else {
    // Moving on takes a frame of its own, and after the last line one more call sets
    // MSG_PAGE_TYPED.
    ++w->line;
    w->num = 0;
  }
}

// 4. The sound sequence once the lines are typed.
void sound_step(_MSG_WORK* w) {
  const MSG_SE_PARAM_SHEET_TAG* row = w->se;
  if (!row) {
    page_done(w);
    return;
  }
  if (w->se_step == 0) {
    // Step 0 waits for play2, started at loading, before play3 may begin; step 2 then waits for
    // play3.
    if (!CheckSeEnd(w->se_hd)) return;
    if (row->group >= 0 && row->play3 < 0 && row->play4 < 0) FreeSe(kSoundSlot);
    w->se_hd = row->play3 >= 0 ? PlaySe(0, row->play3) : -1;
    w->se_step = 2;
  } else if (w->se_step == 2) {
    if (!CheckSeEnd(w->se_hd)) return;
    // With a play4 the group stays loaded, because play_close_sound needs it when the page is
    // left.
    if (row->group >= 0 && row->play4 < 0) FreeSe(kSoundSlot);
    w->se_step = 3;
    page_done(w);
  } else {
    page_done(w);
  }
}

// Results from -1 up are real answers, -1 being a cancel; the codes below -1 tell page_complete to
// keep polling.
s32 choice_result() {
  const _MSG_WND_WORK* wnd = msg_wnd_work;
  if (!wnd) return -103;
  if (wnd->flg & MSG_WND_CHOICE_OPEN) return -101;
  if (wnd->flg & MSG_WND_CHOICE_DONE) return wnd->csr;
  return -102;
}

void cursor_fade() {
  if (msg_wnd_work) easy_spr_ctrl_cmd_set(msg_wnd_work->spr_ctrl, kSprCursor, EASY_FADE_OUT);
}
void cursor_show() {
  if (!msg_wnd_work) return;
  if (_EASY_SPR* c = msg_wnd_work->spr_ctrl[kSprCursor]) {
    c->inf.alpha_max = c->inf.alpha_now = 255.0f;
    c->spr.rot = 0.0f;
    // Removes a fade-out left from the previous page, which would otherwise work against the alpha
    // just set.
    easy_cmn_ctrl_cmd_unset(&c->inf, EASY_FADE_OUT);
  }
}

// 5. The page is complete and the window stands.
void page_complete(_MSG_WORK* w) {
  if (w->wait_mode != 0) return;
  // The choice waits until the queue is empty, so it follows the last queued page.
  if (w->msg_stack_num == 0 && w->sel_flg) {
    if (!(w->flg & MSG_PAGE_CURSOR)) {
      w->flg |= MSG_PAGE_CURSOR;
      w->sel_wait = 3;
    }
    // The count goes 3, 2, 1 within the first two frames and reaches 0 on the third, which opens
    // the box; later frames skip this and poll the result.
    if (w->sel_wait > 0 && --w->sel_wait == 0) {
      MessageSelectStart(0);
      MessageSelectingFlag = 1;
      return;
    }
    if (w->sel_wait > 0) return;
    cursor_fade();
    const s32 r = choice_result();
    if (r < -1) return;
    w->flg |= r == -1 ? MSG_PAGE_CANCEL : r == 0 ? MSG_PAGE_CHOICE_0 : MSG_PAGE_CHOICE_N;
    gh_trace("msg choice %d words -> %d", msg_wnd_work ? msg_wnd_work->sel_max : 0, r);
    // Zero words also stops MessagePrintDraw from drawing the choice text.
    if (msg_wnd_work) msg_wnd_work->sel_max = 0;
    w->sel_flg = 0;
    w->wait_mode = 2;
    MessageSelectingFlag = 0;
    return;
  }
  if (w->msg_stack_num == 0) {
    w->wait_mode = 1;
    return;
  }
  if (!(w->flg & MSG_PAGE_CURSOR)) {
    cursor_show();
    w->flg |= MSG_PAGE_CURSOR;
  }
  if (!MessageSendTrgCheck()) return;
  cursor_fade();
  // The queue is first in, first out: from 10, 11, 12 message 10 starts and 11, 12 move to the
  // front, each with its layout bits.
  w->msg_id = w->msg_stack[0];
  w->msg_flg = w->flg_stack[0];
  --w->msg_stack_num;
  std::memmove(w->msg_stack, w->msg_stack + 1, sizeof(s32) * size_t(w->msg_stack_num));
  std::memmove(w->flg_stack, w->flg_stack + 1, sizeof(s32) * size_t(w->msg_stack_num));
  // Forces a reload even when the next message has the same number.
  w->msg_id_bak = -1;
  w->line = w->num = w->flg = 0;
  gh_trace("msg start %d flg %d", w->msg_id, w->msg_flg);
  // `se` still belongs to the page being left; load_page replaces it on the next frame.
  const MSG_SE_PARAM_SHEET_TAG* row = w->se;
  scp_message_motion_return();
  play_close_sound(row);
}

}  // namespace

void message_print_frame(_MSG_WORK* w) {
  _MSG_WND_WORK* wnd = msg_wnd_work;
  // 1. window position and the no-frame bit
  if (wnd) {
    wnd->pos[1] = (w->msg_flg & MSG_WND_CENTRE) ? 240.0f : 379.0f;
    w->_x = s32(wnd->pos[0]);
    w->_y = s32(wnd->pos[1]);
    // Set or cleared every frame, so the frame returns when a later message lacks the bit.
    for (s32 k : spr_no_tbl) {
      if (_EASY_SPR* s = wnd->spr_ctrl[k]) {
        if (w->msg_flg & MSG_NO_FRAME) s->spr.flag &= ~SPRITE2D_VISIBLE;
        else s->spr.flag |= SPRITE2D_VISIBLE;
      }
    }
  } else {
    w->_x = 320;
    w->_y = 379;
  }
  // 2. a new message
  if (w->msg_id_bak != w->msg_id) load_page(w);
  // load_page can wait for several frames, after which this work may no longer be the current one.
  if (msg_work != w) return;
  // 3., 4. typing, then the sound sequence
  if (!(w->flg & MSG_PAGE_TYPED)) type_step(w);
  if (w->flg & MSG_PAGE_TYPED) sound_step(w);
  // 5., 6. complete or still printing
  if ((w->flg & MSG_PAGE_DONE) && msg_wnd_work) {
    page_complete(w);
  } else if (MessageSendTrgCheck()) {
    // Advance input during printing shows all lines at once; the next type_step finds no line and
    // marks the page typed. The sound sequence still has to finish.
    w->line = kTextLines;
    w->num = 0;
  }
}

namespace {
void draw_line(const TEXT_LINE* l, s32 n, s32 x, s32 y, s32 layout, s32 k) {
  const char16_t* s = static_cast<const char16_t*>(str_top_space_cut(l->str, 1));
  const s32 skip = s32(s - l->str);
  char16_t buf[kTextLineUnits] = {};
  const s32 len = line_length(l);
  n = std::clamp(n, 0, len);
  bool placed = false;
  if (layout & (MSG_CENTRE0 << k)) {
    // The width is that of the whole line, so text does not shift while it is typed. Twenty
    // full-width characters take 520 pixels and start 26 to the right.
    x += (kLineWidth - str_length(s, kCharSize, 1)) / 2;
    placed = true;
  } else if (layout & (MSG_RIGHT0 << k)) {
    x += kLineWidth - str_length(s, kCharSize, 1);
    placed = true;
  }
  // A placed line is drawn without its leading blanks.
  const s32 from = placed ? skip : 0;
  // `n` counts from the start of the record, so a placed line stays empty until typing passes its
  // leading blanks.
  if (n > from) std::memcpy(buf, l->str + from, sizeof(char16_t) * size_t(n - from));
  font_puts(x, y, 0, kTextColor, buf);
}
}  // namespace

_MSG_WORK* message_print_create() {
  _TsSys* tp = TsCtrlGrp1_Dest ? _TsChild(TsCtrlGrp1_Dest, MessagePrintCtrl, 0x8000)
                               : _TsCreate(&TsCtrlGrp1, MessagePrintCtrl, 0x8000);
  if (!tp) return nullptr;
  auto* w = static_cast<_MSG_WORK*>(_vq_malloc(sizeof(_MSG_WORK)));
  if (!w) {
    TsDoneOne(tp);
    return nullptr;
  }
  std::memset(w, 0, sizeof *w);
  w->tp = tp;
  const s32 opt = GameEnv.opt_msg_spd;
  // Option 2 gives a character every 4 frames, option 5 one each frame, option 7 three each frame.
  w->time = opt < 5 ? 6 - opt : 1;
  w->speed = opt < 5 ? 1 : opt - 4;
  w->x = -286;
  w->y = -43;
  w->msg_id = -1;
  w->msg_id_bak = -1;
  w->type_se = -1;
  w->se_hd = -1;
  tp->work = w;
  tp->draw_func = MessagePrintDraw;
  tp->done_func = MessagePrintDest;
  msg_work = w;
  return w;
}

void MessagePrintCtrl(_TsSys* tp) {
  for (;;) {
    auto* w = static_cast<_MSG_WORK*>(tp->work);
    if (w && w->msg_id >= 0) message_print_frame(w);
    TsWait(1);
  }
}

void MessagePrintDraw(_TsSys* tp) {
  auto* w = static_cast<_MSG_WORK*>(tp->work);
  if (!w || w->msg_id < 0) return;
  // Font options and the selected font are shared state, so both are put back at the end.
  FONT_OPT saved;
  font_opt_get(&saved);
  FONT_OPT opt = saved;
  opt.font_height_add = 48;
  opt.font_shadow = 32;
  font_opt_set(&opt);
  const s32 prev = font_select(0);
  const s32 x = w->x + w->_x, y = w->y + w->_y;
  const s32 shown = std::min(w->line, kTextLines);
  // The page's text waits for its window: the frame fades in from the frame
  // after the text arrived, and a line typed before it would stand alone on
  // the field. Without a window the text is drawn at once.
  const _MSG_WND_WORK* wnd0 = msg_wnd_work;
  const _EASY_SPR* frame = wnd0 ? wnd0->spr_ctrl[kSprFrame] : nullptr;
  const bool text_shown = !frame || frame->inf.alpha > 0;
  for (s32 k = 0; text_shown && k <= shown && k < kTextLines; ++k) {
    const TEXT_LINE* l = line_of(w, k);
    if (!l) break;
    draw_line(l, k < shown ? kTextLineUnits : w->num, x, y + kLineStep * k, w->msg_flg, k);
  }
  if (const _MSG_WND_WORK* wnd = msg_wnd_work) {
    for (s32 k = 0; k < wnd->sel_max && k < kMsgWords; ++k) {
      const _EASY_FNT* f = wnd->fnt_ctrl[k];
      if (!f) continue;
      const _EASY_CMN& c = f->inf;
      f32 pulse = 1.0f;
      // The sine is mapped from -1..1 to 0..1, so a blinking word swings between invisible and
      // full alpha.
      if (!(c.flg & EASY_NO_BLINK)) pulse = (1.0f + SinTbl[((u32(c.r) >> 3) & 0x1FFF) + 2048]) * 0.5f;
      // The clamp keeps alpha within the low byte, clear of the colour bits above it.
      const f32 a = std::clamp(c.alpha_now * pulse * wnd->alpha_scale, 0.0f, 255.0f);
      font_puts_sjis_wh(s32(c.pos[0]) + w->_x, s32(c.pos[1]) + w->_y - f->h / 2, 0, f->w, f->h,
                        c.col << 8 | u32(a), wnd->select_word[k]);
    }
  }
  font_select(prev);
  font_opt_set(&saved);
}

void MessagePrintDest(_TsSys* tp) {
  auto* w = static_cast<_MSG_WORK*>(tp->work);
  if (!w) return;
  // Must come before the work is freed, since the row is reached through it.
  play_close_sound(w->se);
  if (w->text) _vq_free(w->text);
  _vq_free(w);
  tp->work = nullptr;
  if (msg_work == w) msg_work = nullptr;
  MessageSelectingFlag = 0;
  scp_message_motion_forget();
}

void msg_se_end_ctrl(_TsSys* tp) {
  auto* sw = static_cast<MSG_SE_END_WORK*>(tp->work);
  wait_group_loads(sw->group);
  sw->hd = PlaySe(0, sw->play);
  while (!CheckSeEnd(sw->hd)) TsWait(1);
  // The slot is held until the sound has ended, as the playing sound comes from its group.
  FreeSe(kSoundSlot);
  TsDoneOne(tp);
}

void msg_se_end_dest(_TsSys* tp) {
  // A newer watcher may have taken the global, which then must stay.
  if (msg_se_end_work == tp->work) msg_se_end_work = nullptr;
  _vq_free(tp->work);
  tp->work = nullptr;
}
