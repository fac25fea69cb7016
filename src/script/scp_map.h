// Map moves, exits, doors, map jumps and the choice of the next scene
// (script/scp_map.cpp, script/scp_move.cpp, script/scp_bed.cpp); the pod
// destinations in script/scp_pod.h. See docs/map_ctrl.md and map_links.md.
#pragma once
#include "base/types.h"

struct _OBJECT;

// Opens every exit of the map-link sheet again and resets the next read id
// (every scene change).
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
// Locks (sw non-zero) or unlocks the doors near (x, y, z); opens the door
// near it in mode sw. Nothing without a loaded field.
void scp_map_door_sw(f32 x, f32 y, f32 z, s32 sw);
void scp_map_door_open(f32 x, f32 y, f32 z, s32 sw);

// Map-file redirection: for a few maps, by story flags and chapter, writes
// the path of a replacement ".map" file into dst (room for 128 bytes) and
// returns 1; else 0.
s32 scp_mapname_change(char* dst, const char* name);

// ---- moves and jumps (script/scp_move.cpp) ----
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
// One move pack: the bag's item 37 drops by one (when above 0), then the
// pack's travel (fade, sound, jump). Task code; answers 1.
s32 scp_movepack_jump(s32 id);
// Single-precision helpers for scene scripts.
f32 scp_fabsf(f32 x);
f32 scp_atan2f(f32 y, f32 x);

// ---- the next scene after sleep or a lost battle (script/scp_bed.cpp) ----
// Chooses the bed scene to wake in and starts the scene change. Task code.
void scp_go_bed();
// The story's home scene ("scp_src/..."), or the revival point's map name
// without the prefix (story flag 39 then set).
const char* scp_call_map_name2();
// After a won battle: nothing.
void scp_go_map_battle_win();
// The revival point's map name (a save's text: up to 32 bytes, maybe
// without an end). STAND-IN until the revival points land: a trace line.
const char* scp_revival_map_get();
