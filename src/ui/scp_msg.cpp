// The message script interface (see scp_msg.h).
#include "ui/scp_msg.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "base/dev_line.h"
#include "base/text_utf8.h"
#include "base/trace.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_msg.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "game/transcript.h"
#include "menu/ruv_if.h"
#include "script/scp_chara.h"
#include "ui/n_message.h"

// Gives callers a blocking interface to the message print task. A call starts a page or sets up a
// choice, then gives up frames until wait_mode in the shared msg_work leaves 0, and reads the
// outcome from the page or window flags. msg_work and msg_wnd_work can become null during a wait,
// which is why they are tested again afterwards. A type 3 talk motion outlives its call: the
// object and its return motion are kept here until scp_message_close, or a direct call, sends it
// back.
_OBJECT* scp_message_motion_obj;
s32 scp_message_motion_return_mot;

namespace {
constexpr s32 kSprCursor = 9;
constexpr s16 kModelSmall = 2001;

// Ends when the page is finished or when the message disappears, so callers that go on to use
// msg_work must test it again.
void wait_finished() {
  while (msg_work && msg_work->wait_mode == 0) TsWait(1);
}
void wait_advance() {
  while (!MessageSendTrgCheck()) TsWait(1);
}

// A field object still in the ring (a deleted one has left it).
bool alive(const _OBJECT* obj) {
  // Only compares addresses and never reads through obj, so a pointer to a deleted object can be
  // passed.
  for (const _OBJECT* o = ObjectRoot.next; o && o != &ObjectRoot; o = o->next)
    if (o == obj) return true;
  return false;
}

void motion_change(_OBJECT* obj, s32 m) {
  scp_set_motion_init(obj, m, -1, -1);
  obj_motion_linkf2(obj, m, 0.0f);
}
// Blocks the calling task until the motion has ended.
void motion_play(_OBJECT* obj, s32 m) {
  motion_change(obj, m);
  obj_motion_wait(obj);
}

s32 motion_type(s32 motion, const _OBJECT* obj) {
  switch (motion) {
    // Motion 180 opens the three-part sequence that type 4 plays.
    case 180: return 4;
    case 109: case 110: case 178: case 186: case 189: return 3;
    default: return obj && obj->model_id == kModelSmall ? 1 : 2;
  }
}

// Party chain from obj (the leader) back along prev: every member whose
// motion has ended goes to return_mot; settled when all play it. An object
// without motions never plays one: it counts as settled, not as a wait
// without end.
void settle_party(_OBJECT* obj, s32 return_mot) {
  for (;;) {
    bool settled = true;
    _OBJECT* o = obj;
    do {
      if (o->mot && o->motnum != return_mot) {
        settled = false;
        if (obj_motion_end_check(o)) motion_change(o, return_mot);
      }
      // The walk ends at a null link, the ring's root, the starting object or the first object
      // that is not a party member. obj itself is handled without the party test.
      o = o->prev;
    } while (o && o != &ObjectRoot && o != obj && (o->stat & OBJ_STAT_PARTY));
    if (settled) return;
    TsWait(1);
  }
}

// Both choices: the words offered, then the wait for the page.
bool choice_begin(const char* const words[kMsgWords]) {
  if (!msg_work) return false;
  msg_work->sel_flg = 1;
  if (_MSG_WND_WORK* w = msg_wnd_work) {
    // The length is reset before the words are added, and the pending flag is raised only once all
    // of them are in place.
    w->length = 0;
    for (s32 k = 0; k < kMsgWords; ++k) message_word_set(k, words[k]);
    w->flg |= MSG_WND_WORDS_PENDING;
  }
  wait_finished();
  return true;
}

void slot_trace(s32 slot) {
  gh_trace("msg slot %d %s", slot, utf16_to_utf8(gNum[slot], std::char_traits<char16_t>::length(gNum[slot])).c_str());
}
bool slot_ok(s32 slot) {
  if (slot >= 0 && slot < kMsgNumSlots) return true;
  gh_dev_line("msg slot %d out of range", slot);
  return false;
}
}  // namespace

