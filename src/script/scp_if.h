// What the main program calls of the event-script runtime. The runtime
// itself is not built yet: src/script/scp_stubs.cpp answers for most of it.
#pragma once
#include "base/types.h"
#include "script/scp_camera.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_state.h"
#include "script/scp_hover.h"
#include "script/scp_subfld.h"

// Test hook: the stage sound words (script/scp_fade.h), the stand-ins'
// answers and their enumerated field objects and event camera back to their
// start, for a test that starts after others in the same process.
void scp_stub_test_reset();

void scp_jump_work_init();

// ---- exits, doors and arrival links (script/scp_map.cpp) ----
// The exit and the door the leader touched last (the move step writes them,
// the scripts read and clear them; 0 at every scene entry).
extern s32 ScpExitId, ScpDoorId;
// The exit the field loop is to take, -1 when none.
extern s32 scp_map_move_id;
// The arrival link for the coming scene and that of the current one (-1 none).
extern s32 scp_map_next_id, scp_map_come_id;
// Frame count at the end of the last scene entry.
extern s32 ScpMapChangeTime;
// 1 when exit id's map-link row is closed, 0 when open or without a row.
s32 scp_map_exit_check(s32 id);
// Closes (sw non-zero) or opens exit id of the current field until the next
// scene change; an id without a row gives two developer lines.
void scp_map_exit_sw(s32 id, s32 sw);
// Makes id (below 900) the pending exit; larger ids are ignored.
void scp_map_move_id_set(s32 id);
s32 scp_map_move_id_get();
void scp_map_next_id_set(s32 id);
s32 scp_map_next_id_get();
void scp_map_come_id_set(s32 id);
s32 scp_map_come_id_get();
s32 scp_map_exit_get();
void scp_map_exit_clr();
s32 scp_map_door_get();
void scp_map_door_clr();
void scp_effect_set_prim(s32 n);

// Random encounters switched back on. STAND-IN (script/scp_stubs.cpp).
void scp_battle_on();
// Every wall of the current map numbered wall takes the state's bits (0
// open, 1, other). STAND-IN (script/scp_stubs.cpp).
void scp_change_wall_atb(s32 wall, s32 state);

// Map-file redirection: for a few maps, by story flags and chapter, writes
// the path of a replacement ".map" file into dst (room for 128 bytes) and
// returns 1; else 0.
s32 scp_mapname_change(char* dst, const char* name);
// Restores the opened or taken state of the installed field's common map
// objects from the game state.
void common_obj_restore();

// ---- The field loop's share of the runtime ----
struct _OBJECT;
struct _FLD_OBJ;
struct _SCP_SUBFLD;

// Control ticks since the current scene was entered.
s32 scp_fld_change_time();
// The per-frame map-move check of the player: takes a pending exit. Task
// code: a taken exit never returns (the scene change ends the task).
void scp_map_move_func(_OBJECT* obj);
// Pit redirection of a move: may write another destination name into dst
// (room for 128 bytes; dst may be name); returns id.
s32 scp_map_move_change(char* dst, const char* name, s32 id);
const char* scp_map_move_change_name();
s32 scp_map_move_change_rot();
// Jump to the scene of map_name, arriving at link id (-1: the call returns
// and the party arrives at link 0). Task code: id >= 0 never returns.
void scp_map_jump(const char* map_name, s32 id);
void scp_map_jump2(const char* map_name, s32 id, s32 time, s32 time2);

// STAND-INS until the runtime is built (script/scp_loop_stubs.cpp): each
// leaves a trace line and answers from scp_loop_stub.
void setting_scp_flag();
void _scp_tent_event(_OBJECT* obj, s32 opt);
s32 scp_battle_start(s32 id, s32 mode, s32 kind);

// Test hooks: what the stand-ins above answer.
struct ScpLoopStub {
  s32 battle_result;        // scp_battle_start
};
extern ScpLoopStub scp_loop_stub;
// The answers above back to their start.
void scp_loop_stub_reset();

// The map-field objects of the entered scene (parts with a uid or a common
// id) and their records, filled by the character-list entry
// (script/scp_chara.cpp); the developer overlay walks them.
struct _FLD_OBJ;
struct _FLD_MDL_DATA;
inline constexpr s32 kUniqueObjMax = 1024;
extern _FLD_OBJ* unique_obj[kUniqueObjMax];
extern _FLD_MDL_DATA* unique_data[kUniqueObjMax];
extern s32 unique_enum_max;
// The handler of a common map object id, null when the id has none.
// The handler is given the part's SCP_FLD_OBJ_PARAM (script/scp_event.h).
using CommonObjFunc = void (*)(void*);
CommonObjFunc common_obj_tbl_get(s32 id);
// The built-in handler of a common object (chest, key, ore, rubbish, sign);
// nothing for uid 0. STAND-IN: a trace line.
void common_obj_func(s32 uid, s32 id);
// The elevator kind of the map (1 when it has elevator parts; sets story
// flag 6). STAND-IN: none.
s32 enum_elv_type();
