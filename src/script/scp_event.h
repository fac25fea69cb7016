// Object script tasks, event mode, the talk and check search (exported to
// scene modules). script/scp_event.cpp: event mode, its end, the task
// switches, the emote marks; script/scp_check.cpp: the searches.
// See docs/objects.md ("Talks").
#pragma once
#include "base/types.h"

struct _TsSys;
struct _OBJECT;
struct _FLD_OBJ;

// stat 0x20000000 of an object: event mode, also the talk request.
// scp_stat 0x1: wide height window for the talk search (entry type 3);
// 0x100: a small character (the talk poses read it).
inline constexpr u32 SCP_STAT_WIDE_HEIGHT = 0x1;
inline constexpr u32 SCP_STAT_SMALL = 0x100;

// The body of every script task: calls the object's func_zz once a frame
// once GameFlag 0x800000 is set (func_zz is read once, at the start).
void _scp_obj_wait_func(_TsSys* task);

// The player's talk and check search, from the player's script task only:
// 1 when a talk with a character took place (the call held the task until
// the character's script ended the event, and 5 frames more), else 0.
s32 scp_pc_check_obj();
// Called when the search hands a talk to target (begun 1) and when the
// player is released (begun 0; target null when it went away before its
// script ended the event). The run's transcript records talks here; today
// it writes the trace lines "talk begun ID" / "talk ended ID".
void scp_talk_event(const _OBJECT* target, s32 begun);
// What lies in front of obj: -1 a character to talk to, -2 a common-object
// wall that does nothing, 0 nothing, else the common id of a map part.
// The second argument has no effect.
s32 scp_check_look(_OBJECT* obj, s32 opt);
// The uid of the map part the last check found (0 none); clear non-zero
// also resets it.
s32 scp_look_common_uid(s32 clear);
// The nearest talkable object in sector dir_type (calc_target_dir4 with
// dir_mode) of obj, within its own talk radius and talk cone; its distance
// goes to *dis (0.0 when none) when dis is not null.
_OBJECT* scp_find_dir_target(_OBJECT* obj, f32* dis, s32 dir_type, s32 dir_mode);
// The character obj would talk to (the search without the button), or null.
_OBJECT* scp_find_check_obj(_OBJECT* obj);

// Event mode: scp_prev_rot = facing, stat |= 0x20000000.
void scp_event_mode_set(_OBJECT* obj);
// The same for obj and the party members created after it (its followers).
void scp_event_mode_set_party(_OBJECT* obj);
// Ends an event (task code: it closes the window and turns obj back to its
// list facing over up to 35 + 15 frames).
void _scp_event_end(_OBJECT* obj);
// _scp_event_end, then the motion *ex_motion (when ex_motion and *ex_motion
// are non-zero): set up and linked, or only recorded in motnum when obj is
// in event mode again.
void _scp_event_end_ex(_OBJECT* obj, s32* ex_motion);

// sw 0 pauses the object's script task, any other value resumes it. An
// object without a script task is left alone (development line).
void scp_task_switch(_OBJECT* obj, s32 sw);
// Every object's script task; sw 0 never pauses the calling task.
void scp_task_switch_all(s32 sw);

// A question mark ("e505") / an exclamation mark ("e503") of the system
// effect pack over obj, height above its feet.
void scp_question(_OBJECT* obj, f32 height);
void scp_exclamation(_OBJECT* obj, f32 height);
void scp_obj_drawfuncB_set(_OBJECT* obj, void (*func)(_OBJECT*));
// Resets GameEnv for a new game, keeping the eight option bytes.
void scp_game_start_param();

// What the handler of a common map object is handed.
struct SCP_FLD_OBJ_PARAM {
  f32 pos[4];  // x, y, z of the part; [3] not filled in
  s32 rot;     // the part's y rotation (radians) truncated to an integer
  s32 uid;
  _FLD_OBJ* obj;
};