void _scp_message(s32 msg_id, s32 flg) {
  // wait_mode 1 is a finished page that still needs its acknowledgement. The cursor sprite is
  // brought to full alpha and its fade-out cancelled for the wait, then faded once the input has
  // come.
  if (msg_work && msg_work->wait_mode == 1) {
    if (msg_wnd_work) {
      if (_EASY_SPR* c = msg_wnd_work->spr_ctrl[kSprCursor]) {
        c->inf.alpha_max = c->inf.alpha_now = 255.0f;
        c->spr.rot = 0.0f;
        easy_cmn_ctrl_cmd_unset(&c->inf, EASY_FADE_OUT);
      }
    }
    wait_advance();
    if (msg_wnd_work) easy_spr_ctrl_cmd_set(msg_wnd_work->spr_ctrl, kSprCursor, EASY_FADE_OUT);
    TsWait(1);
    gh_trace("msg ack");
    if (msg_id < 1) {
      // Mode 2 records the acknowledgement when no message follows, so a later call does not wait
      // for the same page again.
      if (msg_work) msg_work->wait_mode = 2;
      return;
    }
  }
  if (msg_id < 1) return;
  // Reached with a positive id only; an id below 1 with nothing to acknowledge does nothing.
  MessagePrintStartPro(msg_id, flg);
  // Before the registrations: a catalogue registration shows its own
  // messages, which come after this one.
  transcript_message(TranscriptMsg::shown, msg_id);
  check_raisonne_msg_id(msg_id);
  check_word_msg_id(msg_id);
}

void scp_message(s32 msg) { _scp_message(msg, 0); }
void scp_message_center(s32 msg) { _scp_message(msg, MSG_CENTRE_ALL); }
void scp_message_pro(s32 msg, s32 flg) { _scp_message(msg, flg); }

s32 scp_message_wait() {
  if (!msg_work) return -1;
  wait_finished();
  if (!msg_work) return -1;
  return (msg_work->flg & MSG_PAGE_CHOICE_N) ? 1 : 0;
}

void scp_message_send_wait() {
  wait_finished();
  _scp_message(-1, 0);
}

void scp_message_close() {
  wait_finished();
  if (!msg_work) return;
  if (msg_work->wait_mode == 1) wait_advance();
  // Comes before the window fade because it may wait for the talk motion to end. msg_work is
  // therefore tested again before its task is ended.
  scp_message_motion_return();
  if (_MSG_WND_WORK* w = msg_wnd_work) {
    message_window_fade_all(w);
    w->flg |= MSG_WND_CLOSING;
  }
  gh_trace("msg close");
  if (msg_work) TsDoneOne(msg_work->tp);
}

s32 scp_message_YN() {
  // The order matters: "no" is index 0 and "yes" is index 1, so the flag for a choice of 1 or more
  // means yes.
  const char* const words[kMsgWords] = {"いいえ", "はい"};
  if (!choice_begin(words)) return -1;
  if (!msg_work) return -1;
  const s32 r = (msg_work->flg & MSG_PAGE_CHOICE_N) ? 1 : 0;
  transcript_message(TranscriptMsg::yes_no, r);
  return r;
}

s32 scp_message_select(const char* w0, const char* w1, const char* w2, const char* w3, const char* w4,
                       const char* w5, const char* w6) {
  const char* const words[kMsgWords] = {w0, w1, w2, w3, w4, w5, w6};
  if (!choice_begin(words)) return MSG_SEL_NO_MESSAGE;
  const _MSG_WND_WORK* w = msg_wnd_work;
  s32 r = MSG_SEL_UNDECIDED;
  if (!w) r = MSG_SEL_NO_WINDOW;
  else if (w->flg & MSG_WND_CHOICE_OPEN) r = MSG_SEL_OPEN;
  else if (w->flg & MSG_WND_CHOICE_DONE) r = w->csr;
  // Indexes and a cancel (-1) go into the transcript, while the codes from -100 down do not. A
  // cancel has no word to log.
  if (r >= -1) transcript_message(TranscriptMsg::select, r, r >= 0 && r < kMsgWords ? words[r] : nullptr);
  return r;
}

