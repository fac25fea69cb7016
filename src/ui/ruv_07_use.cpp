// Page 07's rules without objects: the target types, the change record and
// what counts as a change.
#include <cstring>
#include "game/item_param.h"
#include "game/pc_block.h"
#include "game/pc_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "ui/ruv_07.h"
#include "ui/ruv_items.h"
#include "ui/ruv_main.h"

// Decides whom a use acts on and whether it changed them, without touching the screen. The page
// calls ruv_07_targets, then for each target takes a record, runs the calculation and passes the
// record to diff_map_status, which turns it into differences. If an item's result does not count,
// ruv_07_undo writes the first record back. The parameter list here serves both the change test
// and the messages.
const RUV_07_PARAM ruv_07_param[12] = {
    {"最大ＨＰ", pc_block::kHpMax}, {"最大ＦＰ", pc_block::kForceMax}, {"パワー", 8},   {"スピード", 9},
    {"健康度", 10},               {"集中力", 11},                    {"頭のよさ", 12}, {"運のよさ", 13},
    {"愛情", 14},                 {"誠実さ", 15},                    {"知名度", 16},   {"芸術性", 17},
};

RUV_07_CHANGE ruv_07_record(const _PC_PARAM_WORK* pc) {
  RUV_07_CHANGE c{};
  // A missing character or save yields an all-zero record.
  if (!pc || !pc->save) return c;
  const _PC_SAVE& s = *pc->save;
  c.lv = s.lv, c.exp = s.exp, c.hp = s.hp, c.fp = s.fp, c.state = s.state;
  c.etc_up = s.etc_up;
  return c;
}

s32 diff_map_status(const _PC_PARAM_WORK* param, RUV_07_CHANGE* w, s32 type, s32 act_no) {
  const RUV_07_CHANGE now = ruv_07_record(param);
  const bool force = type == 1;
  bool first = now.lv != w->lv || now.exp != w->exp || now.hp != w->hp || now.state != w->state;
  if (!force && now.fp != w->fp) first = true;
  // The block has to be compared before the loop below overwrites the old values with differences.
  const bool block = std::memcmp(&now.etc_up, &w->etc_up, sizeof now.etc_up) != 0;
  w->lv = now.lv - w->lv;
  // Subtracting as u32 makes an extreme difference wrap instead of overflowing a signed value.
  w->exp = s32(u32(now.exp) - u32(w->exp));
  w->hp = s32(u32(now.hp) - u32(w->hp));
  w->fp = s32(u32(now.fp) - u32(w->fp));
  w->state = now.state - w->state;
  for (s32 k = 0; k < pc_block::kCount; ++k)
    pc_block::set(w->etc_up, k, s32(pc_block::get(now.etc_up, k)) - s32(pc_block::get(w->etc_up, k)));
  if (first) return 1;
  if (!block) return 0;
  if (force) return 1;
  const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(act_no);
  if (!row) return 0;
  // For an item, a changed parameter whose range is not a single value does not count by itself;
  // the caller then undoes it.
  for (const RUV_07_PARAM& q : ruv_07_param)
    if (pc_block::get(w->etc_up, q.field) != 0 && item_pair_single(*row, q.field)) return 1;
  return 0;
}

void ruv_07_undo(s32 id, const RUV_07_CHANGE& before, s32 exp2) {
  _PC_PARAM_WORK* pc = pc_param_rec(id);
  if (!pc || !pc->save) return;
  _PC_SAVE& s = *pc->save;
  s.lv = before.lv, s.exp = before.exp, s.hp = before.hp, s.fp = before.fp, s.state = before.state;
  s.etc_up = before.etc_up;
  // The item's experience is banked apart from exp; a use undone keeps none.
  s.exp2 = exp2;
  // Comes last because the recomputation has to see the restored values.
  pc_param_update(id);
}

s32 ruv_07_type(s32 use_act_mode) { return use_act_mode == 19 ? 1 : use_act_mode; }

namespace {
s32 owner_col(const _RUV_WORK* w) {
  return w->view_party_no >= 0 && w->view_party_no < w->party_num ? w->view_party_no : 0;
}
s32 chara_col(const _RUV_WORK* w, s32 id) {
  for (s32 k = 0; k < w->party_num && k < 3; ++k)
    if (w->party_id[k] == id) return k;
  return 0;
}
}  // namespace

s32 ruv_07_start_col(const _RUV_WORK* w, s32 type) {
  if (type == 1 || type == 4) return owner_col(w);
  // Types 6 to 8 name a character, not a column: type 7 looks for id 2 in the party.
  if (type >= 6 && type <= 8) return chara_col(w, type - 5);
  return 0;
}

s32 ruv_07_targets(const _RUV_WORK* w, s32 type, s32 col, s32 out[3]) {
  const s32 n = w->party_num < 3 ? w->party_num : 3;
  s32 c = 0;
  switch (type) {
    case 1:
    case 4:
    case 6:
    case 7:
    case 8:
      // A column outside the party gives no target, which makes use() stop before spending
      // anything.
      if (col >= 0 && col < n) out[c++] = col;
      break;
    case 3:
      for (s32 k = 0; k < n; ++k) out[c++] = k;
      break;
    case 5:
      for (s32 k = 0; k < n; ++k)
        if (k != owner_col(w)) out[c++] = k;
      break;
    default:
      break;
  }
  return c;
}
