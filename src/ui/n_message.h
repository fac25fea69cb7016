// The message window: numbered pages typed into a framed box with typing
// sounds, a sound sequence per message, the speaker's friendship hearts, the
// page-end cursor and a choice box of up to seven words. Two tasks carry
// it, both children of the per-map task TsCtrlGrp1_Dest (a scene change
// ends them): the window task (box, hearts, cursors, choice words: easy
// objects) and the print task (text, timing, sounds, queue, choice
// protocol). At most one of each; msg_wnd_work and msg_work are null while
// the task does not exist. Main thread only. Also the text measuring the
// other 2D pieces share (the warning overlay centres with it).
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct TEXT_SHEET_TAG;
struct MSG_SE_PARAM_SHEET_TAG;

// Past the leading blanks: U+3000 and U+0020 units of wide (UTF-16) text,
// the pair 0x81 0x40 and the byte 0x20 of Shift-JIS text.
const void* str_top_space_cut(const void* str, s32 wide);
// Width in pixels for characters of `size` pixels: wide text sums `size`
// per unit from 0x7F up and size/2 + 1 per unit below; Shift-JIS text
// gives byte count x size x 0.5, truncated.
s32 str_length(const void* str, s32 size, s32 wide);

// Layout bits of a message (`msg_flg`).
enum : s32 {
  MSG_CENTRE0 = 0x1,   // line i centred: MSG_CENTRE0 << i
  MSG_CENTRE_ALL = 0x7,
  MSG_WND_CENTRE = 0x8,  // the window at (320, 240) instead of (320, 379)
  MSG_NO_FRAME = 0x10,   // frame and choice box hidden
  MSG_RIGHT0 = 0x20,     // line i right-aligned: MSG_RIGHT0 << i (centring wins)
};
// Page state bits of the print work (`flg`).
enum : s32 {
  MSG_PAGE_DONE = 0x1,     // lines shown and the sound sequence finished
  MSG_PAGE_CHOICE_N = 0x4,  // a choice of index 1 or more was made
  MSG_PAGE_CHOICE_0 = 0x8,  // choice index 0 was made
  MSG_PAGE_CANCEL = 0x10,   // the choice was cancelled
  MSG_PAGE_CURSOR = 0x20,   // page-end cursor shown or choice countdown started
  MSG_PAGE_TYPED = 0x40,    // all lines typed
};
// Window bits (`_MSG_WND_WORK::flg`).
enum : s32 {
  MSG_WND_CHOICE_OPEN = 0x1,
  MSG_WND_CHOICE_DONE = 0x2,
  MSG_WND_WORDS_PENDING = 0x4,
  MSG_WND_CLOSING = 0x8,
  MSG_WND_TEXT = 0x10,     // text has arrived
  MSG_WND_SHOWN = 0x20,
  MSG_WND_NO_CANCEL = 0x40,
};

inline constexpr int kMsgStackMax = 32;
inline constexpr int kMsgWords = 7;
inline constexpr int kMsgWordBytes = 64;
inline constexpr int kMsgSprites = 14;

// The print work.
struct _MSG_WORK {
  _TsSys* tp;
  s32 proc;       // kept at 0
  s32 flg;        // page state bits
  s32 sel_flg;    // 1: a choice box follows this page
  s32 wait_mode;  // 0 printing, 1 finished and waiting, 2 acknowledged or chosen
  s32 line;       // 0..2; 3 all lines shown
  s32 num;        // characters of the current line shown
  s32 time;       // frames between typing steps
  s32 speed;      // characters a step
  s32 x, y;       // text origin relative to the window
  s32 _x, _y;     // window position, whole pixels
  s32 msg_id;     // negative: none
  s32 msg_flg;    // layout bits
  s32 msg_id_bak;  // the message whose text is loaded; -1 reloads
  s32 msg_stack_num;
  s32 msg_stack[kMsgStackMax];
  s32 flg_stack[kMsgStackMax];
  TEXT_SHEET_TAG* text;  // owned; null is an empty page
  const MSG_SE_PARAM_SHEET_TAG* se;
  // The task's own bookkeeping.
  s32 type_se;     // typing sound, -1 none
  s32 type_count;  // frames since the last typing step
  s32 se_step;     // sound sequence step 0, 2, 3
  s32 se_hd;       // handle of the sound the sequence waits for
  s32 sel_wait;    // choice countdown
};

