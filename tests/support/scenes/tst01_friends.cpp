// tst01's friend and licence desk, added by read_main through
// tst01_friend_rows(): the desk and the job giver on the platform's south
// edge facing north (z 35, x 140 and 151: out of the start's view, east of
// the character on the raised floor), the friend in the north-west corner
// facing south (-12, -26), clear of the common objects and the villager:
//   ゴロウ (uid 210): friend 9. A talk raises his friendship by 2 with the
//       standard messages and, while he is no pillar, offers one; a yes
//       gives his own word and the pillar (count message or choice).
//   受付 (uid 211): licence desk 1. The sample state holds licence 3 and
//       job 4's record already, so the desk has nothing to give (820197,
//       820198) until 親方's talk has recorded job 23: then it grants
//       licence 4 and people rank 5.
//   親方 (uid 212): his talk records job 23 (message 992320).
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kFriend = 9;
constexpr s32 kDesk = 1;
constexpr s32 kJob = 23;
constexpr s32 kMsgHello = 992300, kMsgPillar = 992301, kMsgJob = 992320;

_OBJECT* requested(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  return self && (self->stat & OBJ_STAT_EVENT) ? self : nullptr;
}
void face_player(_OBJECT* self) {
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
}

void friend_func(_TsSys* task) {
  _OBJECT* self = requested(task);
  if (!self) return;
  face_player(self);
  scp_message(kMsgHello);
  scp_inc_tomodachi_ex(kFriend, 2, 1, 0, 0);
  // The word-0 flag tells that he is a pillar already.
  if (!flag_bit(u32(hashira_flag[kFriend][0])) && scp_message_YN_tomoHashira(kFriend)) {
    scp_message(kMsgPillar);
    scp_message_hashiraCnt(kFriend, 0);
  } else {
    scp_message_close();
  }
  _scp_event_end_ex(self, nullptr);
}

void desk_func(_TsSys* task) {
  _OBJECT* self = requested(task);
  if (!self) return;
  face_player(self);
  talk_chk_new_license(kDesk);
  scp_message_wait();
  scp_message_close();
  _scp_event_end_ex(self, nullptr);
}

void master_func(_TsSys* task) {
  _OBJECT* self = requested(task);
  if (!self) return;
  face_player(self);
  scp_message(kMsgJob);
  scp_work_info_set(kJob, 1);
  scp_message_wait();
  scp_message_close();
  _scp_event_end_ex(self, nullptr);
}

struct Row {
  s32 model;
  chara_list_tag tag;
};
Row g_rows[] = {
    {kSampleWord1, {.uid = 210, .name = "ゴロウ", .type = 1, .func = friend_func, .pos = {-12.0f, 0.0f, -26.0f, 32768.0f}}},
    {kSampleWord2, {.uid = 211, .name = "受付", .type = 1, .func = desk_func, .pos = {140.0f, -20.0f, 35.0f, 0.0f}}},
    {kSampleWord1, {.uid = 212, .name = "親方", .type = 1, .func = master_func, .pos = {151.0f, -20.0f, 35.0f, 0.0f}}},
};
}  // namespace

void tst01_friend_rows() {
  for (Row& r : g_rows) scp_chara_list_add(&chara_list, r.model, &r.tag);
}
