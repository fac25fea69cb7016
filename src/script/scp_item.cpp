// Items named by their display names, equipment tests, healing, and the
// characters' parameters as scripts read and raise them.
#include <algorithm>
#include "base/dev_line.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/pc_block.h"
#include "game/pc_param.h"
#include "menu/ruv_pages.h"
#include "script/scp_state.h"
#include "script/scp_state_impl.h"

namespace {
// Gives scripts access to the bag, equipment, healing and character parameters by item name or
// stat number. Item calls resolve the name through scp_state_item, and those that change the bag
// go through bag_row, which also insists on an exact name. Counts live in GameEnv.item, while
// parameters are read from a character's now block or saved HP and FP and raised in its etc_up
// block. After a raise pc_param_update must run; raise_bonus and scp_pc_param_set do so
// themselves, scp_pc_param_get_stat leaves it to its caller.
constexpr s32 kSlots = 3;
constexpr s32 kBagMax = 99;

_PC_PARAM_WORK* slot_pc(s32 i) { return GameEnv2.party_pc[i].get(); }

// The value of parameter stat_no of a record (the now block, or the current
// HP and FP); stat_no must be 0..17.
s32 stat_value(const _PC_PARAM_WORK& pc, s32 stat_no) {
  if (stat_no == kScpStatHp) return pc.save->hp;
  if (stat_no == kScpStatFp) return pc.save->fp;
  const s32 k = kScpStat[stat_no].block;
  const u16 v = pc_block::get(pc.now, k);
  // Blocks hold unsigned 16-bit words, but sincerity may be negative: a stored 0xFFFF reads as -1
  // here and 65535 for other parameters.
  return k == pc_block::kSincerity ? s32(s16(v)) : s32(v);
}
s32 bonus_value(const _PC_PARAM_BLOCK& b, s32 k) {
  const u16 v = pc_block::get(b, k);
  return k == pc_block::kSincerity ? s32(s16(v)) : s32(v);
}

// The bag count of a row, 0 for a row without a bag place.
s32 bag_of(s32 id) { return id >= 0 && id < 256 ? std::max<s32>(GameEnv.item[id], 0) : 0; }

// hp = min(hp + max(0, (int)(0.5 + amount x scale)), max), not below 0.
void heal(s32& value, s64 amount, f32 scale, s32 max) {
  // The 0.5 rounds to the nearest whole point: 33 at scale 0.5 gives 16.5 + 0.5, a gain of 17.
  // With value 90 and max 100 the result stops at 100. The sum is 64-bit so that it cannot
  // overflow before the clamp.
  const s64 gain = std::max(0, f2i_sat(0.5f + f32(amount) * scale));
  value = s32(std::max<s64>(std::min<s64>(s64(value) + gain, max), 0));
}

void raise_bonus(s32 id, s32 k, s32 add) {
  _PC_PARAM_WORK* pc = pc_param_rec(id);
  if (!pc || !pc->etc_up) return;
  // Held to 0..999 whatever the stat table says: 990 raised by 20 becomes 999. A negative add
  // lowers the bonus, but not below 0.
  pc_block::set(*pc->etc_up, k, std::clamp<s64>(s64(bonus_value(*pc->etc_up, k)) + add, 0, 999));
  pc_param_update(id);
}

void full(s32 id, bool hp, bool fp) {
  _PC_PARAM_WORK* pc = pc_param_rec(id);
  if (!pc) return;
  if (hp) pc->save->hp = pc->now.hp_max;
  if (fp) pc->save->fp = pc->now.force_max;
}
}  // namespace

ITEM_PARAM_SHEET_TAG* scp_state_item(const char* what, const char* name) {
  if (!item_param_sheet) {
    gh_dev_line("%s: no item sheet", what);
    return nullptr;
  }
  ITEM_PARAM_SHEET_TAG* row = find_name_ITEM_PARAM_SHEET(name ? name : "");
  if (row && row->id >= 256) {
    gh_dev_line("%s: item row id %d has no bag place", what, row->id);
    return nullptr;
  }
  return row;
}

// Counts the bag only, while scp_item_check_all below takes its count from check_item_num_all.
s32 scp_item_check(const char* name) {
  const ITEM_PARAM_SHEET_TAG* row = scp_state_item("scp_item_check", name);
  return row ? bag_of(row->id) : 0;
}

