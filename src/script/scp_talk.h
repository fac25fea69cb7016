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
