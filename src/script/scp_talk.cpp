// The talk table: for each motion a character may stand in, how it turns to
// talk and whether the motion closes the eyes or hides the shadow.
#include "script/scp_talk.h"
#include "ui/scp_msg.h"

const OBJ_TALK_TAG obj_talk[kObjTalkRows] = {
    {0, 2, 0, 0},   {104, 2, 1, 1}, {190, 3, 0, 1}, {107, 3, 0, 0}, {144, 2, 0, 0}, {214, 4, 0, 0}, {118, 4, 0, 0},
    {156, 3, 0, 0}, {143, 4, 0, 0}, {204, 4, 0, 0}, {212, 4, 0, 0}, {202, 4, 0, 0}, {148, 2, 0, 0}, {157, 2, 0, 0},
    {120, 4, 0, 0}, {159, 4, 0, 0}, {139, 4, 0, 0}, {122, 4, 0, 0}, {186, 4, 0, 0}, {151, 4, 0, 0}, {314, 3, 0, 0},
    {227, 4, 0, 0}, {160, 4, 0, 0}, {316, 2, 0, 0}, {-1, 1, 0, 0},
};

const OBJ_TALK_TAG& obj_talk_row(s32 mot) {
  for (s32 i = 0; i < kObjTalkRows - 1; ++i)
    if (obj_talk[i].motion == mot) return obj_talk[i];
  return obj_talk[kObjTalkRows - 1];
}

s32 scp_get_motdef_eye_close(s32 mot) { return obj_talk_row(mot).eye_close; }
s32 scp_get_motdef_shadow_off(s32 mot) { return obj_talk_row(mot).shadow_off; }

void scp_message2(s32 first, s32 last) {
  for (s32 id = first; id <= last; ++id) scp_message(id);
}
