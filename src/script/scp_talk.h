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

// Shows messages first..last one after the other (scp_message each);
// nothing when first is greater than last.
void scp_message2(s32 first, s32 last);
