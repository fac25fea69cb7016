// The combatant set-up: enemies and party members enter their slots and
// leave them, the enemy work drawn from its sheet row, the motion-name
// table and the turning step. See docs/battle.md.
#pragma once
#include "battle/btl.h"

struct ENEMY_PARAM_SHEET_TAG;
struct _PC_PARAM_WORK;

// Enters enemy `id` on object w at slot (x, y, z) of encounter group
// `group` (-1: the aura). 0 when id has no sheet row (the slot stays
// empty); else 1, the slot recorded, and the object in play when its model
// data could be had (the data is loaded and waited for: tasks only).
s32 battle_ene_entry(_BATTLE_OBJECT* w, s32 id, s32 x, s32 y, s32 z, s32 group);
// Replaces the enemy on w by enemy id in place (slot, group and position
// kept); 0 when id has no row or its model data is missing.
s32 battle_ene_change(_BATTLE_OBJECT* w, s32 id);
// opt 0: the enemy leaves for good (it waits while the battle loop runs:
// tasks only); any other opt stops only its state visuals, motion effect
// and hit volumes. A second release does only what the first left undone.
void battle_ene_release(_BATTLE_OBJECT* w, s32 opt);
// A party member's battle object in party slot `slot`; null when the
// model's data cannot be had (loaded and waited for: tasks only).
_BATTLE_OBJECT* battle_pc_entry(s32 model_id, s32 slot);
void battle_pc_release(_BATTLE_OBJECT* w);
// An enemy's combatant record from its work: points, energy, initial state
// and the surprise attack of its group.
void battle_chara_state_set(_BATTLE_OBJECT* w, _BTL_CHARA_STATE* bw, _ENE_PARAM_WORK* work, s32 group);
// lv_up from the work's sheet row; now = lv_up with btl_up added to the
// summed fields.
void enemy_param_init(_ENE_PARAM_WORK* work, s32 opt);
void enemy_param_update(_ENE_PARAM_WORK* work, s32 opt);

struct EnemyMotion {
  const char* name;
  s32 motnum;
};
// The motion names of enemy actions, ended by an empty name with -1.
extern const EnemyMotion enemy_motnum_tbl[];
// The motion number of a name; -1 when unknown (or null).
s32 enemy_motnum_find(const char* name);

// The target lists: the enemies in play that can be aimed at, in ring
// order, into btl_obj_enum (at most BTL_ENE_ENUM_MAX, a development line
// when more were asked for; mode 1 leaves `excluded` out; opt is not
// read), and the party members standing, in slot order, into pc_stat_enum
// (the rest null; opt is not read).
void battle_ene_enum(_BATTLE_OBJECT* excluded, s32 opt, s32 mode);
void battle_pc_enum(s32 opt);
// Whether obj is in play and on the enemy list battle_ene_enum makes,
// without touching that list.
bool battle_ene_targetable(const _BATTLE_OBJECT* obj);

// One step of w turning toward point by `speed` (16-bit units): 1 while
// still turning, 0 once the rotation is reached.
s32 rotto360(_BATTLE_OBJECT* w, const f32* point, s32 speed);

// Marks of what an object's entry holds, kept in `_BATTLE_OBJECT::held`,
// so that a release gives each back once.
namespace btl_held {
inline constexpr s32 ENE_SMF = 0x1;  // the entry raised bsys.ene_smf
inline constexpr s32 SOUND = 0x2;    // it holds a 3D sound actor
inline constexpr s32 PC_DIE_SMF = 0x4;  // the entry raised bsys.pc_die_smf
}  // namespace btl_held
