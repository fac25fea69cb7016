// The bag (a count per item id) and each character's 18 battle items: using,
// adding, removing and moving items, items breaking, and the growth bonus.
#include <algorithm>
#include <cmath>
#include "battle/btl_if.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_block.h"
#include "game/pc_param.h"

namespace {

constexpr s32 kGrowChipItem = 82;   // carried: the growth bonus applies
constexpr s32 kGrowRateItem = 127;  // its `experience` pair is the bonus percentage

bool valid_slot(s32 slot) { return slot >= 0 && slot < ITEM_BTL_SLOTS; }
// The array's size in bytes serves as the number of ids, which holds because a count takes one
// byte.
bool valid_bag_id(s32 id) { return id >= 0 && id < static_cast<s32>(sizeof GameEnv.item); }

// Takes 64 bits so that a sum is clamped to 0..99 before it is narrowed to a byte. The id is not
// checked here; callers do that first.
void bag_set(s32 id, s64 count) {
  GameEnv.item[id] = static_cast<s8>(std::clamp<s64>(count, 0, ITEM_BAG_MAX));
}
// Clamped on reading too, so a stored byte outside 0..99 never reaches the arithmetic of a caller.
s32 bag_count(s32 id) { return std::clamp<s32>(GameEnv.item[id], 0, ITEM_BAG_MAX); }

// Entries slot+1 .. 17 move down one place and entry 17 is cleared.
void list_remove(_PC_EQUIP& eq, s32 slot) {
  // Id and status move together, so the attached bit stays with its item. For slot 17 the loop
  // does not run and only the clearing below is left.
  for (s32 k = slot; k + 1 < ITEM_BTL_SLOTS; ++k) item_entry_set(eq.btl_item[k], eq.btl_item[k + 1][0], eq.btl_item[k + 1][1]);
  item_entry_set(eq.btl_item[ITEM_BTL_SLOTS - 1], 0, 0);
}

// The bonbon entries in the order they are searched: two coatings, then
// three parts.
template <class F>
bool first_bonbon_entry(_PC_EQUIP& eq, u8 id, F f) {
  for (auto& e : eq.bonbon_coating)
    if (item_entry_id(e) == id) return f(e), true;
  for (auto& e : eq.bonbon_parts)
    if (item_entry_id(e) == id) return f(e), true;
  return false;
}

}  // namespace

s32 map_item_add(s32 id, s32 delta) {
  // The sum is formed in 64 bits, so a large delta cannot overflow: 98 plus 5 is stored as 99, and
  // 3 minus 5 as 0.
  if (valid_bag_id(id)) bag_set(id, static_cast<s64>(bag_count(id)) + delta);
  return 0;
}

// Uses up the item in a slot: it turns into the row's successor in place, or leaves the list when
// there is none. Returns the new entry in the upper 16 bits, so id 5 with status 0x82 gives
// 0x05820000, and 0 after a removal.
s32 slot_item_consumpt(s32 slot, ITEM_PARAM_SHEET_TAG* row, _PC_PARAM_WORK* pc) {
  if (!valid_slot(slot) || !row || !pc || !pc->save) return 0;
  _PC_EQUIP& eq = pc->save->equip;
  // Read before the slot changes, because the bonbon entry is looked up by the old id further
  // down.
  u8 used = item_entry_id(eq.btl_item[slot]);
  ITEM_PARAM_SHEET_TAG* next = row->next_id ? find_ITEM_PARAM_SHEET(row->next_id) : nullptr;
  u8 repl[2] = {0, 0};
  if (next && next->id != 0) {
    // Only the attached bit survives from the old item; the type bits come from the successor. Old
    // status 0x83 and a successor of type 2 give 0x82.
    u8 status = static_cast<u8>((item_entry_status(eq.btl_item[slot]) & ITEM_ENTRY_ATTACHED) |
                                (next->type & ITEM_ENTRY_TYPE_MASK));
    item_entry_set(eq.btl_item[slot], static_cast<u8>(next->id), status);
    item_entry_set(repl, static_cast<u8>(next->id), status);
  } else {
    list_remove(eq, slot);
  }
  first_bonbon_entry(eq, used, [&](u8(&e)[2]) { item_entry_set(e, repl[0], repl[1]); });
  pc_equip_update(pc_param_id(pc));
  return static_cast<s32>(item_entry_word(repl) << 16);
}

