// The enemies' own behaviour: each enemy's control task, the dispatcher
// that picks its next step, the choice of an action from its six slots
// (btl_ene_ai.cpp) and the routines that carry the actions out
// (btl_ene_act.cpp, btl_ene_catch.cpp, btl_ene_force.cpp). See
// docs/battle_enemies.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"
#include "game/p_param_rows.h"

struct _TsSys;

// The action record the enemy sheet loader writes over each action text.
using _BTL_ENE_ACTION = ENEMY_ACTION;

// Action record types.
namespace btl_ene_type {
inline constexpr s32 WAIT = 0, ESCAPE = 1, GUARD = 2, SLEEP = 3, DODGE = 4, CATCH = 5, ITEM = 101, FORCE = 102;
}

// Choice weights by action type 0..3 and slot.
extern const s32 _tbl[4][6];
// Flee chance in percent by escape row 0..3 and party-level column 0..4.
extern const s32 per_tbl[4][5];
// Cool-down factor range (lo, hi) by slot class 0..3.
extern const f32 stop_tbl[4][2];

// The control task of one enemy battle object (its work a _BTL_BOSS_WORK).
void ene_action_ctrl(_TsSys* task);
// One step of the enemy on w: a pending reaction, the running action, or
// (energy full, no_new 0) a new action, begun in the same call when once is
// 0.
void ene_action_func(_BATTLE_OBJECT* w, s32 once, s32 no_new);
// The next action of bw from its slots; null for none (a flee sets ctrl
// 0x20).
_BTL_ENE_ACTION* battle_get_ene_action(_BTL_CHARA_STATE* bw);
// The next choice with the extra actions of a turn: one of those still
// owed, or a new turn's first (its number of actions drawn).
_BTL_ENE_ACTION* ene_action_next(_BTL_CHARA_STATE* bw);
// Whether rec is a record the loader wrote: a listed type and rows that are
// rows of their sheets (a text left unresolved is none of these).
bool ene_action_valid(const _BTL_ENE_ACTION* rec);
// Ready for a new action: alive, energy full, battle time left, no
// stopping state, not held off actions.
bool ene_action_ready(const _BTL_CHARA_STATE* bw);
// The encounter group's cool-down row, or null outside 0..10.
s32* ene_stop_row(const _BTL_CHARA_STATE* bw);

// The routines (each runs to its end inside the enemy's task).
void ene_action_damage(_BATTLE_OBJECT* w);
void ene_action_die(_BATTLE_OBJECT* w);
void ene_action_escape(_BATTLE_OBJECT* w);
void ene_action_guard(_BATTLE_OBJECT* w);
void ene_action_avoid(_BATTLE_OBJECT* w);
void ene_action_bon_catch(_BATTLE_OBJECT* w);
void ene_action_sleep(_BATTLE_OBJECT* w);
void ene_action_paralysis(_BATTLE_OBJECT* w);
void ene_action_wait(_BATTLE_OBJECT* w);
void ene_action_force(_BATTLE_OBJECT* w);
void ene_action_force_normal(_BATTLE_OBJECT* w);
void ene_action_force_bomb(_BATTLE_OBJECT* w);
void ene_action_force_selfbomb(_BATTLE_OBJECT* w);
void ene_action_item(_BATTLE_OBJECT* w);

// Escape goals by row: y 0, any other y.
extern const f32 _esc_pos[2][3];
inline constexpr s32 BTL_ENE_CATCH_PART = 84;     // the part that blows a caught bonbon up
inline constexpr s32 BTL_ENE_CATCH_EFFECT = 850;  // its effect at "Frame_get"
inline constexpr s32 BTL_ENE_CATCH_FORCE = 170;   // its force
inline constexpr s32 BTL_ENE_CATCH_MODEL = 134;   // releases at frame 7, others at 14
inline constexpr s32 BTL_ENE_CHOICE_ROUNDS = 1000;  // then only free slots are drawn
