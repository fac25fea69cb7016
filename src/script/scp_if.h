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
// Plays the active event-camera track one frame into the event camera's
// eye, target and field of view; 1 when it has ended.
s32 scp_event_cam_calc();

void scp_jump_work_init();

// The exit and the door the leader touched last (the move step writes them,
// the scripts read and clear them; 0 at every scene entry).
extern s32 ScpExitId, ScpDoorId;
// The exit the field loop is to take, -1 when none.
extern s32 scp_map_move_id;
// 1 when exit id's map-link row is closed, 0 when open or without a row.
s32 scp_map_exit_check(s32 id);
// Makes id (below 900) the pending exit; larger ids are ignored.
void scp_map_move_id_set(s32 id);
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