// With owner 0 the item comes from the bag and `which` is an item id; otherwise `which` is a slot
// of the owner's list. Returns 1 when nothing could be used. `no_effect` skips the effect but not
// the consumption.
s32 map_item_use2(s32 owner, s32 target, s32 which, s32 no_effect) {
  s32 id = which;
  _PC_PARAM_WORK* from = nullptr;
  if (owner != 0) {
    from = pc_param_rec(owner);
    if (!from || !valid_slot(which)) return 1;
    id = item_entry_id(from->save->equip.btl_item[which]);
    if (id == 0) return 1;
  }
  ITEM_PARAM_SHEET_TAG* row = id > 0 && valid_bag_id(id) ? find_ITEM_PARAM_SHEET(id) : nullptr;
  // Target and row are checked before anything is consumed, so a refused use leaves bag and list
  // as they were.
  if (!pc_param_rec(target) || !row) return 1;
  if (from) {
    if (param_per_check(item_lost_class(*row))) slot_item_consumpt(which, row, from);
  } else {
    if (bag_count(id) == 0) return 1;
    if (param_per_check(item_lost_class(*row))) {
      bag_set(id, bag_count(id) - 1);
      if (row->next_id) map_item_add(row->next_id, 1);
    }
  }
  // Works from the id copied at the start, since the slot may already hold a successor or the next
  // item of the list.
  if (!no_effect) map_item_calc(target, id);
  return 0;
}

s32 map_item_use(s32 owner, s32 target, s32 which) { return map_item_use2(owner, target, which, 0); }

s32 map_chara_item_add(s32 n, s32 id, s32 attach) {
  _PC_PARAM_WORK* pc = pc_param_rec(n);
  ITEM_PARAM_SHEET_TAG* row = pc && id > 0 && valid_bag_id(id) ? find_ITEM_PARAM_SHEET(id) : nullptr;
  if (!row) return 1;
  for (auto& e : pc->save->equip.btl_item) {
    // Takes the first empty entry, which can be a gap in the middle of the list.
    if (item_entry_id(e) != 0) continue;
    item_entry_set(e, static_cast<u8>(id),
                   static_cast<u8>((row->type & ITEM_ENTRY_TYPE_MASK) | (attach ? ITEM_ENTRY_ATTACHED : 0)));
    return 0;
  }
  return 1;
}

s32 map_chara_item_sub(s32 n, s32 slot, s32) {
  _PC_PARAM_WORK* pc = pc_param_rec(n);
  if (!pc || !valid_slot(slot)) return 1;
  _PC_EQUIP& eq = pc->save->equip;
  if (item_entry_attached(eq.btl_item[slot])) {
    // Done while the slot still names the item, as the removal below moves another entry into it.
    // Clearing the id alone makes the bonbon entry empty.
    first_bonbon_entry(eq, item_entry_id(eq.btl_item[slot]), [](u8(&e)[2]) { e[0] = 0; });
    pc_equip_update(n);
  }
  list_remove(eq, slot);
  return 0;
}

s32 map_chara_item_sub2(s32 n, s32 id, s32 ignored) {
  _PC_PARAM_WORK* pc = pc_param_rec(n);
  if (!pc || id <= 0) return 0;
  // Only the first entry with this id goes; duplicates stay.
  for (s32 k = 0; k < ITEM_BTL_SLOTS; ++k)
    if (item_entry_id(pc->save->equip.btl_item[k]) == id) return map_chara_item_sub(n, k, ignored);
  return 0;
}

