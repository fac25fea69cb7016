// What the main program calls of the menu pages. The pages are not built
// yet: src/menu/ruv_stubs.cpp answers for them.
#pragma once
#include "base/types.h"

// Non-zero for the first scene change after a saved game was loaded through
// the load page: it has then applied the loaded sound settings and started
// the music itself (and cleared its mark).
s32 LoadedFirstMapChangeFunc();

// The result record of a menu started from the field: `ret` is 0 while the
// menu runs and non-zero once it has closed.
struct ruv_ret_work {
  s32 ret;
  s32 work[3];
};
// STAND-INS until the menus are built (menu/ruv_loop_stubs.cpp): the field
// menu (opt 0) and a menu page; each leaves a trace line and closes the next
// frame with ruv_loop_stub's answers.
ruv_ret_work* StartRUV(s32 opt);
ruv_ret_work* StartBattleMenu(s32 mode, s32 opt);
// 1 while a menu of StartBattleMenuTs runs.
s32 get_ruv_ts_run();

// Test hooks.
struct RuvLoopStub {
  s32 ts_run;               // get_ruv_ts_run
  s32 ret;                  // the closed menu's ret (0 counts as 1)
  u32 game_flag_on_close;   // GameFlag bits the menu leaves set when it closes
};
extern RuvLoopStub ruv_loop_stub;

// Opens menu page `mode` under a watcher task that keeps developer switch
// 3851 set until the page returns; the result record, or null.
ruv_ret_work* StartBattleMenuTs(s32 mode, s32 opt);
