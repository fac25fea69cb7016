// Trigger bodies: markers that hand a talk over to a character, the one
// that follows its character, the motion-189 pair and the sign.
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kFollowFacing = 47331;
constexpr s32 kPartyMotion = 189;
constexpr s32 kSignTurnFrames = 15, kSignFirst = 5, kSignLast = 6;
}  // namespace

SCP_LIB void scp_handover_trigger(_TsSys* task, const char* name) {
  _OBJECT* self = scp_task_obj(task);
  _OBJECT* chara = scp_find_object(name);
  if (!scp_requested(self)) return;
  if (!chara) {
    _scp_event_end_ex(self, nullptr);
    return;
  }
  scp_event_mode_set(chara);
  self->stat &= ~u32(OBJ_STAT_EVENT);
}

SCP_LIB void scp_handover_follow(_TsSys* task, const char* name) {
  _OBJECT* self = scp_task_obj(task);
  _OBJECT* chara = scp_find_object(name);
  if (self && chara && !scp_requested(self))
    scp_obj_posi(self, kFollowFacing, chara->pos[0], chara->pos[1], chara->pos[2]);
  scp_handover_trigger(task, name);
}

SCP_LIB void scp_motion189_trigger(_TsSys* task, s32* motion_check) {
  if (scp_end_when_requested(task)) return;
  if (*motion_check != 1) return;
  // Party member 1 plays the motion until the scripts say 2. In a party of
  // one (or once the member is gone) there is nobody to wait for.
  _OBJECT* member = nullptr;
  while (*motion_check == 1 && (member = scp_find_object_party(Player1, 1))) {
    obj_motion_set2(member, kPartyMotion);
    obj_motion_wait(member);
    TsWait(1);
  }
  if (member) obj_motion_set2(member, OBJ_MOTNUM_STAND);
  *motion_check = 0;
}

SCP_LIB void scp_sign_trigger(_TsSys* task) { scp_sign_trigger_msgs(task, kSignFirst, kSignLast); }

SCP_LIB void scp_sign_trigger_msgs(_TsSys* task, s32 first, s32 last) {
  _OBJECT* self = scp_task_obj(task);
  if (!scp_requested(self)) return;
  scp_obj_turn(Player1, self->pos, kSignTurnFrames);
  scp_message2(first, last);
  _scp_event_end_ex(self, nullptr);
}
