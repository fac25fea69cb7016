// The message operations of scene scripts, the menu, battle and the TV
// programmes: show a numbered message, wait for it, acknowledge it, close
// the window, ask yes or no, offer up to seven words, play a talk motion
// while a message shows, fill the value slots that code 11 inserts. All
// run in the caller's task; the waiting ones give up the frame until the
// print task has reached the state they wait for (task code only).
#pragma once
#include "base/types.h"

struct _OBJECT;

// Results of the list choice besides the chosen index.
enum : s32 {
  MSG_SEL_CANCEL = -1,
  MSG_SEL_NO_MESSAGE = -100,
  MSG_SEL_OPEN = -101,       // the choice is still open
  MSG_SEL_UNDECIDED = -102,  // no decision was made
  MSG_SEL_NO_WINDOW = -103,
};

void scp_message(s32 msg);
void scp_message_center(s32 msg);  // all three lines centred
void scp_message_pro(s32 msg, s32 flg);
// A page finished and not yet acknowledged is acknowledged first (the
// advance input waited for); msg_id below 1 stops there. Then the message
// is started (or queued behind a page still typing).
void _scp_message(s32 msg_id, s32 flg);
// Waits until the page is finished: 1 when a choice of index 1 or more was
// made, else 0; -1 without a message.
s32 scp_message_wait();
// Waits until the page is finished, then acknowledges it.
void scp_message_send_wait();
// Waits for the page (and its acknowledgement), ends the print task and
// fades the window out (it ends 31 frames later unless a message comes).
void scp_message_close();
// 1 yes, 0 no or cancelled, -1 without a message.
s32 scp_message_YN();
// The chosen index, or one of the MSG_SEL_ results. Null words are left
// out; each is cut at 63 bytes.
s32 scp_message_select(const char* w0, const char* w1, const char* w2, const char* w3, const char* w4,
                       const char* w5, const char* w6);
void scp_message_set_start_cursor(s32 n);
void scp_message_select_cancel_off();
// A message while obj plays a talk motion (type 0 chooses by the motion).
s32 scp_message_motion(s32 msg, s32 motion_num, s32 return_mot, _OBJECT* obj, s32 type, s32 opt);
// The remembered talking object back to its idle motion.
void scp_message_motion_return();
// Forgets the remembered object without touching it (its scene ended).
void scp_message_motion_forget();
extern _OBJECT* scp_message_motion_obj;
extern s32 scp_message_motion_return_mot;
// Value slots 0..34 (others: nothing written, a development line). The
// number in full-width digits, a negative one led by U+FF0D; the text
// converted from Shift-JIS; both cut at 15 characters.
void scp_message_val_int_set(s32 slot, s32 value);
void scp_message_val_str_set(s32 slot, const char* text);
