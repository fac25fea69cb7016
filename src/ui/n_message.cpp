// The message window: text measuring, the start and queue of messages, the
// window task and the choice box (see n_message.h). The print task is in
// n_message_print.cpp.
#include "ui/n_message.h"
#include <algorithm>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "engine/sjistoucs2.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

// Runs the message window and its choice box, and hands message ids to the print task.
// MessagePrintStartPro opens the window, then starts a print task, reuses one that is waiting, or
// queues the id. The window is a task whose work is published in msg_wnd_work; its flag word
// carries the requests that MessageWindowCtrl acts on each frame: reveal, choice and closing.
// Choice words are first stored as pending, and MessageSelectStart takes them over, sizes the box
// and opens it. Because the window can end while another task waits on it, callers compare the
// global before touching the work.
_MSG_WORK* msg_work;
_MSG_WND_WORK* msg_wnd_work;
s32 MessageSelectingFlag;

// Rows: position relative to the window, size, texture rectangle, colour
// (alpha 0 at start), alpha max, texture, priority.
const _EASY_SPR_TBL spr_tbl_msg[kMsgSprites] = {
    {0, 0, 586, 99, 0, 0, 469, 99, 0x00FFFFFF, 255, 1, 500, 0},
    {200, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {212, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {224, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {236, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {248, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {260, 60, 16, 16, 479, 0, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {272, 60, 16, 16, 479, 15, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {284, 60, 16, 16, 479, 15, 16, 16, 0x00FFFFFF, 0, 1, 501, 0},
    {0, 67, 18, 18, 478, 31, 18, 18, 0x00FFFFFF, 0, 1, 501, 0},
    {293, -60, 114, 60, 0, 5, 114, 60, 0x00FFFFFF, 0, 2, 501, 0},
    {293, -121, 114, 5, 0, 0, 114, 5, 0x00FFFFFF, 0, 2, 501, 0},
    {293, -58, 114, 5, 0, 65, 114, 5, 0x00FFFFFF, 0, 2, 501, 0},
    {197, -75, 32, 32, 0, 0, 32, 32, 0x00FFFFFF, 0, 3, 502, 0},
};
// Word 0 is the lowest row and higher numbers go upward in steps of 30, the same step as
// kWordStep.
const _EASY_FNT_TBL fnt_tbl_msg[kMsgWords] = {
    {212, -74, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -104, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -134, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -164, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -194, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -224, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
    {212, -254, 28, 28, 0x00FFFFFF, 0, 0, 502, nullptr, {}},
};
const char* const msg_tex_name[4] = {nullptr, "window01.tpl", "yesno.tpl", "yajirusi.tpl"};
const s32 spr_no_tbl[4] = {0, 10, 11, 12};
const s32 tbl[5] = {-1, 81, 82, 83, -1};

namespace {
// These index spr_tbl_msg and must follow its order. Sprites 10 to 12 are the body, top and bottom
// of the choice box and 13 its arrow; loops run over that range.
constexpr s32 kSprCursor = 9, kSprBox = 10, kSprTop = 11, kSprArrow = 13;
constexpr s32 kWordStep = 30;
constexpr f32 kWndX = 320.0f, kWndY = 379.0f;
// Sprites start frozen; MessageWindowCtrl lifts EASY_FREEZE once there is text to show.
constexpr u32 kSprFlags = EASY_MOVE | EASY_PARENT_ADD | EASY_FREEZE | EASY_ALPHA_SCALE;

// Covers the box, the arrow and all the words, but not the window itself or its cursor.
void fade_choice(_MSG_WND_WORK* w, u32 cmd, bool set) {
  for (s32 k = kSprBox; k <= kSprArrow; ++k) set ? easy_spr_ctrl_cmd_set(w->spr_ctrl, k, cmd) : easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, cmd);
  for (s32 k = 0; k < kMsgWords; ++k) set ? easy_fnt_ctrl_cmd_set(w->fnt_ctrl, k, cmd) : easy_fnt_ctrl_cmd_unset(w->fnt_ctrl, k, cmd);
}

// The arrow on word `csr`: turned back and eased to that row.
void arrow_to(_MSG_WND_WORK* w, s32 csr, bool snap_now) {
  _EASY_SPR* a = w->spr_ctrl[kSprArrow];
  if (!a) return;
  a->spr.rot = 0.0f;
  // Rows go upward from the table position: word 1 is at -75 - 30 = -105.
  const f32 y = f32(spr_tbl_msg[kSprArrow].py - kWordStep * csr);
  // Without the snap, the arrow is first put where its last move was heading, so quick presses
  // start each move from a proper row instead of from halfway.
  if (snap_now) a->inf.pos[1] = y;
  else a->inf.pos[1] = a->inf.destination[1];
  a->inf.destination[1] = y;
}

// Copies at most 63 bytes of a Shift-JIS word, never ending inside a
// double-byte character.
void word_copy(char* dst, const char* src) {
  // The limit leaves one byte for the terminator: at n = 62 a double-byte character would reach
  // 64, more than 63, and is left out whole.
  s32 n = 0;
  while (src && src[n]) {
    const s32 step = sjis_is_lead(u8(src[n])) && src[n + 1] ? 2 : 1;
    if (n + step > kMsgWordBytes - 1) break;
    n += step;
  }
  if (n) std::memcpy(dst, src, size_t(n));
  dst[n] = 0;
}
}  // namespace

// Returns a pointer into str itself, past leading half-width and full-width blanks. wide selects
// UTF-16 text, otherwise the bytes are Shift-JIS.
const void* str_top_space_cut(const void* str, s32 wide) {
  if (wide) {
    auto* p = static_cast<const char16_t*>(str);
    while (*p == u'\u3000' || *p == u' ') ++p;
    return p;
  }
  auto* p = static_cast<const u8*>(str);
  for (;;) {
    // Both bytes must match, since 0x81 also begins other characters. The terminator matches
    // neither test and ends the loop.
    if (p[0] == 0x81 && p[1] == 0x40) p += 2;
    else if (p[0] == 0x20) ++p;
    else return p;
  }
}

s32 str_length(const void* str, s32 size, s32 wide) {
  // Each byte counts as half the size, so a double-byte character takes the full size: 10 bytes at
  // size 18 measure 90.
  if (!wide) return static_cast<s32>(static_cast<f32>(std::strlen(static_cast<const char*>(str))) * size * 0.5f);
  s32 width = 0;
  // At size 18 a code below 0x7F takes 18 / 2 + 1 = 10 and others take 18.
  for (auto* p = static_cast<const char16_t*>(str); *p; ++p) width += *p >= 0x7F ? size : size / 2 + 1;
  return width;
}

// Only stores the word as pending. It appears when ChangeMessageSelectWord runs, which
// MessageSelectStart does by itself just for the first choice of a window. An empty word counts as
// not set.
void message_word_set(s32 k, const char* word) {
  if (msg_wnd_work && k >= 0 && k < kMsgWords) word_copy(msg_wnd_work->chg_select_word[k], word);
}

// The 0x18 bits are the two that confirm and cancel a choice in MessageWindowCtrl.
s32 MessageSendTrgCheck() {
  const _MPAD_DATA& p = MPadData[0];
  return (p.trg & 0x18) || (p.cnt & 0x2200) ? 1 : 0;
}

s32 MessageSelecting() { return MessageSelectingFlag; }

void MessageWindowOpen(s32 mode) {
  // A window that exists is kept: a close in progress is called off by resetting its count, its
  // flag and the fade of the frame. mode is then ignored.
  if (_MSG_WND_WORK* w = msg_wnd_work) {
    w->count = 0;
    w->flg &= ~MSG_WND_CLOSING;
    easy_spr_ctrl_cmd_unset(w->spr_ctrl, 0, EASY_FADE_OUT);
    return;
  }
  _TsSys* tp = TsCtrlGrp1_Dest ? _TsChild(TsCtrlGrp1_Dest, MessageWindowCtrl, 0) : _TsCreate(&TsCtrlGrp1, MessageWindowCtrl, 0);
  if (!tp) return;
  auto* w = static_cast<_MSG_WND_WORK*>(_vq_malloc(sizeof(_MSG_WND_WORK)));
  if (!w) {
    TsDoneOne(tp);
    return;
  }
  std::memset(w, 0, sizeof *w);
  tp->work = w;
  tp->done_func = MessageWindowDest;
  msg_wnd_work = w;
  w->mode = mode;
  w->alpha_scale = 1.0f;
  // -1 means no preset cursor; the 0 left by the clearing would select word 0.
  w->user_csr_no = -1;
  w->pos[0] = kWndX;
  w->pos[1] = kWndY;
  u32 pack_size = 0;
  void* pack = get_ruv_data(&pack_size);
  // Every picture is looked up before any of them is bound.
  void* tex[4] = {};
  for (s32 t = 1; t < 4; ++t) tex[t] = n_vqfa_search(pack, pack_size, msg_tex_name[t]);
  for (s32 k = 0; k < kMsgSprites; ++k) {
    _EASY_SPR* s = easy_spr_init_one(&spr_tbl_msg[k], 0);
    w->spr_ctrl[k] = s;
    if (!s) continue;
    s->inf.ppos = w->pos;
    s->inf.flg |= kSprFlags;
    s->inf.alpha_scale = &w->alpha_scale;
    // A missing picture leaves the sprite without a texture but keeps it in its slot, so the
    // indices stay valid.
    if (void* data = tex[spr_tbl_msg[k].tex_no]) easy_spr_tex_set(s, data, 0);
    if (k == 0) s->inf.alpha_spd = 4.0f;
    if (k >= kSprBox) s->inf.alpha_spd = 2.0f;
    if (k >= kSprBox && k <= 12) s->spr.org[0] = 1.0f;
    if (k == kSprBox) s->spr.org[1] = 1.0f;
  }
  easy_spr_ctrl_cmd_set(w->spr_ctrl, kSprCursor, EASY_BLINK);
  easy_spr_ctrl_cmd_set(w->spr_ctrl, kSprArrow, EASY_MOVE);
  // This task animates the arrow sprite, so it is remembered and ended together with the window.
  if (w->spr_ctrl[kSprArrow]) w->cur_tp = ruv_cursor_anime(w->spr_ctrl[kSprArrow]);
  for (s32 k = 0; k < kMsgWords; ++k) {
    _EASY_FNT* f = easy_fnt_init_one(&fnt_tbl_msg[k], 1);
    w->fnt_ctrl[k] = f;
    if (!f) continue;
    f->inf.flg |= EASY_ALPHA_SCALE;
    f->inf.alpha_scale = &w->alpha_scale;
    f->inf.alpha_spd = 2.0f;
    // Fonts read select_word, not the pending copy, so new words can be stored while the old ones
    // are still on show.
    f->str = w->select_word[k];
  }
  // Defaults, "no" on the lower row and "yes" above it. They are pending like words from
  // message_word_set, which may replace them before the first choice.
  word_copy(w->chg_select_word[0], "いいえ");
  word_copy(w->chg_select_word[1], "はい");
  w->length = 0;
  w->flg |= MSG_WND_WORDS_PENDING;
}

void ChangeMessageSelectWord() {
  _MSG_WND_WORK* w = msg_wnd_work;
  if (!w) return;
  w->length = 0;
  s32 n = 0;
  for (s32 k = 0; k < kMsgWords; ++k) {
    // Empty entries are skipped and not counted, while sel_max is later used as an index range.
    // Words must therefore be set from 0 upward without gaps.
    if (!w->chg_select_word[k][0]) continue;
    std::memcpy(w->select_word[k], w->chg_select_word[k], kMsgWordBytes);
    w->select_word[k][kMsgWordBytes - 1] = 0;
    // A pending word is used up here, so another call without new words would leave sel_max at 0.
    w->chg_select_word[k][0] = 0;
    ++n;
    // The longest word sets the width, 13 for each byte plus 53: a word of 6 bytes gives 131.
    w->length = std::max(w->length, s32(std::strlen(w->select_word[k])) * 26 / 2 + 53);
  }
  w->sel_max = n;
  const _EASY_SPR_TBL& box = spr_tbl_msg[kSprBox];
  // The difference from the table's width of 114, here 17 for a length of 131. The arrow and the
  // words move left by it; it is negative for short words.
  const s32 d = w->length - box.sx;
  for (s32 k = kSprBox; k <= 12; ++k)
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->spr.size[0] = f32(w->length) / 2.0f;
  // The table is laid out for two words, hence n - 2. Three words make the body (60 + 30) / 2 = 45
  // in size and send the top edge to -121 - 30 = -151.
  if (_EASY_SPR* s = w->spr_ctrl[kSprBox]) s->spr.size[1] = f32(box.sy + kWordStep * (n - 2)) / 2.0f;
  if (_EASY_SPR* s = w->spr_ctrl[kSprTop]) s->inf.destination[1] = f32(spr_tbl_msg[kSprTop].py - kWordStep * (n - 2));
  if (_EASY_SPR* s = w->spr_ctrl[kSprArrow]) s->inf.destination[0] = f32(spr_tbl_msg[kSprArrow].px - d);
  for (s32 k = 0; k < kMsgWords; ++k)
    if (_EASY_FNT* f = w->fnt_ctrl[k]) f->inf.pos[0] = f->inf.destination[0] = f32(fnt_tbl_msg[k].x - d);
}

s32 MessageSelectStart(s32 opt) {
  _MSG_WND_WORK* w = msg_wnd_work;
  if (!w) return -1;
  if (w->flg & MSG_WND_WORDS_PENDING) {
    ChangeMessageSelectWord();
    w->flg &= ~MSG_WND_WORDS_PENDING;
  }
  // A preset cursor is held within the words and used once; the next choice falls back to opt.
  if (w->user_csr_no >= 0) {
    w->csr = std::clamp(w->user_csr_no, 0, std::max(w->sel_max - 1, 0));
    w->user_csr_no = -1;
  } else {
    // Bit 1 of opt starts on word 0, the lowest; otherwise the cursor starts on the last word, the
    // highest.
    w->csr = (opt & 1) ? 0 : std::max(w->sel_max - 1, 0);
  }
  arrow_to(w, w->csr, true);
  for (s32 k = kSprBox; k <= kSprArrow; ++k) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FADE_OUT);
  for (s32 k = 0; k < w->sel_max; ++k) easy_fnt_ctrl_cmd_unset(w->fnt_ctrl, k, EASY_FADE_OUT);
  w->flg = (w->flg & ~MSG_WND_CHOICE_DONE) | MSG_WND_CHOICE_OPEN;
  // Bit 2 makes the call block its task until the choice closes. The window may be destroyed
  // meanwhile, so w is read only while the global still names it. A result of -1 means either
  // cancelled or window gone.
  if (!(opt & 2)) return 0;
  while (msg_wnd_work == w && (w->flg & MSG_WND_CHOICE_OPEN)) TsWait(1);
  return msg_wnd_work == w ? w->csr : -1;
}

void MessageWindowCtrl(_TsSys* tp) {
  _MSG_WND_WORK* w = static_cast<_MSG_WND_WORK*>(tp->work);
  if (w->flg & MSG_WND_CLOSING) {
    // The task ends on the 31st closing call, unless MessageWindowOpen clears the flag and the
    // count first.
    if (++w->count > 30) {
      TsDoneOne(tp);
      return;
    }
  }
  // MSG_WND_SHOWN makes the unfreezing happen once.
  if ((w->flg & MSG_WND_TEXT) && !(w->flg & MSG_WND_SHOWN)) {
    for (s32 k = 0; k < kMsgSprites; ++k) easy_spr_ctrl_cmd_unset(w->spr_ctrl, k, EASY_FREEZE);
    w->flg |= MSG_WND_SHOWN;
  }
  if (w->proc == 0 && (w->flg & MSG_WND_CHOICE_OPEN)) {
    const _MPAD_DATA& p = MPadData[0];
    const s32 old = w->csr;
    bool done = false;
    if (p.trg & 0x8) {
      w->flg &= ~MSG_WND_NO_CANCEL;
      PlaySe(0, 78);
      done = true;
    } else if (p.trg & 0x10) {
      // While cancelling is barred the press only makes a sound and the choice stays open.
      // Confirming lifts the bar.
      if (w->flg & MSG_WND_NO_CANCEL) {
        PlaySe(0, 84);
      } else {
        PlaySe(0, 79);
        w->csr = -1;
        done = true;
      }
    } else if (p.rpt & 0x1100) {
      // Wraps in both directions: with two words, 1 steps to 0 here, and 0 steps back to 1 below.
      w->csr = w->csr + 1 >= w->sel_max ? 0 : w->csr + 1;
    } else if (p.rpt & 0x2200) {
      w->csr = w->csr - 1 < 0 ? std::max(w->sel_max - 1, 0) : w->csr - 1;
    }
    if (w->csr != old) {
      PlaySe(0, 80);
      // A cancel also counts as a change, but its -1 has no row for the arrow.
      if (w->csr >= 0) arrow_to(w, w->csr, false);
    }
    if (done) {
      // Input stops at once, yet the result is released only on the tenth call after this one.
      // Until then MSG_WND_CHOICE_OPEN stays set and MessageSelectStart keeps waiting.
      w->wait = 10;
      w->proc = 1;
    }
  } else if (w->proc == 1) {
    if (--w->wait <= 0) {
      w->flg = (w->flg & ~MSG_WND_CHOICE_OPEN) | MSG_WND_CHOICE_DONE;
      fade_choice(w, EASY_FADE_OUT, true);
      w->proc = 0;
    }
  }
}

void MessageWindowDest(_TsSys* tp) {
  auto* w = static_cast<_MSG_WND_WORK*>(tp->work);
  if (!w) return;
  // Ended first, because it works on the arrow sprite deleted below.
  if (w->cur_tp) TsDoneOne(w->cur_tp);
  for (_EASY_SPR*& s : w->spr_ctrl) {
    if (!s) continue;
    easy_spr_tex_free(s);
    easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
    s = nullptr;
  }
  for (_EASY_FNT*& f : w->fnt_ctrl) {
    if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE);
    f = nullptr;
  }
  _vq_free(w);
  tp->work = nullptr;
  // Clearing the global is what releases a task still waiting in MessageSelectStart.
  if (msg_wnd_work == w) msg_wnd_work = nullptr;
}

// Only starts the fades; the task is ended through MSG_WND_CLOSING, which is not set here.
void message_window_fade_all(_MSG_WND_WORK* w) {
  for (s32 k = 0; k < kMsgSprites; ++k) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  for (s32 k = 0; k < kMsgWords; ++k) easy_fnt_ctrl_cmd_set(w->fnt_ctrl, k, EASY_FADE_OUT);
}

void message_choice_fade(_MSG_WND_WORK* w) { fade_choice(w, EASY_FADE_OUT, true); }

_MSG_WORK* MessagePrintStartPro(s32 msg_id, s32 flg) {
  MessageWindowOpen(0);
  _MSG_WORK* m = msg_work;
  if (!m) {
    m = message_print_create();
    if (!m) return nullptr;
    m->msg_id = msg_id;
    m->msg_flg = flg;
    gh_trace("msg start %d flg %d", msg_id, flg);
    return m;
  }
  // The print task is idle after a finished message, so it is reused: its text position is reset
  // and the new id takes over.
  if (m->wait_mode != 0) {
    scp_message_motion_return();
    // Read again, since the call above may have ended the print task.
    m = msg_work;
    if (!m) return nullptr;
    m->msg_id = msg_id;
    m->msg_id_bak = -1;
    m->line = m->num = m->flg = 0;
    m->msg_flg = flg;
    m->wait_mode = 0;
    if (_MSG_WND_WORK* w = msg_wnd_work) {
      // Both values are zeroed so the cursor vanishes at once, whereas the choice box fades.
      if (_EASY_SPR* c = w->spr_ctrl[kSprCursor]) c->inf.alpha_max = c->inf.alpha_now = 0.0f;
      message_choice_fade(w);
    }
    gh_trace("msg start %d flg %d", msg_id, flg);
    return m;
  }
  // A message is still printing, so the id and its flags wait in parallel stacks. When they are
  // full the request is dropped, and m is returned in either case.
  if (m->msg_stack_num < kMsgStackMax) {
    m->msg_stack[m->msg_stack_num] = msg_id;
    m->flg_stack[m->msg_stack_num] = flg;
    ++m->msg_stack_num;
    gh_trace("msg queue %d", msg_id);
  }
  return m;
}

// Only forgets the pointers: no task is ended and no memory freed here.
void message_test_reset() {
  msg_work = nullptr;
  msg_wnd_work = nullptr;
  msg_se_end_work = nullptr;
  MessageSelectingFlag = 0;
}
