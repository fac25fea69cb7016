// The party member's battle task: the body language of a member the player
// controls (idle, charge, throw, stagger, fall, lying, getting up, status
// poses, end-of-battle poses) and its knock-out and revival, including the
// revival by an equipped bonbon part. See docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct _TsSys;

// The task's work, allocated by the battle set-up and freed by pc_task_done.
struct _PC_TASK_WORK {
  s32 party_id;
  _BATTLE_OBJECT* obj;
};

// The motions of a member's list.
namespace btl_pc_mot {
inline constexpr s32 IDLE = 601, STAGGER = 602, FALL = 604, GET_UP = 605;
inline constexpr s32 SLEEP_IN = 606, SLEEP = 607, SLEEP_OUT = 608;
inline constexpr s32 DANCE_IN = 609, DANCE = 610, DANCE_OUT = 611;
inline constexpr s32 WEAK_IDLE = 612, KILL_GESTURE = 615;
inline constexpr s32 WIN1 = 616, WIN2 = 617, WIN4 = 618, WIN8 = 619;
inline constexpr s32 NO_WIN = 622, PARALYSED = 623, STANCE4 = 624, STANCE8 = 625, NO_WIN_HOLD = 626, LYING = 627;
inline constexpr s32 PARALYSIS_IN = 630, PARALYSIS_OUT = 631;
inline constexpr s32 FLOAT_IN = 632, FLOAT = 633, FLOAT_OUT = 634;
inline constexpr s32 CHARGE = 701, THROW = 801;  // + stage 0..3, + 10 x the throw variant
inline constexpr s32 ITEM = 901, FORCE_OTHER = 1001, FORCE_OWN = 1002;
}  // namespace btl_pc_mot

inline constexpr u32 BTL_PC_DRAW_SWITCH = 3843;  // the member stands at z -50 + debug value 0
inline constexpr s32 BTL_PC_REVIVE_PART = 81, BTL_PC_REVIVE_FORCE = 167, BTL_PC_REVIVE_EFFECT = 835;
inline constexpr s32 BTL_PC_NAME_SLOT = 21;  // the fallen member's name for the result texts

// The motion-ended step of the member tasks: a motion the list lacks, or
// no list, counts as ended.
bool pc_motion_ended(const _BATTLE_OBJECT* obj);
// Task body (never returns), draw hook and end hook.
void pc_task_ctrl(_TsSys* task);
void pc_task_draw(_TsSys* task);
void pc_task_done(_TsSys* task);
// 1 when a status pose was played (until the state ended), else 0.
s32 pc_state_action(_BATTLE_OBJECT* obj);
// 0 nothing, 1 a stagger played, 2 a knock-out handled (to the revival);
// se: a looping sound of the caller to silence, -1 none.
s32 pc_damage_action(_BATTLE_OBJECT* obj, s32 se);
// The result code (0 while the battle goes on) after its end pose.
s32 pc_result_end_action(_BATTLE_OBJECT* obj);
// The closing stance after the win pose of the current result.
void pc_win_motion2(_BATTLE_OBJECT* obj);
