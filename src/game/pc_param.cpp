// Party character records: built from the character sheet, level-ups drawn
// from the level rows, the sum of gains, equipment and licences, and the
// values derived from the parameters in effect.
#include "game/pc_param.h"
#include <algorithm>
#include <cstring>
#include "battle/btl_if.h"
#include "game/debug_print.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/pc_block.h"
#include "script/scp_if.h"

// Indexed by character number. The records point into the loaded character sheet and into the save
// data of GameEnv, so they are valid only as long as the sheet stays in memory.
_PC_PARAM_WORK pc_param_work[PC_PARAM_NUM];

namespace {

// Where the walk of the character sheet stands.
struct Build {
  _PC_PARAM_WORK* cur = nullptr;  // record taking the level rows that follow
  bool skipping = false;          // level rows of a header without a record
  bool ended = false;             // a level row stood where a header belongs
} build;

bool valid_id(s32 n) { return n >= 0 && n < PC_PARAM_NUM; }

// Story flags of the bonbon scale: 34 keeps every character but 3 at the
// smallest size, 24 sets the full size.
constexpr u32 kBonbonSmallFlag = 34;
constexpr u32 kBonbonFullFlag = 24;
constexpr float kBonbonMin = 0.65f;

// Pair i of a level row (0..44, in block order without `dmy`) and the block
// field it draws.
constexpr int kLvPairs = 45;
constexpr size_t kLvPairBase = offsetof(PC_PARAM_SHEET_LV_TAG, eb_size_2);
static_assert(offsetof(PC_PARAM_SHEET_LV_TAG, force_tbl) == kLvPairBase + 4 * 17);
// Skips the `dmy` field, which has no pair in the row: pair 6 goes to field 6, pair 7 to field 8
// (power), pair 17 to field 18 (force01) and pair 44 to field 45.
int lv_pair_slot(int i) { return i < pc_block::kDmy ? i : i + 1; }
bool lv_pair_signed(int i) { return i == pc_block::kStiffDef || lv_pair_slot(i) >= pc_block::kForce01; }

// A pair is two 16-bit words, low bound first. The sign matters: 0xFFFE and 3 read as signed give
// a draw from -2 to 3, while unsigned they would be a reversed range that always yields 65534.
s64 lv_pair_draw(const PC_PARAM_SHEET_LV_TAG& row, int i) {
  u16 lo, hi;
  const u8* p = reinterpret_cast<const u8*>(&row) + kLvPairBase + 4 * i;
  std::memcpy(&lo, p, 2);
  std::memcpy(&hi, p + 2, 2);
  if (lv_pair_signed(i)) return param_draw(static_cast<s16>(lo), static_cast<s16>(hi));
  return param_draw(lo, hi);
}

s64 clamp64(s64 v, s64 lo, s64 hi) { return std::min(std::max(v, lo), hi); }

// Sets the learned-force bit of the force a level row names.
void learn_force(_PC_SAVE& save, const PC_PARAM_SHEET_LV_TAG& row) {
  // A leading '0' marks a row that teaches no force.
  if (row.force_get[0] == '0') return;
  // The field may fill its whole width without a terminator, so the lookup gets a terminated copy.
  param_util::FieldText<sizeof row.force_get> name(row.force_get);
  FORCE_PARAM_SHEET_TAG* f = find_name_FORCE_PARAM_SHEET(name.s);
  if (!f) return;
  // The learned set has one bit per force; a larger id would write past the array.
  if (f->id >= sizeof save.equip.force * 8) {
    debug_print_addf("pc_param force id %d is outside the learned set", f->id);
    return;
  }
  byte_bit_set(save.equip.force, f->id, true);
}

}  // namespace

s32 pc_model_code(s32 id) {
  switch (id) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 13;
    case 5: return 135;
    case 6: return 136;
    case 8: return 120;
    case 9: return 141;
    default: break;
  }
  // The variant sits above the low 16 bits: id 10 gives 65677 and id 15 gives 393357. Ids with no
  // code, such as 0 and 7, fall through to 0.
  if (id >= 10 && id <= 15) return 141 + 65536 * (id - 9);  // 141, variants 1..6
  return 0;
}

// ---- building the records ----

void pc_param_build_begin() {
  std::memset(pc_param_work, 0, sizeof pc_param_work);
  build = {};
}

