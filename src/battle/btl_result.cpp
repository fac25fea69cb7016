// The battle's rewards: the kill record, experience, money and drops per
// defeated enemy, level rises, and the broken-part list.
#include "battle/btl_result.h"
#include <algorithm>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/p_param_util.h"
#include "game/pc_block.h"
#include "game/pc_param.h"

// Pays out the rewards for the enemies listed in bsys.result. battle_result_ene_add collects them;
// battle_result_end later walks the list and has _battle_result_one draw each enemy's experience,
// money and drops, add them to the result totals, GameEnv and the members' saved records, and
// raise levels. The list is not emptied afterwards, so a second battle_result_end would pay again.
const s32 result_item_par[8] = {4096, 512, 256, 128, 64, 32, 16, 1};

namespace {
constexpr s32 kDropDraw = 40960;
constexpr s32 kExtinguished = btl_stat::EXTINGUISH | btl_stat::EXTINGUISH2;

// base + (rand() % (hi - lo + 1)); a reversed range adds nothing.
s64 ranged(s32 base, s32 lo, s32 hi) { return s64(base) + param_draw<s64>(0, s64(hi) - lo); }

// The item row carrying exactly this name (the finder falls back to its
// first row for an unknown one), or null.
ITEM_PARAM_SHEET_TAG* item_named(const char* name) {
  ITEM_PARAM_SHEET_TAG* row = find_name_ITEM_PARAM_SHEET(name);
  return row && std::strncmp(row->name, name, sizeof row->name) == 0 ? row : nullptr;
}

// The chance's class is p % 8, tested against a draw below 40960. p = 9 is class 1, 512 x 10 =
// 5120, one in eight; class 0 reaches 40960 and passes for every draw.
void drop_one(_BTL_RESULT& r, s32 chance, s32 lo, s32 hi, char* name_field) {
  if (r.item_c < 0 || r.item_c >= BTL_RESULT_MAX) return;
  const s64 p = ranged(chance, lo, hi);
  const s32 draw = ((game_rand() << 15) | game_rand()) % kDropDraw;
  // The chance classes are signed: a negative remainder is no class.
  const s64 idx = p % 8;
  if (idx < 0 || result_item_par[idx] * 10 <= draw || name_field[0] == '0') return;
  param_util::FieldText<32> name(name_field);
  if (!name.s[0]) return;  // a row without this drop
  ITEM_PARAM_SHEET_TAG* row = item_named(name.s);
  if (!row) {
    gh_dev_line("battle drop: no item row %s", name.s);
    return;
  }
  const s16 id = s16(row->id);
  r.item[r.item_c++] = id;
  const s32 types = std::clamp<s32>(r.item_type_c, 0, BTL_RESULT_MAX);
  s32 k = 0;
  while (k < types && r.item_type[k] != id) ++k;
  if (k < types) {
    ++r.item_type_num[k];
  } else if (k < BTL_RESULT_MAX) {
    r.item_type[k] = id;
    r.item_type_num[k] = 1;
    // Keeps a pointer into the enemy's row, which must stay loaded until battle_item_msg1 has
    // shown it.
    r.item_type_name[k] = name_field;
    r.item_type_c = s16(k + 1);
  }
  map_item_add(id, 1);
  gh_trace("battle drop %d", id);
}

_PC_PARAM_WORK* slot_member(s32 i) {
  return GameEnv.party_id[i] ? static_cast<_PC_PARAM_WORK*>(bsys.pc_stat[i].param) : nullptr;
}

void level_rise(_BTL_RESULT& r, s32 i, _PC_PARAM_WORK* pc) {
  const s32 id = pc_param_id(pc);
  const PC_PARAM_SHEET_LV_TAG* row = find_exp_PC_PARAM_SHEET_LV(id, pc->save->exp);
  // The level comes from the total experience, so one gain may pass several levels at once; a
  // further rise in the same battle overwrites lv_new with the higher level.
  if (!row || row->lv <= pc->save->lv) return;
  const s32 lv = row->lv;
  r.lv_up_no[i] = 1;
  r.lv_up_id[i] = id;
  r.lv_new[i] = lv;
  gh_trace("battle level up chara %d %d -> %d", id, pc->save->lv, lv);
  pc_lvup_calc(0, id, lv);
  // The battle state holds its own copies of the maxima, which would otherwise lag behind the new
  // level.
  bsys.pc_stat[i].hp_max = pc->now.hp_max;
  bsys.pc_stat[i].fp_max = pc->now.force_max;
}
}  // namespace

