// The computer-controlled ally (character 4): its own battle task decides
// on every full gauge whether to heal a badly hurt member with a fixed item
// (a few times a day) or to charge, leap at the nearest enemy, strike it
// and leap back. The body language of damage, states and the battle's end
// is the party task's (battle/btl_pc.h). See docs/battle_ally.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct _TsSys;

// The ally's fixed values.
struct NpcFixed {
  const char* heal_item;  // the ITEM row healed with
  u32 day_flag;           // flag_int counting the heals of the day
  s32 heals_per_day;
  f32 heal_ratio;         // hp / hp_max at or below this (hp > 0) is badly hurt
  f32 goal_base, goal_steps[3], goal_div;  // (base + steps[rand % 3]) / div
  f32 scale_full, scale[4];  // damage scale at goal 1.0; above 0.75, 0.5, 0.25, else
  f32 hit_per;
  s32 se_charge, se_full, se_swing, se_hit;  // swing and hit: + stage 0..3
  s32 mot_leap, mot_strike_ground, mot_strike_air, mot_back, mot_charge, mot_item;  // charge: + stage 0..3
  s32 lead_ground, lead_air;  // frames before landing the strike starts
  f32 gravity;
  s32 turn_step, turn_frames;
  f32 leap_speed;  // x the distance to the landing point
  f32 back_ground, back_air;  // the leap back's frames (distance / these)
  f32 box_add;     // the target's box grown by this for the landing point
  s32 cast_start;  // frame of the item motion the action starts on
  s32 full_wait, sound_fade, resume_frames;
  f32 floor_low;   // the lowest height a leap reaches (y up is negative)
};
inline constexpr NpcFixed NPC_FIXED = {
    "ミネストローネ", 6, 10, 0.2f,
    5.0f, {0.0f, 2.5f, 5.0f}, 10.0f,
    1.5f, {1.4f, 1.2f, 1.1f, 1.0f},
    1.0f,
    118, 133, 120, 124,
    641, 642, 643, 644, 701, 901,
    5, 7,
    0.326667f,
    0x38E, 24,
    0.0625f,
    20.0f, 24.0f,
    5.0f,
    20,
    10, 15, 10,
    -99999.0f,
};

// Task body (never returns), draw hook and end hook. The end hook also
// stops a charge sound still playing and releases the locks still held
// when the task is ended mid-action.
void npc_task_ctrl(_TsSys* task);
void npc_task_draw(_TsSys* task);
void npc_task_done(_TsSys* task);
// The charge: the goal drawn, the energy drained toward it; the goal.
f32 npc_charge_act(_BATTLE_OBJECT* obj);
// The ally's prepared item or force action (turn, motion 901, the start at
// its frame 20, the wait for the action's end); 1 when the action started.
s32 npc_fi_act(_BTL_TGT_WORK* t);
// The enemy nearest to obj in XZ (never the aura or a gimmick), the
// player's aimed one only when take_aimed is 1 or nothing else is left.
_BATTLE_OBJECT* pc_find_tgt_near(_BATTLE_OBJECT* obj, s32 take_aimed);
// One-shot 3D sounds at the ally for charge goal g; -1 for g <= 0.
s32 npc_attack_shot_se(_BATTLE_OBJECT* ally, f32 g);
s32 npc_attack_hit_se(_BATTLE_OBJECT* ally, f32 g);
// The damage scale and the charge goal's stage (4 above 0.75 .. 1 above 0,
// 0 for none) of goal g.
f32 npc_attack_scale(f32 g);
s32 npc_goal_stage(f32 g);
// The frame of a leap of n frames the strike starts on (lead frames before
// landing, at once on a leap shorter than that).
inline s32 npc_strike_frame(s32 n, s32 lead) { return n > lead ? n - lead : 0; }
