// Talk poses: the per-motion talk table and what it says of a motion
// (script/scp_talk.cpp). The poses themselves come with their own unit.
#pragma once
#include "base/types.h"

// One row of the talk table: how a character standing in `motion` turns
// (`type`), and whether setting the motion closes its eyes or hides its
// shadow.
struct OBJ_TALK_TAG {
  s32 motion;  // -1 in the last row
  s32 type;
  s32 eye_close;
  s32 shadow_off;
};
inline constexpr s32 kObjTalkRows = 25;
extern const OBJ_TALK_TAG obj_talk[kObjTalkRows];
// The row of motion mot: the first of the first 24 rows that names it, else
// the last row.
const OBJ_TALK_TAG& obj_talk_row(s32 mot);

s32 scp_get_motdef_eye_close(s32 mot);
s32 scp_get_motdef_shadow_off(s32 mot);

// ---- The talk poses (script/scp_talk_pose.cpp) ----
struct _OBJECT;

// The turn point of obj: the world position of its model's node
// "Frame_turn2"; the object's position without a model or such a node.
// dst w is the object's w.
void obj_turn_point(const _OBJECT* obj, f32 dst[4]);
// Head angles towards p from the turn point q of an object facing `facing`,
// in whole degrees: the tilt (positive up) and the turn.
s32 head_tilt_deg(const f32 q[4], const f32 p[4]);
s32 head_yaw_deg(const f32 q[4], const f32 p[4], s32 facing);
// Aims obj's head at p over n frames (scp_stat 0x800 set); nothing without a
// model. Returns at once: the head program moves the head.
void scp_head_aim(_OBJECT* obj, const f32 p[4], s32 n);

// The two-party talk pose (normally the player and the talking character):
// heads first over opt2 frames, then the bodies that must turn over opt + 1
// frames in their turn motions. type / type2 0 derive the talk type from
// the table (2 for a party without a model, 5 for the other one); a party
// of type 4 hands its former motion back in *ex_motion / *ex_motion2 (0
// otherwise). The seventh and eighth words are not read. A null party:
// nothing. opt below 1 counts as 1.
void _scp_obj2_talk_ex(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 opt2, s32* ex_motion, s32* ex_motion2,
                       s32 = 102, s32 = 102, s32 type = 0, s32 type2 = 0);
// One party turning towards an object / a point. flag 0: the head only up to
// 80 degrees, beyond that the body too; 1: the same from 40 degrees (a
// point: always the body); 2: the head only, over 2 x opt frames, not
// waiting; 3: the head sent back, then scp_obj_turn; 4: as 1 without the
// head-tilt check; any other: scp_obj_turn after the head-tilt check (a head
// tilted away from the target's side goes back first).
void scp_obj_talk_every(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 flag);
void scp_pos_talk_every(_OBJECT* obj, const f32 pos[4], s32 opt, s32 flag);
// The workers of flags 0, 1 and 4 (no_rot 0: the 80-degree limit).
void _scp_obj_talk(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 no_rot);
void _scp_pos_talk(_OBJECT* obj, const f32 pos[4], s32 opt, s32 no_rot);