void battle_result_ene_add(_ENE_PARAM_WORK* ene, s32 stat) {
  _BTL_RESULT& r = bsys.result;
  if (r.ene_c < 0 || r.ene_c >= BTL_RESULT_MAX) {
    gh_dev_line("battle result: enemy record full (%d)", r.ene_c);
    return;
  }
  // Only the pointer is kept: the enemy's work must outlive its death until the rewards are paid.
  r.ene[r.ene_c] = ene;
  r.ene_stat[r.ene_c] = stat;
  ++r.ene_c;
}

void battle_equip_break_add(ITEM_PARAM_SHEET_TAG* row) {
  if (!row) return;
  if (bsys.break_item_c < 0 || bsys.break_item_c >= BTL_BREAK_ITEM_COUNT_MAX) {
    gh_dev_line("battle result: broken-part list full");
    return;
  }
  bsys.break_item[bsys.break_item_c++] = row;
}

void _battle_result_one(_BTL_RESULT* r, _ENE_PARAM_WORK* ene, s32 stat, s32 opt) {
  if (!r || !ene) return;
  const ENEMY_PARAM_SHEET_TAG* row = ene->tag;
  const _ENE_PARAM& now = ene->now;
  s64 exp = 0;
  // An extinguished enemy gives no experience, but its money and drops still count.
  if (!(stat & kExtinguished))
    exp = row ? ranged(now.experience, row->experience_2, row->experience_3) : now.experience;
  s64 money = row ? ranged(now.money, row->money_2, row->money_3) : now.money;
  if (GameFlag & GAME_FLAG_NO_MONEY) money = 0;
  exp = std::clamp<s64>(exp, 0, PC_EXP_MAX);
  if (opt & btl_reward::EXPERIENCE) r->experience = s32(std::clamp<s64>(s64(r->experience) + exp, 0, PC_EXP_MAX));
  if (opt & btl_reward::MONEY) {
    const s32 before = GameEnv.money;
    GameEnv.money = s32(std::clamp<s64>(s64(before) + money, 0, BTL_MONEY_MAX));
    // Records what was really added to the purse: 999999900 plus 500 stops at 999999999, so 99 is
    // counted.
    r->money = s32(std::clamp<s64>(s64(r->money) + (s64(GameEnv.money) - before), 0, BTL_MONEY_MAX));
  }
  gh_trace("battle reward enemy %d exp %lld money %lld", now.id, static_cast<long long>(exp),
           static_cast<long long>(money));
  if ((opt & btl_reward::DROPS) && row) {
    auto* field = const_cast<ENEMY_PARAM_SHEET_TAG*>(row);
    drop_one(*r, now.item1_p, row->item1_p_2, row->item1_p_3, field->item1);
    drop_one(*r, now.item2_p, row->item2_p_2, row->item2_p_3, field->item2);
  }
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    _PC_PARAM_WORK* pc = slot_member(i);
    if (!pc || !pc->save || (bsys.pc_stat[i].ctrl & btl_ctrl::DEAD)) continue;
    pc->save->exp = s32(std::clamp<s64>(s64(pc->save->exp) + exp, 0, PC_EXP_MAX));
    level_rise(*r, i, pc);
  }
}

void battle_result_end(_BTL_RESULT* r, s32 opt) {
  if (!r) return;
  if (opt & btl_reward::EXPERIENCE) {
    for (s32 i = 0; i < BTL_PC_MAX; ++i) {
      _PC_PARAM_WORK* pc = slot_member(i);
      if (!pc || !pc->save) continue;
      grow_chip_func(pc);
      // Banked experience goes in before the enemies' share, so the first level_rise already sees
      // it. Members marked DEAD receive it too. exp2 itself stays, because battle_exp_msg1
      // announces and then clears it.
      pc->save->exp = s32(std::clamp<s64>(s64(pc->save->exp) + pc->save->exp2, 0, PC_EXP_MAX));
    }
  }
  const s32 n = std::clamp(r->ene_c, 0, BTL_RESULT_MAX);
  for (s32 k = 0; k < n; ++k) _battle_result_one(r, r->ene[k], r->ene_stat[k], opt);
}

s32 battle_result_standing() {
  s32 n = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (!GameEnv.party_id[i]) continue;
    auto* pc = static_cast<_PC_PARAM_WORK*>(bsys.pc_stat[i].param);
    if (bsys.pc_stat[i].hp != 0 || (pc && pc_equip_check(pc, BTL_ITEM_STANDS))) ++n;
  }
  // A time-out gives 0 even with everyone on their feet, so callers must test the timer first to
  // tell it from a lost party.
  return GameEnv.energy_timer == 0 || bsys.auto_fail ? 0 : n;
}

// 2520 frames left give 4, 2519 give 2.
s32 battle_result_grade(s32 t) { return t >= 3240 ? 8 : t >= 2520 ? 4 : t >= 1080 ? 2 : 1; }
