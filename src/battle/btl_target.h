// Targeting: the player's aim over the battle grid, the target of a thrown
// bonbon, the target lists of forces, items and enemy actions by target
// type, and the small grid queries (next occupied slot of a row, nearest
// object in a neighbouring row, nearest other enemy). See docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

// Slot count per tier (0..2 the grid, 3 the S slots, 4 the aura) and row.
inline constexpr s32 BTL_TGT_TIERS = 5;
extern const s32 x_max_tbl[BTL_TGT_TIERS][3];
inline constexpr s32 BTL_TGT_TYPE_MAX = 20;
inline constexpr s32 BTL_SE_TARGET = 106;

// The object of cell (x, z) that counts as a target (hp not 0, targetable),
// or null. tier_only: tier y alone (3 the S slots, 4 the aura's cell),
// else tiers 0, 1, 2 in order. With `aura` the aura standing in the cell
// (its tier compared only with tier_only) comes first. Rows other than 0
// and 1 are the back row.
_BATTLE_OBJECT* target_get_xz(s32 x, s32 z, s32 tier_only, s32 y, s32 aura);
// The first target from slot x of row z in tier y, upward (dir > 0) to the
// row's last slot or downward (dir < 0) to slot 0; null for dir 0.
_BATTLE_OBJECT* find_fs_obj(s32 x, s32 y, s32 z, s32 dir, s32 tier_only, s32 aura);
// The target nearest to obj (XZ, obj's pos to the candidate's pos_tmp) in
// the row obj's z + dir of obj's tier, rows wrapping 0..2; an empty row
// steps on by dir, 8 rows at most; obj itself is skipped.
_BATTLE_OBJECT* target_get_near(_BATTLE_OBJECT* obj, s32 dir, s32 aura);
// The object the aim names (alive or not), or null.
_BATTLE_OBJECT* target_obj_get();
// The object a thrower's bonbon flies at: a confused thrower's is a random
// standing enemy of the ring (none: null), else the aim (searched once
// when it names nothing).
_BATTLE_OBJECT* target_obj_get_shot(_BTL_CHARA_STATE* thrower);
// One frame of the aim from the first pad: 0 unchanged, 1 changed, 2
// changed by a move down that wrapped or fell back to the row scan. Mode 0
// is the player's aim (the aura may be aimed at); other modes leave it out.
s32 target_select(s32 mode);
// The target type of the combatant's current action (item or force row);
// 0 for any other.
s32 action_target_type(const _BTL_CHARA_STATE* bw);
// Target lists by target type into work (cleared first): of an enemy-side
// actor; of a party-side force or item aimed at tgt; of the force an aura
// releases for user. Each answers tgt_c.
s32 battle_target_enum(_BTL_TGT_WORK* work, _BTL_CHARA_STATE* actor, s32 type);
s32 pc_battle_target_enum_pc(_BTL_TGT_WORK* work, _BTL_CHARA_STATE* user, s32 type, _BTL_CHARA_STATE* tgt);
s32 pc_battle_target_enum_aura(_BTL_TGT_WORK* work, _BTL_CHARA_STATE* user, s32 type, _BTL_CHARA_STATE* aura);
// The listed enemy (battle_ene_enum(list, 0, 0)) nearest to bw other than
// bw itself (3D between the objects' pos, ties keep the first); null when
// fewer than two are listed.
_BTL_CHARA_STATE* battle_enemy_find_near(_BATTLE_OBJECT* list, _BTL_CHARA_STATE* bw);