// Character number 0 stands for the bag on either side, and `from_which` is then an item id
// instead of a slot.
s32 map_item_move(s32 from, s32 from_which, s32 to, s32 to_slot) {
  if (from == 0 && to == 0) return 0;
  if (from == 0) {  // bag to character
    if (!valid_bag_id(from_which) || bag_count(from_which) == 0) return 1;
    // The bag gives up its item only after the character's list took it, so a full list costs
    // nothing.
    if (map_chara_item_add(to, from_which, 0) == 0) bag_set(from_which, bag_count(from_which) - 1);
    return 0;
  }
  _PC_PARAM_WORK* src = pc_param_rec(from);
  if (!src || !valid_slot(from_which)) return 1;
  u8(&entry)[2] = src->save->equip.btl_item[from_which];
  s32 id = item_entry_id(entry);
  if (to == 0) {  // character to bag
    if (id == 0) return 1;
    map_item_add(id, 1);
    map_chara_item_sub(from, from_which, 0);
    return 0;
  }
  _PC_PARAM_WORK* dst = pc_param_rec(to);
  if (!dst || id == 0 || item_entry_attached(entry)) return 1;
  // A given slot swaps the two entries, which is a plain move when the other one is empty. A
  // negative slot means the first free entry.
  if (to_slot >= 0) {
    if (!valid_slot(to_slot)) return 1;
    u8(&other)[2] = dst->save->equip.btl_item[to_slot];
    if (item_entry_attached(other)) return 1;
    std::swap(entry[0], other[0]);
    std::swap(entry[1], other[1]);
  } else if (map_chara_item_add(to, id, 0) == 0) {
    // The source entry becomes a gap; the entries after it do not move up.
    entry[0] = 0;
  }
  return 0;
}

s32 battle_bonbon_parts_consumpt(_PC_PARAM_WORK* pc, ITEM_PARAM_SHEET_TAG* part, s32 forced) {
  if (!pc || !pc->save || !part) return 0;
  if (!forced && !param_per_check(item_lost_class(*part))) return 0;
  _PC_EQUIP& eq = pc->save->equip;
  for (s32 k = 0; k < ITEM_BTL_SLOTS; ++k) {
    // Only an attached copy counts, so a loose item with the same id is passed over.
    if (item_entry_id(eq.btl_item[k]) != part->id || part->id == 0 || !item_entry_attached(eq.btl_item[k])) continue;
    battle_equip_break_add(part);
    slot_item_consumpt(k, part, pc);
    // One copy per call.
    break;
  }
  // The member's bonbon work, when the member is in a battle and has one.
  const auto* st = static_cast<const _BTL_CHARA_STATE*>(pc->btl_stat);
  btl_equip_effect_change(st ? st->bonwork : nullptr);
  return 0;
}

void grow_chip_func(_PC_PARAM_WORK* pc) {
  if (!pc || !pc->save || !pc->lv_tag || !pc_item_check(pc, kGrowChipItem)) return;
  s32 n = pc_param_id(pc);
  // No row for the next level means there is no gap to take a percentage of, and so no bonus.
  PC_PARAM_SHEET_LV_TAG* next = find_PC_PARAM_SHEET_LV(n, pc->lv_tag->lv + 1);
  if (!next) return;
  s64 need = static_cast<s64>(next->experience) - pc->lv_tag->experience;
  ITEM_PARAM_SHEET_TAG* rate = find_ITEM_PARAM_SHEET(kGrowRateItem);
  if (need <= 0 || !rate) return;
  s64 pct = param_draw(rate->experience_2, rate->experience_3);
  if (pct == 0) return;
  s64 gain = f2i_sat(0.01f * static_cast<float>(pct) * static_cast<float>(need));
  // At least 1 point and at most the whole gap: 1 percent of 30 is 0.3 and becomes 1, while 200
  // percent of 500 is cut to 500. A draw of 0 has already returned above, so it is not raised to
  // 1.
  gain = std::clamp<s64>(gain, 1, need);
  pc_exp2_add(*pc->save, gain);
}