// Takes the sheet's rows in order, between pc_param_build_begin and pc_param_build_end. Kind 0 is
// a character header; any other kind is a level row belonging to the last header.
void pc_param_build_row(int kind, void* row) {
  if (build.ended) return;
  if (kind == 0) {
    auto* head = static_cast<PC_PARAM_SHEET_HEAD_TAG*>(row);
    build.cur = nullptr;
    build.skipping = !valid_id(head->id);
    if (build.skipping) {
      debug_print_addf("pc_param.xls ID %d is not a character: its rows are skipped", head->id);
      return;
    }
    _PC_PARAM_WORK& w = pc_param_work[head->id];
    // A second header with the same id starts the record afresh, so the later one wins.
    w = {};
    _PC_SAVE& save = GameEnv.pc_param_work[head->id].save;
    w.save = &save;
    w.tag = w.chara_tag = head;
    w.lv_up = &save.lv_up;
    w.etc_up = &save.etc_up;
    w.pc_id = pc_model_code(head->id);
    build.cur = &w;
    return;
  }
  if (build.skipping) return;
  // A level row before any header means the order cannot be relied on, so this row and everything
  // after it is ignored.
  if (!build.cur) {
    build.ended = true;
    return;
  }
  auto* lv = static_cast<PC_PARAM_SHEET_LV_TAG*>(row);
  _PC_PARAM_WORK& w = *build.cur;
  // Only the first level row is stored. The lookups reach the others as lv_tag_root[k], so a
  // character's level rows must lie next to each other in memory.
  if (w.lv_num++ == 0) {
    w.lv_tag = w.lv_tag_root = lv;
    w.lv1_eb_size = lv->eb_size_2;
  }
}

void pc_param_build_end(bool ok) {
  // After a failed load the cleared records make pc_param_rec answer null for every character.
  if (!ok) std::memset(pc_param_work, 0, sizeof pc_param_work);
  build = {};
}

// ---- lookups ----

_PC_PARAM_WORK* pc_param_rec(s32 n) {
  if (!pc_param_sheet || !valid_id(n)) return nullptr;
  _PC_PARAM_WORK* w = &pc_param_work[n];
  // A character with a header but no level row counts as missing, so callers may use these three
  // pointers unchecked.
  return w->chara_tag && w->lv_tag && w->save ? w : nullptr;
}

PC_PARAM_SHEET_LV_TAG* find_PC_PARAM_SHEET_LV(s32 n, s32 lv) {
  if (!valid_id(n) || !pc_param_work[n].lv_tag_root) return nullptr;
  PC_PARAM_SHEET_LV_TAG* row = pc_param_work[n].lv_tag_root;
  // Compares the stored level and does not assume that level k is row k - 1, so gaps are allowed.
  for (s32 k = 0; k < pc_param_work[n].lv_num; ++k)
    if (row[k].lv == lv) return &row[k];
  return nullptr;
}

PC_PARAM_SHEET_LV_TAG* find_exp_PC_PARAM_SHEET_LV(s32 n, s32 exp) {
  if (!valid_id(n) || !pc_param_work[n].lv_tag_root) return nullptr;
  PC_PARAM_SHEET_LV_TAG* row = pc_param_work[n].lv_tag_root;
  PC_PARAM_SHEET_LV_TAG* found = nullptr;
  for (s32 k = 0; k < pc_param_work[n].lv_num; ++k) {
    // Relies on rows in ascending order of experience. With rows at 0, 100 and 250, an exp of 180
    // gives the second; below the first row the result is null. The 64-bit compare keeps a
    // negative exp from turning into a huge unsigned number.
    if (static_cast<s64>(row[k].experience) > exp) break;
    found = &row[k];
  }
  return found;
}

// ---- level-up ----

s32 pc_lvup_calc(s32, s32 n, s32 lv) {
  s32 level = std::max(lv, 1);
  PC_PARAM_SHEET_LV_TAG* row = find_PC_PARAM_SHEET_LV(n, level);
  // Returns 1 with nothing changed when the level has no row. A level below 1 has already been
  // treated as 1.
  if (!row || !pc_param_work[n].save) return 1;
  _PC_PARAM_WORK& w = pc_param_work[n];
  _PC_SAVE& save = *w.save;
  // Kept before the level is overwritten, as the learning loop starts just above it: going from 3
  // to 5 learns the forces of rows 4 and 5, and repeating a level learns none.
  s32 old = save.lv;
  save.lv = level;
  w.lv_tag = row;
  save.exp2 = 0;
  _PC_PARAM_BLOCK& up = save.lv_up;
  up.lv = static_cast<u16>(level);
  up.experience = row->experience;
  // The draws replace the earlier level values instead of adding to them, so a second call for the
  // same level draws them all again.
  for (int i = 0; i < kLvPairs; ++i) pc_block::set(up, lv_pair_slot(i), lv_pair_draw(*row, i));
  // A level set directly brings experience up to its threshold; higher experience is kept. The cap
  // is there because the saved value is a signed 32-bit number.
  if (static_cast<s64>(save.exp) < row->experience) {
    save.exp = static_cast<s32>(std::min<u32>(row->experience, 0x7fffffff));
    save.exp2 = 0;
  }
  // A damaged saved level must not start the walk far below level 1.
  for (s64 k = std::max<s64>(static_cast<s64>(old) + 1, 1); k <= level; ++k)
    if (PC_PARAM_SHEET_LV_TAG* r = find_PC_PARAM_SHEET_LV(n, static_cast<s32>(k))) learn_force(save, *r);
  pc_param_update(n);
  return 0;
}

