// The damage calculation of a battle action, in two steps: param_calc
// (force_param_calc for forces and items) fills the action work's per-target
// results from the combatants, the sheet rows and the generator, changing no
// combatant; param_calc_set writes them into the combatants (HP, FP, drains,
// states, damage stages, hit effects, damage numbers, deaths and kills). A
// force of several strikes calls the second step once per strike. See
// docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct ITEM_PARAM_SHEET_TAG;
struct FORCE_PARAM_SHEET_TAG;

// Action bits (`flag` of the work).
namespace btl_act {
inline constexpr s32 STRONG = 0x1;      // attack value x 1.25
inline constexpr s32 COMPUTED = 0x2;
inline constexpr s32 APPLIED = 0x4;
inline constexpr s32 FORCE_FIRST = 0x8; // the force runtime's own mark
inline constexpr s32 DAMAGE = 0x40;     // the damage step runs even when nothing is left
inline constexpr s32 NO_EVADE = 0x100;
}  // namespace btl_act
// Per-target result bits (`tgt_flag`).
namespace btl_tgt {
inline constexpr s32 MISSED = 0x1, TOUCHED = 0x2, CATCHING = 0x4, STAGGERED = 0x8, LIFE = 0x10;
}  // namespace btl_tgt
// Per-target application bits (`dmg_flag`).
namespace btl_dmg {
inline constexpr u16 ONCE_DONE = 0x2, FORCE_EFFECT = 0x4, FORCE_LOCK = 0x8;
}  // namespace btl_dmg
// State bits read here besides those of battle/btl.h.
namespace btl_stat {
inline constexpr s32 RECOVERY = 0x200, REVIVE = 0x400, ATK_UP = 0x2000, DEF_UP = 0x4000, DEF_ALL = 0x8000,
                     BLINDNESS = 0x400000, WEAKNESS_F = 0x800000, SHIELD = 0x2000000, OVERLIMIT = 0x4000000,
                     SPEED_DOWN = 0x8000000, IMMUNITY = 0x20000000, AVOID = 0x40000000;
}  // namespace btl_stat

// One state kind (1..44): its stat bits, the timer pairs it writes, the
// resistance number that can block it (13..27: `force13`..`force27` of the
// target's current block; 0 none), whether it stops the target (ctrl 0x1)
// and whether it is a help kind (put on the own side, taken off the other).
struct BtlTimerPair {
  s32 _BTL_CHARA_STATE::*time;
  s32 _BTL_CHARA_STATE::*actc;
};
struct BtlStateKind {
  s32 bits;
  BtlTimerPair pair[3];  // unused entries null
  s8 res;
  bool stops;
  bool help;
};
inline constexpr s32 BTL_STATE_KIND_MAX = 44;
// The row of kind k, null outside 1..44.
const BtlStateKind* btl_state_kind(s32 k);

// Computes the work: type 0 a party-side normal attack, 1 / 2 a force of the
// party / enemy side, 3 / 4 an item of the party / enemy side (through
// item_param_calc); other types compute nothing. Answers 0.
s32 param_calc(s32 type, _BTL_TGT_WORK* work);
// A force row's results for every target (type 1 party side, 2 enemy side;
// opt non-zero when the force comes from the work's item).
void force_param_calc(s32 type, _BTL_TGT_WORK* work, s32 opt);
// Applies the work; 1 when no processed target was affected (each showed the
// miss text), else 0; 0 at once while a battle scene is set up but not
// running. At most BTL_TGT_MAX targets are computed or applied; a work
// without an acting combatant, and a null target, get nothing (a
// development line).
s32 param_calc_set(_BTL_TGT_WORK* work);
// A force (and the item it comes from, or null) used on character n outside
// battle: computed and applied on a static work and combatant, HP and FP
// written back to the character's save record.
void map_force_calc(s32 n, s32 force_id, ITEM_PARAM_SHEET_TAG* item);
// The stacking index of the next damage number of bw in the work's record:
// n - 1 for its n-th number. 0 without a record; a full record
// (BTL_DMG_NUM_MAX targets) takes no new target and answers 0.
s16 param_damage_num_get_inc(_BTL_TGT_WORK* work, _BTL_CHARA_STATE* bw);
// The mean position of the targets' battle objects (targets without one
// are left out; none: 0, 0, 0).
void param_calc_center_pos(f32 dst[3], const _BTL_TGT_WORK* work);
// 1 when bw is staggered by a hit of level stiff_atk against its stagger
// defence stiff_def.
s32 stiff_def_check(const _BTL_CHARA_STATE* bw, s32 stiff_def, s32 stiff_atk);

// Developer switch: party targets lose nothing.
inline constexpr u32 BTL_NO_PC_DAMAGE_SWITCH = 3870;

// The damage numbers: battle/btl_cmd.h.
void battle_num(const f32 pos[4], s32 num, s32 num_no, s32 opt);
// STAND-IN (battle/btl_num_stubs.cpp), with a trace line: the record of a
// kill.
void SetEnemyKillInfo(_BTL_CHARA_STATE* target, _BTL_CHARA_STATE* attacker);