void scp_message_set_start_cursor(s32 n) {
  if (msg_wnd_work) msg_wnd_work->user_csr_no = n;
}
void scp_message_select_cancel_off() {
  if (msg_wnd_work) msg_wnd_work->flg |= MSG_WND_NO_CANCEL;
}

s32 scp_message_motion(s32 msg, s32 motion_num, s32 return_mot, _OBJECT* obj, s32 type, s32 opt) {
  if (type == 0) type = motion_type(motion_num, obj);
  // opt is accepted with type 2 only. Motion 109 with type 0 becomes type 3, so with opt set the
  // call returns 1 and shows no message.
  if (opt != 0 && type != 2) return 1;
  if (type < 1 || type > 4) return 1;
  if (!obj) {  // no one to move: the message alone
    scp_message(msg);
    return type == 1 ? 0 : scp_message_wait();
  }
  if (opt != 0) {
    scp_message(msg);
    scp_set_motion_init(obj, motion_num, -1, -1);
    obj_motion_linkf(obj, motion_num, 0.0f);
    // For a leader the whole party chain must reach return_mot before the page is waited for.
    if (obj->stat & OBJ_STAT_LEADER) settle_party(obj, return_mot);
    return scp_message_wait();
  }
  switch (type) {
    case 1:
      // Type 1 plays the motion to its end before the message appears, and returns without waiting
      // for the page.
      motion_play(obj, motion_num);
      motion_change(obj, return_mot);
      scp_message(msg);
      return 0;
    case 2:
      scp_message(msg);
      // The message is already printing while the motion plays through.
      motion_play(obj, motion_num);
      motion_change(obj, return_mot);
      return scp_message_wait();
    case 3:
      scp_message(msg);
      // The motion is left running, and the return to return_mot is put off until
      // scp_message_motion_return.
      motion_change(obj, motion_num);
      scp_message_motion_obj = obj;
      scp_message_motion_return_mot = return_mot;
      return scp_message_wait();
    default:
      scp_message(msg);
      for (s32 m : {180, 181, 182}) motion_play(obj, m);
      motion_change(obj, return_mot);
      return scp_message_wait();
  }
}

void scp_message_motion_return() {
  _OBJECT* obj = scp_message_motion_obj;
  const s32 mot = scp_message_motion_return_mot;
  // Cleared before the wait below, so a second call made during that wait finds nothing to return.
  scp_message_motion_forget();
  if (!obj || !alive(obj)) return;
  obj_motion_wait(obj);
  motion_change(obj, mot);
}

void scp_message_motion_forget() {
  scp_message_motion_obj = nullptr;
  scp_message_motion_return_mot = 0;
}

void scp_message_val_int_set(s32 slot, s32 value) {
  if (!slot_ok(slot)) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  char16_t* dst = gNum[slot];
  s32 n = 0;
  // One unit is kept for the terminator. A value of -42 becomes U+FF0D, U+FF14, U+FF12.
  for (const char* p = digits; *p && n < kMsgNumUnits - 1; ++p)
    dst[n++] = *p == '-' ? u'\uFF0D' : char16_t(u'\uFF10' + (*p - '0'));
  dst[n] = 0;
  slot_trace(slot);
}

void scp_message_val_str_set(s32 slot, const char* text) {
  if (!slot_ok(slot)) return;
  // Null text is converted as an empty string, which empties the slot.
  sjis_to_utf16(gNum[slot], kMsgNumUnits, text ? text : "");
  slot_trace(slot);
}