// ---- sums ----

void pc_param_add(_PC_PARAM_BLOCK* dst, const _PC_PARAM_BLOCK* a, const _PC_PARAM_BLOCK* b) {
  // Every 16-bit field is summed as a signed value, so a negative bonus
  // (stored as its two's complement) lowers the parameter.
  s64 lv = static_cast<s64>(static_cast<s16>(a->lv)) + static_cast<s16>(b->lv);
  s64 exp = static_cast<s64>(a->experience) + b->experience;
  // dst may be the same block as a, as in pc_param_update, so all inputs are read before the first
  // write.
  s64 sum[pc_block::kCount];
  for (int k = 0; k < pc_block::kCount; ++k)
    sum[k] = static_cast<s64>(static_cast<s16>(pc_block::get(*a, k))) + static_cast<s16>(pc_block::get(*b, k));
  dst->lv = static_cast<u16>(clamp64(lv, 0, PC_LV_MAX));
  dst->experience = static_cast<u32>(clamp64(exp, 0, PC_EXP_MAX));
  for (int k = 0; k < pc_block::kCount; ++k)
    if (k != pc_block::kDmy) pc_block::set(*dst, k, clamp64(sum[k], 0, PC_PARAM_MAX));
}

void pc_param_update(s32 n) {
  _PC_PARAM_WORK* w = pc_param_rec(n);
  if (!w) return;
  // Rebuilds `now` from nothing on each call. The clamp acts at every step, so the order counts: a
  // sum of 10 with -30 from equipment becomes 0, and a battle bonus of 5 then gives 5.
  pc_param_add(&w->now, w->etc_up, w->lv_up);
  pc_param_add(&w->now, &w->now, &w->equip_up);
  if (w->btl_up) {
    pc_param_add(&w->now, &w->now, w->btl_up);
    auto* bw = static_cast<_BTL_CHARA_STATE*>(w->btl_stat);
    if (bw) {
      // Doubling and halving do not pile up over repeated updates, because `now` has just been
      // summed anew.
      if (bw->stat & BTL_STAT_POWER_UP) w->now.power = static_cast<u16>(w->now.power * 2);
      if (bw->stat & BTL_STAT_SPEED_DOWN) w->now.speed = static_cast<u16>(w->now.speed / 2);
      // Taken after the halving, so a speed of 41 under BTL_STAT_SPEED_DOWN gives 20.
      bw->energy_add = w->now.speed;
      battle_pc_equip_end(bw, w);
    }
    return;
  }
  // Outside battle, a lower maximum, for instance after equipment is removed, pulls the saved hp
  // and fp down with it.
  w->save->hp = static_cast<s32>(clamp64(w->save->hp, 0, w->now.hp_max));
  w->save->fp = static_cast<s32>(clamp64(w->save->fp, 0, w->now.force_max));
}

void pc_equip_update(s32 n) {
  _PC_PARAM_WORK* w = pc_param_rec(n);
  if (!w) return;
  // Gains are added up from zero, so repeated calls do not stack them. Call this after equipment
  // or licences change, since pc_param_update reuses the stored sum.
  w->equip_up = {};
  const _PC_EQUIP& eq = w->save->equip;
  for (const auto& e : eq.bonbon_coating) item_equip_calc(&w->equip_up, item_entry_id(e));
  for (const auto& e : eq.bonbon_parts) item_equip_calc(&w->equip_up, item_entry_id(e));
  // Character 1 gains from every licence held, character 2 only from licences 4 and 5, and the
  // others from none.
  if (n == 1) {
    for (LICENSE_PARAM_SHEET_TAG& l : param_util::rows_of<LICENSE_PARAM_SHEET_TAG>(license_param_sheet))
      if (scp_license_get(l.id)) license_equip_calc(&w->equip_up, l.id);
  } else if (n == 2) {
    for (s32 id : {4, 5})
      if (scp_license_get(id)) license_equip_calc(&w->equip_up, id);
  }
  pc_param_update(n);
}

