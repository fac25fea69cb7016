// The game's side of the frame: start-up hook, control and draw hooks, the
// battle-speed clock (its globals are in game/game_env.h), the staged loader
// of the data every scene needs, loading a saved game, party records.
#pragma once
#include <cstddef>
#include "base/types.h"

struct _TsSys;
struct _RESOURCE_WORK;
struct _PS2_MOTION;
struct _GAME_ENV;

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
// The loader task (draw task group 1); one for the whole run.
void global_data_read_func(_TsSys* task);

// What the loader keeps for the whole run (null until its stage is done).
extern _RESOURCE_WORK* effect_pac;    // "system/effect.bin"
extern _RESOURCE_WORK* coating_pac;   // "system/coating.bin"
extern _RESOURCE_WORK* force_pac;     // "system/force.bin"
extern _PS2_MOTION* dance_mot;        // "character/m066/m066_test.mot", prepared
extern void* treasure_open_fld;       // field chunk images of common field objects
extern void* hkey_open_fld;
extern void* rock_open_fld;
extern void* rock_aft_fld;
extern s32 treasure_open_fld_size, hkey_open_fld_size, rock_open_fld_size, rock_aft_fld_size;
extern void* gomi_fld[3];
extern s32 gomi_fld_size[3];

// Enters the saved game in LoadGameEnv; never returns (tasks only).
void game_load();
// What game_load asks for, without its wait: the loaded-game mark and the
// scene change to the saved scene (the start-up's way into a saved game).
void game_load_request();
// The scene game_load asks for: "scp_src/" + the saved field, or the fixed
// scene when story flag 41 is set. Written into out (at most n bytes, always
// terminated); the saved field is read only up to its own 32 bytes.
void game_load_scene_name(char* out, size_t n, const _GAME_ENV& env);
void game_load_obj_set();
void party_change_end();
void party_full_hpfp();
s32 name_motnum(const char* name);
