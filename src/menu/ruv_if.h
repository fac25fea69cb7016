// What the main program calls of the menu pages. The pages are not built
// yet: src/menu/ruv_stubs.cpp answers for them.
#pragma once
#include "base/types.h"
#include "ui/ruv_main.h"
#include "script/scp_state.h"

// Non-zero for the first scene change after a saved game was loaded through
// the load page: it has then applied the loaded sound settings and started
// the music itself (and cleared its mark).
s32 LoadedFirstMapChangeFunc();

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

// STAND-INS until their owners are built (menu/ruv_stubs.cpp), each leaving
// a trace line: the tent spot check and the tent request (GameFlag
// 0x4000000), the hover request (opt 0: GameFlag 0x40000), a member's
// battle state (null without a battle gauge).
s32 scp_tent_check();
void scp_tent_event();
void scp_hover_sys(s32 opt);
void* get_pc_gauge_btl(s32 chara_id);
// Registration hooks of the word list and the art catalogue: every message
// the window shows passes its number here.
void check_word_msg_id(s32 msg_id);
void check_raisonne_msg_id(s32 msg_id);
struct RuvStub {
  s32 tent;          // scp_tent_check
  void* gauge[4];    // get_pc_gauge_btl by character id 1..3
};
extern RuvStub ruv_stub;

// The echo radar in the current dungeon (menu/ruv_gps.cpp): 1 when the
// dungeon has a GPS row not yet registered and a free entry is left; with
// opt 0 the row's number is then registered.
s32 UseEchoRadar(s32 opt);
