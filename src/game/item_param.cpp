// Item and licence rules: chance classes, equipment and licence bonuses and
// the permanent effects of using an item.
#include "game/item_param.h"
#include <algorithm>
#include <cstring>
#include "battle/btl_if.h"
#include "game/p_param.h"
#include "game/pc_block.h"
#include "game/pc_param.h"

namespace {

template <class T>
s64 pair_at(const void* row, size_t off) {
  T lo, hi;
  const u8* p = static_cast<const u8*>(row) + off;
  std::memcpy(&lo, p, sizeof lo);
  std::memcpy(&hi, p + sizeof lo, sizeof hi);
  return param_draw(lo, hi);
}

// The draw of an item row's gain pair for block field k (not stiff_def).
constexpr size_t kItemWide = offsetof(ITEM_PARAM_SHEET_TAG, eb_size_2);   // s16 pairs
constexpr size_t kItemNarrow = offsetof(ITEM_PARAM_SHEET_TAG, power_2);   // s8 pairs
static_assert(offsetof(ITEM_PARAM_SHEET_TAG, force_max_3) == kItemWide + 4 * 5 + 2);
static_assert(offsetof(ITEM_PARAM_SHEET_TAG, force_tbl) == kItemNarrow + 2 * 10);
s64 item_pair_draw(const ITEM_PARAM_SHEET_TAG& row, int k) {
  if (k < pc_block::kStiffDef) return pair_at<s16>(&row, kItemWide + 4 * k);
  return pair_at<s8>(&row, kItemNarrow + 2 * (k - pc_block::kPower));
}
// The upper bound of that pair.
s32 item_pair_hi(const ITEM_PARAM_SHEET_TAG& row, int k) {
  const u8* p = reinterpret_cast<const u8*>(&row);
  if (k < pc_block::kStiffDef) {
    s16 v;
    std::memcpy(&v, p + kItemWide + 4 * k + 2, 2);
    return v;
  }
  return static_cast<s8>(p[kItemNarrow + 2 * (k - pc_block::kPower) + 1]);
}

// Licence bonus of block field k (not stiff_def).
constexpr size_t kLicWide = offsetof(LICENSE_PARAM_SHEET_TAG, eb_size);
constexpr size_t kLicNarrow = offsetof(LICENSE_PARAM_SHEET_TAG, power);
static_assert(offsetof(LICENSE_PARAM_SHEET_TAG, force_tbl) == kLicNarrow + 10);
s32 license_bonus(const LICENSE_PARAM_SHEET_TAG& row, int k) {
  const u8* p = reinterpret_cast<const u8*>(&row);
  if (k < pc_block::kStiffDef) {
    s16 v;
    std::memcpy(&v, p + kLicWide + 2 * k, 2);
    return v;
  }
  return static_cast<s8>(p[kLicNarrow + (k - pc_block::kPower)]);
}

// The bonus fields of items and licences: all but stiff_def and dmy.
template <class F>
void each_bonus_field(F f) {
  for (int k = 0; k < pc_block::kCount; ++k)
    if (k != pc_block::kStiffDef && k != pc_block::kDmy) f(k);
}

}  // namespace

bool item_pair_single(const ITEM_PARAM_SHEET_TAG& row, int k) {
  const u8* p = reinterpret_cast<const u8*>(&row);
  if (k < pc_block::kStiffDef) {
    s16 lo, hi;
    std::memcpy(&lo, p + kItemWide + 4 * k, 2);
    std::memcpy(&hi, p + kItemWide + 4 * k + 2, 2);
    return lo == hi;
  }
  if (k < pc_block::kPower || k >= pc_block::kForce01) return false;
  return p[kItemNarrow + 2 * (k - pc_block::kPower)] == p[kItemNarrow + 2 * (k - pc_block::kPower) + 1];
}

ITEM_PARAM_SHEET_TAG* item_entry_row(const u8 (&e)[2]) {
  return item_entry_id(e) ? find_ITEM_PARAM_SHEET(item_entry_id(e)) : nullptr;
}

s32 item_lost_class(const ITEM_PARAM_SHEET_TAG& row) {
  return static_cast<s32>(param_draw(row.lost_rate_2, row.lost_rate_3) % 9);
}
s32 item_effect_class(const ITEM_PARAM_SHEET_TAG& row) {
  return static_cast<s32>(param_draw(row.state_per_2, row.state_per_3));
}
s32 item_lost_calc(const ITEM_PARAM_SHEET_TAG* row) {
  return row ? param_per_check(item_lost_class(*row)) : 0;
}

void item_equip_calc(_PC_PARAM_BLOCK* block, s32 id) {
  if (id == 0) return;
  ITEM_PARAM_SHEET_TAG* row = find_ITEM_PARAM_SHEET(id);
  if (!row) return;
  each_bonus_field([&](int k) { pc_block::add(*block, k, item_pair_draw(*row, k)); });
}

void license_equip_calc(_PC_PARAM_BLOCK* block, s32 id) {
  if (id == 0) return;
  LICENSE_PARAM_SHEET_TAG* row = find_LICENSE_PARAM_SHEET(id);
  if (!row) return;
  each_bonus_field([&](int k) { pc_block::add(*block, k, license_bonus(*row, k)); });
}

void item_param_calc(s32 kind, _BTL_TGT_WORK* work) {
  // Kinds other than 3 and 4 keep the type of the previous target, which
  // starts as 1, so only kind 4 uses the enemies' type.
  const s32 type = kind == 4 ? 2 : 1;
  // The work holds at most BTL_TGT_MAX targets; a damaged count must not
  // run the force billions of times.
  const s32 count = std::clamp(work->tgt_c, 0, BTL_TGT_MAX);
  for (s32 i = 0; i < count; ++i)
    if (work->force) force_param_calc(type, work, 1);
}

void pc_exp2_add(_PC_SAVE& save, s64 gain) {
  save.exp2 = static_cast<s32>(std::clamp<s64>(static_cast<s64>(save.exp2) + gain, 0, PC_EXP_MAX));
}

void map_item_calc(s32 n, s32 id) {
  if (id <= 0 || n < 0) return;
  _PC_PARAM_WORK* pc = pc_param_rec(n);
  ITEM_PARAM_SHEET_TAG* row = pc ? find_ITEM_PARAM_SHEET(id) : nullptr;
  if (!row) return;
  _PC_PARAM_BLOCK& up = *pc->etc_up;
  if (row->ftag) map_force_calc(n, row->ftag->id, row);
  pc_exp2_add(*pc->save, param_draw(row->experience_2, row->experience_3));
  for (int k = pc_block::kEbSize; k < pc_block::kHpMax; ++k) pc_block::add(up, k, item_pair_draw(*row, k));
  // hp_max, force_max and power .. artistic: all, or one of those the item
  // can raise, when the effect class passes.
  static constexpr int kStateFields[12] = {4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  if (param_per_check(item_effect_class(*row))) {
    if (row->state_type) {
      int cand[12], count = 0;
      for (int k : kStateFields)
        if (item_pair_hi(*row, k) != 0) cand[count++] = k;
      if (count) {
        int k = cand[game_rand() % count];
        pc_block::add(up, k, item_pair_draw(*row, k));
      }
    } else {
      for (int k : kStateFields) pc_block::add(up, k, item_pair_draw(*row, k));
    }
  }
  for (int k = pc_block::kForce01; k < pc_block::kCount; ++k) pc_block::add(up, k, item_pair_draw(*row, k));
  pc_param_update(n);
}
