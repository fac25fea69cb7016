// What the main program calls of the event-script runtime. The runtime
// itself is not built yet: src/script/scp_stubs.cpp answers for most of it.
#pragma once
#include "engine/types.h"

// Ambient sound of the scene, set by the script layer during read_main
// (-1: none), and the loaded copies the next scene change compares with.
extern s32 stage_se_grp, stage_se_grp2, stage_se_id, stage_se_hd;
extern s32 _stage_bgm_no, _stage_se_grp, _stage_se_grp2, _stage_se_id;

// The active event-camera key track, null when none.
struct _EVENT_CAM_DATA;
extern _EVENT_CAM_DATA* scp_event_camera;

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
// Screen fade of a kind over frames (fill 0: no extra quad).
void scp_fade_set(s32 type, s32 frames, s32 fill);
// Jump to the map's scene arriving at link id, with the two fade times.
void scp_map_jump2(const char* map_name, s32 id, s32 time, s32 time2);
void scp_bref_z_scale_offset(f32 scale, f32 offset);
void scp_effect_set_prim(s32 n);
s32 scp_cam_keep_rot();
void scp_cam_set(u32 word, s32 mode);
s32 scp_get_stage_bgm();
// Test hook of the stand-in: the music number scp_get_stage_bgm answers, as
// a scene's read_main would have asked for it (-1, none, by default).
extern s32 scp_stub_stage_bgm;
void scp_push_stage_sound();

// Non-zero when job licence n (0..127) is held; any other n is not held.
s32 scp_license_get(s32 n);

// Map-file redirection: for a few maps, by story flags and chapter, writes
// the path of a replacement ".map" file into dst (room for 128 bytes) and
// returns 1; else 0.
s32 scp_mapname_change(char* dst, const char* name);
// Restores the opened or taken state of the installed field's common map
// objects from the game state.
void common_obj_restore();
