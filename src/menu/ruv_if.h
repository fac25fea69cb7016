// What the main program calls of the menu pages. The pages are not built
// yet: src/menu/ruv_stubs.cpp answers for them.
#pragma once
#include "engine/types.h"

// Non-zero for the first scene change after a saved game was loaded through
// the load page: it has then applied the loaded sound settings and started
// the music itself (and cleared its mark).
s32 LoadedFirstMapChangeFunc();

// Opens menu page `mode` under a watcher task that keeps developer switch
// 3851 set until the page returns; the result record, or null.
struct ruv_ret_work;
ruv_ret_work* StartBattleMenuTs(s32 mode, s32 opt);