// The window work.
struct _MSG_WND_WORK {
  s32 mode;
  s32 proc;  // choice step 0 or 1
  s32 flg;   // window bits
  f32 alpha_scale;
  char select_word[kMsgWords][kMsgWordBytes];      // Shift-JIS, on show
  char chg_select_word[kMsgWords][kMsgWordBytes];  // to show next
  s32 length;  // choice box width, pixels
  s32 csr;     // -1 after a cancel
  s32 user_csr_no;  // requested start, -1 none
  s32 sel_max;
  s32 count;  // closing frames
  s32 wait;   // frames before a decision takes effect
  f32 pos[4];
  _TsSys* cur_tp;
  _EASY_SPR* spr_ctrl[kMsgSprites];
  _EASY_FNT* fnt_ctrl[kMsgWords];
};

extern _MSG_WORK* msg_work;
extern _MSG_WND_WORK* msg_wnd_work;
extern s32 MessageSelectingFlag;

// Rows of the window objects and the names of their textures (index 0 none).
extern const _EASY_SPR_TBL spr_tbl_msg[kMsgSprites];
extern const _EASY_FNT_TBL fnt_tbl_msg[kMsgWords];
extern const char* const msg_tex_name[4];
// Sprites that the no-frame bit hides.
extern const s32 spr_no_tbl[4];
// Typing sound by the page's se_id byte (clamped to 0..4); -1 none.
extern const s32 tbl[5];

// The sound watcher's work: the closing sound and its row.
struct MSG_SE_END_WORK {
  s32 hd;
  s32 play;   // sound to start
  s32 group;  // its row's group
};
extern MSG_SE_END_WORK* msg_se_end_work;

// Opens the window, then starts, restarts or queues message `msg_id` (a
// 33rd queued one is dropped); the print work.
_MSG_WORK* MessagePrintStartPro(s32 msg_id, s32 flg);
// Creates the window, or re-opens a closing one.
void MessageWindowOpen(s32 mode);
// Opens the choice box on the current words: opt bit 0 starts on word 0
// instead of the last, bit 1 waits for the decision and returns `csr`
// (tasks only); otherwise 0. -1 without a window.
s32 MessageSelectStart(s32 opt);
// Puts the pending words in place and lays the box out.
void ChangeMessageSelectWord();
// 1 while the print task has a choice box open.
s32 MessageSelecting();
// 1 when the advance input is present this frame.
s32 MessageSendTrgCheck();

void MessageWindowCtrl(_TsSys* tp);
void MessageWindowDest(_TsSys* tp);
void MessagePrintCtrl(_TsSys* tp);
void MessagePrintDraw(_TsSys* tp);
void MessagePrintDest(_TsSys* tp);
void msg_se_end_ctrl(_TsSys* tp);
void msg_se_end_dest(_TsSys* tp);

// Shared by the window, the print task and the script interface.
_MSG_WORK* message_print_create();  // the print task and its cleared work
// One frame of the print task (while its message number is 0 or more); it
// may wait inside for the message's opening sounds (task code).
void message_print_frame(_MSG_WORK* w);
void message_window_fade_all(_MSG_WND_WORK* w);  // all 14 sprites and 7 words
void message_choice_fade(_MSG_WND_WORK* w);      // sprites 10..13 and the words
// Pending word k (0..6): at most 63 bytes, never cut inside a double-byte
// character; null leaves it empty. Nothing without a window.
void message_word_set(s32 k, const char* word);

// Forgets the window globals without their done functions: for a machine
// whose task groups were cleared.
void message_test_reset();