s32 scp_item_check_all(const char* name) {
  const ITEM_PARAM_SHEET_TAG* row = scp_state_item("scp_item_check_all", name);
  return row ? check_item_num_all(row->id) : 0;
}

namespace {
// The row a bag change acts on. A name no row carries gets the lookup's
// fallback, the sheet's first row: another item, whose count is left alone.
const ITEM_PARAM_SHEET_TAG* bag_row(const char* what, const char* name) {
  const ITEM_PARAM_SHEET_TAG* row = scp_state_item(what, name);
  if (row && !param_util::text_eq(row->name, name ? name : "")) {
    gh_dev_line("%s: no item \"%s\", nothing changed", what, name ? name : "");
    return nullptr;
  }
  return row;
}
}  // namespace

s32 scp_item_calc(const char* name, s32 val) {
  const ITEM_PARAM_SHEET_TAG* row = bag_row("scp_item_calc", name);
  if (!row) return 0;
  const s32 id = row->id & 0xFF;  // below 256 (scp_state_item)
  const s32 old = bag_of(id);
  const s32 now = s32(std::clamp<s64>(s64(old) + val, 0, kBagMax));
  GameEnv.item[id] = s8(now);
  // Returns the change really made: 95 with val 10 stops at 99 and gives 4, 3 with val -5 stops at
  // 0 and gives -3.
  return now - old;
}

s32 scp_item_sub_all(const char* name, s32 val) {
  const ITEM_PARAM_SHEET_TAG* row = bag_row("scp_item_sub_all", name);
  if (!row || val <= 0) return 0;
  const s32 id = row->id & 0xFF;  // below 256 (scp_state_item)
  // The bag is emptied first, then the party members' own items in party order. With val 5 and 3
  // in the bag, 2 are left to take from the members.
  const s32 from_bag = std::min(bag_of(id), val);
  GameEnv.item[id] = s8(bag_of(id) - from_bag);
  s32 left = val - from_bag;
  for (s32 i = 0; i < 4 && left > 0; ++i) {
    const s32 pc = GameEnv.party_id[i];
    if (pc == 0) continue;
    // The count is read once and bounds the tries, so a removal that fails cannot loop forever;
    // only a result of 0 counts as one taken.
    for (s32 n = check_btl_item_num(pc, id); n > 0 && left > 0; --n)
      if (map_chara_item_sub2(pc, id, 0) == 0) --left;
  }
  // The number actually removed, less than val when bag and members together hold too few.
  return val - left;
}

s32 scp_equip_check(s32 pc_id, const char* name) {
  const ITEM_PARAM_SHEET_TAG* row = scp_state_item("scp_equip_check", name);
  if (!row || row->id == 0) return 0;
  // A pc_id of -1 asks whether any of characters 1 to 3 has the item equipped.
  if (pc_id != -1) return pc_equip_check(pc_param_rec(pc_id), row->id) ? 1 : 0;
  for (s32 c = 1; c <= 3; ++c)
    if (pc_equip_check(pc_param_rec(c), row->id)) return 1;
  return 0;
}

s32 scp_item_use_check(ITEM_PARAM_SHEET_TAG* row) {
  if (!row || !row->ftag) return 0;
  const FORCE_PARAM_SHEET_TAG& f = *row->ftag;
  s32 target = 0;  // 0: every member
  // Types 1 and 4 treat the character in the first party slot, 3 treats everyone, and 6 to 8 name
  // characters 1 to 3 (7 - 5 = 2). Other types do nothing.
  switch (row->target_type) {
    case 1:
    case 4: target = GameEnv.party_id[0]; break;
    case 3: break;
    case 6:
    case 7:
    case 8: target = row->target_type - 5; break;
    default: return 0;
  }
  s32 treated = 0;
  for (s32 i = 0; i < kSlots; ++i) {
    _PC_PARAM_WORK* pc = slot_pc(i);
    // Members at 0 HP are passed over, so this healing does not revive.
    if (!pc || !pc->save || (target != 0 && GameEnv.party_id[i] != target) || pc->save->hp <= 0) continue;
    // Drawn anew for each member, so amounts may differ within one use. The power is a percentage:
    // 150 gives a scale of 1.5.
    const f32 scale = f32(param_draw(row->force_pow_2, row->force_pow_3)) * 0.01f;
    const s64 h = param_draw(f.hp_val_2, f.hp_val_3);
    if (h != 0) heal(pc->save->hp, h, scale, pc->now.hp_max);
    const s64 fp = param_draw(f.fp_val_2, f.fp_val_3);
    if (fp != 0) heal(pc->save->fp, fp, scale, pc->now.force_max);
    // Counts a member for whom a nonzero amount was drawn, even if HP and FP were already full.
    treated += h != 0 || fp != 0;
  }
  return treated;
}

