// "scene172", the room of the father's two subordinates: two beds, and the
// subordinates A and B added by read_main. B offers a training battle. The
// two are mirror images: while the other one talks, each turns to it and
// waits for it to go back to its idle motion.
#include "scp_src/common/scene.h"
#include "script/scp_battle.h"
#include "script/scp_state.h"
#include <initializer_list>
#include "ui/scp_msg.h"

void npc1_func(_TsSys* task);
void npc2_func(_TsSys* task);
void null1_func(_TsSys* task);
void talk_npc1_opening(_OBJECT* obj);
void talk_npc2_opening(_OBJECT* obj);

namespace {
constexpr s32 kStand = 101, kIdle = 150, kTurnFrames = 15;
constexpr s32 kTrainingBattle = 98, kAfterBattleFrames = 30;
constexpr u32 kFlagSisterPlan = 110, kFlagAMet = 104, kFlagBMet = 105, kFlagTrained = 106, kFlagAsked = 115;
constexpr const char* kNameA = "父の部下A";
constexpr const char* kNameB = "父の部下B";

bool flag(u32 n) { return flag_bit(n); }

void say(std::initializer_list<s32> ids) {
  for (s32 m : ids) scp_message(m);
}

// Both subordinates' script: self's talk, its wait on the other's, or idle.
void subordinate(_TsSys* task, const char* other_name, void (*talk)(_OBJECT*)) {
  _OBJECT* self = scp_task_obj(task);
  if (!self) return;
  _OBJECT* other = scp_find_object(other_name);
  if (scp_requested(self)) {
    obj_motion_set(self, kStand);
    scp_talk_pose(self);
    talk(self);
    scp_message_wait();
    scp_message_close();
    if (other) scp_obj_turn(self, other->pos, kTurnFrames);
    _scp_event_end_ex(self, nullptr);
    return;
  }
  // Without the other one there is nothing to wait on.
  if (other && Player1 && (Player1->stat & OBJ_STAT_EVENT) && scp_requested(other)) {
    obj_motion_set(self, kStand);
    scp_obj_turn(self, other->pos, kTurnFrames);
    while (!scp_obj_mot_check(other, kIdle) && !scp_requested(self)) TsWait(1);
    return;
  }
  if (!scp_obj_mot_check(self, kIdle)) obj_motion_set(self, kIdle);
}

void talk_a(_OBJECT* self) {
  if (scp_story_ended())
    say({272109, 272110});
  else
    talk_npc1_opening(self);
}

void talk_b(_OBJECT* self) {
  if (scp_story_ended())
    say({272112, 272113, 272114});
  else
    talk_npc2_opening(self);
}

// A's talk on the sister's plan, once asked about it (flag 115).
void plan_talk(s32 first, s32 a, s32 b) {
  if (!flag(kFlagAsked)) return;
  if (!flag(kFlagSisterPlan)) scp_message(first);
  say({a, b});
  flag_bit_set(kFlagSisterPlan);
}
}  // namespace

void talk_npc1_opening(_OBJECT*) {
  if (!flag(kFlagAMet)) {
    flag_bit_set(kFlagAMet);
    say({111, 72, 73, 74, 75});
    plan_talk(157, 163, 164);
    return;
  }
  say({113, 114});
  plan_talk(159, 165, 166);
}

void talk_npc2_opening(_OBJECT*) {
  if (flag(kFlagTrained)) {
    say({130, 161, 162});
    return;
  }
  if (!flag(kFlagBMet)) {
    flag_bit_set(kFlagBMet);
    scp_message(115);
  }
  say({77, 78, 79});
  if (!scp_ask(116)) {
    scp_message(129);
    return;
  }
  say({117, 118, 119, 120, 121, 122});
  if (!scp_ask(123)) {
    scp_message(129);
    return;
  }
  scp_message(124);
  scp_message_wait();
  scp_message_close();
  if (scp_battle_start(kTrainingBattle, 1, 1) != 0) flag_bit_set(kFlagTrained);
  scp_party_full_hpfp();
  TsWait(kAfterBattleFrames);
  say({126, 127, 167});
}

void npc1_func(_TsSys* task) { subordinate(task, kNameB, talk_a); }
void npc2_func(_TsSys* task) { subordinate(task, kNameA, talk_b); }
SCP_SIGN_FUNC(null1_func)

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 2,
    .tag = {
        {.uid = 0, .name = "ベッド1", .type = 1, .model = -1, .func = null1_func, .pos = {85.0f, 0.0f, 6.0f, 0.0f},
         .talk_r = 35.0f},
        {.uid = 0, .name = "ベッド2", .type = 1, .model = -1, .func = null1_func, .pos = {85.0f, 0.0f, 34.0f, 0.0f},
         .talk_r = 35.0f},
    },
};

namespace {
chara_list_tag npc1_entry = {.uid = 1, .name = kNameA, .type = 1, .func = npc1_func, .pos = {30.0f, 0.0f, 34.0f, 16384.0f}};
chara_list_tag npc2_entry = {.uid = 2, .name = kNameB, .type = 1, .func = npc2_func, .pos = {24.0f, 0.0f, 20.0f, 16384.0f}};
}  // namespace

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_add(&chara_list, 7, &npc1_entry);
  scp_chara_list_add(&chara_list, 8, &npc2_entry);
  scp_chara_list_read(&chara_list);
}

SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
