// The system warning overlay: while the disc or the first remote needs the
// player, a dark veil over the whole picture and a centred notice, drawn by
// a cell of the warning layer (gSystemGrp[PRG_WARNING]) that the main loop
// runs only while a warning bit is up.
#pragma once
#include <atomic>
#include "base/types.h"

struct TEXT_SHEET_TAG;
struct _EASY_SPR;

// Warning bits: 0x1, 0x2 and 0x4 disc states (file-system thread, cleared
// together with 7), 0x8 the first remote is not connected (pad code).
extern std::atomic<u32> warning_flag;

// The warning cell's work.
struct WARNING_WORK {
  s32 mode;  // message number on show, 0 before the first
  s32 x, y;  // 0 and -139, kept
  f32 alpha_scale;
  TEXT_SHEET_TAG* text;  // the decoded page
  _EASY_SPR* spr_ctrl;   // the veil (spr_tbl_warning), drawn by the cell
};

// Creates the warning cell; once, at start-up.
void InitWarning();
// Atomic on the word: callable from any thread. Saving the picture the
// stopped frame shows is the main loop's, when it first sees a warning.
void SetWarning(u32 bits);
void ClrWarning(u32 bits);
s32 CheckWarning();
// The notice a set of warning bits shows (0 for none): disc read states
// first, then the remote.
s32 warning_message(u32 bits);
// The cell's work, null before InitWarning.
const WARNING_WORK* warning_work();
