// What the enemy and the party entries share: the model data waited for,
// the model taken up, the hit nodes and the body volume. Internal to the
// combatant set-up.
#pragma once
#include "battle/btl.h"

struct _OBJECT_DATA_PACK;

namespace btl_entry_impl {
inline constexpr s32 kTaskStack = 0x4000;
inline constexpr s32 kNodeBattle = 0x80;   // node flag of every battle model's node
inline constexpr u32 kBhitBody = 0x20;     // flag of a combatant's body volume
inline constexpr s32 kPartyGroup = 0, kEnemyGroup = 2;
inline constexpr const char* kHitNodes[4] = {"Frame_a", "Frame_b", "Frame_c", "Frame_root"};
inline constexpr s32 kNodeC = 2;

// The ready data of object-data id `id`, read when absent and waited for
// while it loads (tasks only); null when it cannot be had.
_OBJECT_DATA_PACK* data_wait(s32 id);
// w's own clone of the data's model (every node marked), its motion list,
// data and id, and a 3D sound actor at its position.
void take_model(_BATTLE_OBJECT* w, _OBJECT_DATA_PACK* data, s32 id);
// obj_id from the model's nodes; the missing ones named by development
// lines under `who` (with_kao: "Frame_kao" is asked for too, and a missing
// node is named by its letter).
void find_nodes(_BATTLE_OBJECT* w, const char* who, bool with_kao = false);
// The body volume of side `group` following node "Frame_c" with a box of
// the given sizes, owned by w and its combatant.
void body_volume(_BATTLE_OBJECT* w, s32 group, f32 x, f32 y, f32 z);
// 30 random bits as the battle draws them.
s32 rand30();
}  // namespace btl_entry_impl
