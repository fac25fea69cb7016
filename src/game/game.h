// The game's side of the frame: start-up hook, control and draw hooks, the
// battle-speed clock (its globals are in game/game_env.h), the staged loader
// of the data every scene needs, loading a saved game, party records.
#pragma once
#include "engine/types.h"

void game_init();
void GameUpdateCtrl();
s32 BattleCtrlCheck();
void GameUpdateDraw();
void BattleCtrlSpeedSet(s32 speed);

// Staged global data (stages 1..3; 4 once all are done).
extern s32 system_data_init_proc;  // wanted stage
void global_data_read(s32 stage);
s32 global_data_read_proc();
void global_data_read_wait();  // yields: tasks only

void game_load();
void game_load_obj_set();
void party_change_end();
void party_full_hpfp();
s32 name_motnum(const char* name);
