// The small pieces every story talk is made of: the talk pose, messages
// with a motion, questions, the page and talk ends.
#include "scp_src/common/scene.h"
#include "script/scp_chapter.h"
#include "ui/scp_msg.h"

namespace {
// Walk motion 102 serves both the talk pose and the wandering; 101 is what a message motion falls
// back to.
constexpr s32 kTurnFrames = 15, kHeadFrames = 5, kWalk = 102, kStand = 101;
constexpr s32 kEndOfStory = 51;
}  // namespace

SCP_LIB _OBJECT* scp_task_obj(_TsSys* task) { return task ? static_cast<_OBJECT*>(task->work) : nullptr; }
// A null object counts as not requested, so scp_task_obj's result can be passed in unchecked.
SCP_LIB bool scp_requested(const _OBJECT* obj) { return obj && (obj->stat & OBJ_STAT_EVENT); }

SCP_LIB void scp_talk_pose(_OBJECT* obj) {
  _scp_obj2_talk_ex(Player1, obj, kTurnFrames, kHeadFrames, nullptr, nullptr, kWalk, kWalk, 0, 0);
}

// Null means either no object or nobody talking, so a caller can simply return on it.
SCP_LIB _OBJECT* scp_talk_or_wander(_TsSys* task, f32 range) {
  _OBJECT* self = scp_task_obj(task);
  if (!self) return nullptr;
  if (!scp_requested(self)) {
    scp_wandering(self, kWalk, 1, range);
    return nullptr;
  }
  scp_talk_pose(self);
  return self;
}

SCP_LIB void scp_say_motion(s32 msg, s32 motion, _OBJECT* obj) { scp_message_motion(msg, motion, kStand, obj, 0, 0); }

SCP_LIB bool scp_ask(s32 msg) {
  scp_message(msg);
  return scp_message_YN() == 1;
}

SCP_LIB void scp_page_end() {
  // Waiting comes first, or the page would go before it was read.
  scp_message_wait();
  scp_message(0);
}

SCP_LIB void scp_talk_end(_OBJECT* obj) {
  // The event ends last, after the window has closed.
  scp_message_wait();
  scp_message_close();
  _scp_event_end_ex(obj, nullptr);
}

// The bound is inclusive: chapter 50 gives false, 51 true.
SCP_LIB bool scp_story_ended() { return get_chapter() >= kEndOfStory; }
