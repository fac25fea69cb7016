// Item and licence rules: list entries, the chance classes, equipment and
// licence bonuses, using items on characters, and the bag and battle item
// lists. The item sheet's load fix-ups and lookups are in the parameter
// database (game/p_param.h).
#pragma once
#include "base/types.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"

struct _PC_PARAM_WORK;
struct _BTL_TGT_WORK;

// ---- list entries: {item id (0 = empty), status} ----
inline constexpr u8 ITEM_ENTRY_ATTACHED = 0x80;  // battle item attached to the bonbon
inline constexpr u8 ITEM_ENTRY_TYPE_MASK = 7;     // the item's `type` & 7
inline constexpr s32 ITEM_BTL_SLOTS = 18;
inline constexpr s32 ITEM_BAG_MAX = 99;

inline u8 item_entry_id(const u8 (&e)[2]) { return e[0]; }
inline u8 item_entry_status(const u8 (&e)[2]) { return e[1]; }
inline bool item_entry_attached(const u8 (&e)[2]) { return (e[1] & ITEM_ENTRY_ATTACHED) != 0; }
inline void item_entry_set(u8 (&e)[2], u8 id, u8 status) {
  e[0] = id;
  e[1] = status;
}
// The entry as the 16-bit value the list stores: id in the high byte.
inline u32 item_entry_word(const u8 (&e)[2]) { return static_cast<u32>(e[0]) << 8 | e[1]; }

// The row of a list entry's id: null for an empty entry and for an id the
// sheet has no row of.
ITEM_PARAM_SHEET_TAG* item_entry_row(const u8 (&e)[2]);

// ---- chance classes ----
// Breakage class: the draw of `lost_rate_2`/_3 modulo 9 (keeping its sign).
s32 item_lost_class(const ITEM_PARAM_SHEET_TAG& row);
// Effect class of an item use: the draw of `state_per_2`/_3.
s32 item_effect_class(const ITEM_PARAM_SHEET_TAG& row);
s32 item_lost_calc(const ITEM_PARAM_SHEET_TAG* row);
// True when the row's gain range of block field k (hp_max .. artistic) is
// a single value (its _2 equals its _3).
bool item_pair_single(const ITEM_PARAM_SHEET_TAG& row, int k);

// ---- bonuses and effects ----
void item_equip_calc(_PC_PARAM_BLOCK* block, s32 id);
void license_equip_calc(_PC_PARAM_BLOCK* block, s32 id);
void map_item_calc(s32 n, s32 id);
// In a battle: applies the force the work names once per target, as the
// party's (kind 3) or the enemies' (kind 4) item.
void item_param_calc(s32 kind, _BTL_TGT_WORK* work);

// ---- bag and battle item lists ----
s32 map_item_use2(s32 owner, s32 target, s32 which, s32 no_effect);
s32 map_item_use(s32 owner, s32 target, s32 which);
s32 slot_item_consumpt(s32 slot, ITEM_PARAM_SHEET_TAG* row, _PC_PARAM_WORK* pc);
s32 map_item_add(s32 id, s32 delta);
s32 map_chara_item_add(s32 n, s32 id, s32 attach);
s32 map_chara_item_sub(s32 n, s32 slot, s32 ignored);
s32 map_chara_item_sub2(s32 n, s32 id, s32 ignored);
s32 map_item_move(s32 from, s32 from_which, s32 to, s32 to_slot);
s32 battle_bonbon_parts_consumpt(_PC_PARAM_WORK* pc, ITEM_PARAM_SHEET_TAG* part, s32 forced);
void grow_chip_func(_PC_PARAM_WORK* pc);

// Banked experience is kept within the experience range.
void pc_exp2_add(_PC_SAVE& save, s64 gain);