// Unlike pc_param_rec, this also refreshes `now` and may clamp hp and fp, so a lookup can change
// the record and the save.
_PC_PARAM_WORK* pc_param_find(s32 n) {
  _PC_PARAM_WORK* w = pc_param_rec(n);
  if (w) pc_param_update(n);
  return w;
}

// The result points into the save itself. Edits through it reach equip_up only with the next
// pc_equip_update.
_PC_EQUIP* pc_equip_get(s32 n) {
  _PC_PARAM_WORK* w = pc_param_find(n);
  return w ? &w->save->equip : nullptr;
}

// ---- derived values ----

s32 pc_param_id(const _PC_PARAM_WORK* pc) { return pc && pc->chara_tag ? pc->chara_tag->id : 0; }

s32 pc_param_model(const _PC_PARAM_WORK* pc) {
  s32 id = pc_param_id(pc);
  if (id > 15) return PC_MODEL_DEFAULT;
  // Character 3 takes the story model only outside battle scenes and once the flag is set.
  if (id == 3 && !(GameFlag & GAME_FLAG_BATTLE_SCENE) && flag_bit(PC_MODEL_STORY_FLAG)) return PC_MODEL_CHARA3_STORY;
  s32 code = pc_model_code(id);
  return code ? PC_MODEL_BASE + code : PC_MODEL_DEFAULT;
}

namespace {
s32 entry_holds(const u8 (*entries)[2], int count, s32 item) {
  // Only the first byte of an entry is compared with the item number.
  for (int k = 0; k < count; ++k)
    if (entries[k][0] == item) return 1;
  return 0;
}
}  // namespace

s32 pc_equip_check(const _PC_PARAM_WORK* pc, s32 item) {
  if (!pc || !pc->save) return 0;
  const _PC_EQUIP& eq = pc->save->equip;
  return entry_holds(eq.bonbon_coating, 2, item) | entry_holds(eq.bonbon_parts, 3, item);
}

s32 pc_item_check(const _PC_PARAM_WORK* pc, s32 item) {
  if (!pc || !pc->save) return 0;
  return entry_holds(pc->save->equip.btl_item, 18, item);
}

// With power 40, luck and attention summing to 20, and weight and gloss to 10, this is 40 + 2.5 +
// 2.5 = 45.
s32 pc_param_attack(const _PC_PARAM_BLOCK* b) {
  float v = static_cast<float>(b->power) + 0.125f * static_cast<float>(b->luck + b->attention) +
            0.25f * static_cast<float>(b->eb_weight + b->eb_gloss);
  return f2i_sat(v);
}

s32 pc_param_defense(const _PC_PARAM_BLOCK* b) {
  float v = static_cast<float>(b->health) + 0.125f * static_cast<float>(b->intelligent + b->attention) +
            0.125f * static_cast<float>(b->eb_size + b->eb_hard);
  return f2i_sat(v);
}

f32 pc_param_bonbon_scale(const _PC_PARAM_WORK* pc, s32 raw) {
  float s = kBonbonMin;
  if (!pc) return s;
  // Tested first, so the small-size flag outranks the full-size one.
  if (pc->pc_id != 3 && flag_bit(kBonbonSmallFlag)) {
    s = kBonbonMin;
  } else if (flag_bit(kBonbonFullFlag)) {
    s = 1.0f;
  } else {
    // Grows by 0.01 per point of size above the first level row: 30 points give 0.95. The growth
    // stops at 1.25 for pc_id 1 and at 1.1 for the rest, and a size below the start stays at 0.65.
    s = kBonbonMin + 0.01f * static_cast<float>(static_cast<s32>(pc->now.eb_size) - pc->lv1_eb_size);
    s = std::min(s, pc->pc_id == 1 ? 1.25f : 1.1f);
    s = std::max(s, kBonbonMin);
  }
  // A non-zero raw skips the per-character factors. They apply after the limits, so the result can
  // fall below kBonbonMin: 0.65 becomes about 0.59 for pc_id 1.
  if (raw) return s;
  if (pc->pc_id == 3) s *= 0.9523810f;
  else if (pc->pc_id == 1 || pc->pc_id == 7) s *= 0.9090909f;
  return s;
}