s32 scp_item_use_var(const char* name, s32 opt) {
  ITEM_PARAM_SHEET_TAG* row = scp_state_item("scp_item_use_var", name);
  // With opt 0 the bag must hold the item; any other opt skips that test. The bag count itself is
  // not changed here.
  if (!row || row->id == 0 || (opt == 0 && bag_of(row->id) == 0) || !row->ftag) return 0;
  return scp_item_use_check(row) > 0 ? 1 : 0;
}

s32 scp_item_use_all(s32 pc_id, const char* name) {
  const ITEM_PARAM_SHEET_TAG* row = scp_state_item("scp_item_use_all", name);
  if (!row || row->id == 0) return 0;
  map_item_calc(pc_id, row->id);
  // Means the item was found and handed to map_item_calc, not that it had an effect.
  return 1;
}

s32 scp_pc_param_get_stat(_PC_PARAM_WORK* pc, s32 stat_no, s32 add) {
  if (stat_no < 0 || stat_no >= kScpStatNum || !pc || !pc->save) return -1;
  // Read before the addition, so the caller gets the old value. The addition goes to etc_up within
  // the table's lo and hi, and a stat with a negative block takes none.
  const s32 value = stat_value(*pc, stat_no);
  const ScpStat& s = kScpStat[stat_no];
  if (add != 0 && s.block >= 0 && pc->etc_up)
    pc_block::set(*pc->etc_up, s.block, std::clamp<s64>(s64(bonus_value(*pc->etc_up, s.block)) + add, s.lo, s.hi));
  return value;
}

s32 scp_pc_param_get(s32 id, s32 stat_no, s32 mode) {
  if (stat_no < 0 || stat_no >= kScpStatNum) return -1;
  if (mode == 0 || mode == 1) {
    _PC_PARAM_WORK* pc = mode == 0 ? pc_param_find(id) : slot_pc(0);
    return pc && pc->save ? stat_value(*pc, stat_no) : -1;
  }
  s64 sum = 0;
  for (s32 i = 0; i < kSlots; ++i)
    if (const _PC_PARAM_WORK* pc = slot_pc(i); pc && pc->save) sum += stat_value(*pc, stat_no);
  // A total of 0 is reported as -1, the same answer as for a party without any record.
  return sum == 0 ? -1 : s32(std::clamp<s64>(sum, INT32_MIN, INT32_MAX));
}

void scp_pc_param_set(s32 id, s32 stat_no, s32 add, s32 mode) {
  for (s32 i = 0; i < kSlots; ++i) {
    const s32 chara = GameEnv.party_id[i];
    _PC_PARAM_WORK* pc = slot_pc(i);
    if (!pc || chara == 0) continue;
    // Mode 0 reaches the member with this id, mode 1 the first slot, and any other mode the whole
    // party.
    if ((mode == 0 && chara != id) || (mode == 1 && i != 0)) continue;
    scp_pc_param_get_stat(pc, stat_no, add);
    if (add != 0 && stat_no >= 0 && stat_no < kScpStatNum) pc_param_update(chara);
  }
}

void scp_pc_param_up_sincerity(s32 id, s32 add) { raise_bonus(id, pc_block::kSincerity, add); }
void scp_pc_param_up_affection(s32 id, s32 add) { raise_bonus(id, kScpStat[6].block, add); }
void scp_pc_param_up_luck(s32 id, s32 add) { raise_bonus(id, pc_block::kLuck, add); }

void scp_party_full_hp() {
  for (s32 i = 0; i < 4; ++i)
    if (_PC_PARAM_WORK* pc = slot_pc(i); pc && pc->save) pc->save->hp = pc->now.hp_max;
}
void scp_party_full_fp() {
  for (s32 i = 0; i < 4; ++i)
    if (_PC_PARAM_WORK* pc = slot_pc(i); pc && pc->save) pc->save->fp = pc->now.force_max;
}
void scp_party_full_hpfp() { party_full_hpfp(); }
// Flag 0 fills both, 1 only HP, and any other value only FP.
void scp_party_full_hpfp_ex(s32 id, s32 flag) { full(id, flag == 0 || flag == 1, flag != 1); }
