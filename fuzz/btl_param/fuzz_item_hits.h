// The bonbon parts' item hits of the damage calculation target: a member
// throwing with parts and coatings of the fuzzed item rows (any energy up
// to 255, any effect id, with or without a force row, item 75 among them)
// at any combatant, the attachments queued and their tasks run to their
// end; then single item hits whose force row answers any of the item ids
// (150-171, the visuals' 33, 59, 60, 164, 165, others). The thrower's
// energy stays within its range, every row worn is a row of the sheet, no
// work is left alive. The item effects themselves are the force target's
// (fuzz_force.h holds the task system). Included by fuzz_btl_param.cpp
// after fuzz_force.h.
#pragma once
#include "battle/btl_bonbon_parts.h"
#include "game/item_param.h"

_TsGrp TsCtrlGrp2;
namespace fuzz_items {
_TsSys g_tasks[2];
s32 g_task_c;
FORCE_PARAM_SHEET_TAG* g_lucky;  // what item 75's draw answers

bool item_row(const ITEM_PARAM_SHEET_TAG* r) {
  if (!item_param_sheet) return false;
  const auto* rows = param_rows<ITEM_PARAM_SHEET_TAG>(item_param_sheet);
  return r >= rows && r < rows + item_param_sheet->tag_max;
}
}  // namespace fuzz_items

_TsSys* _TsCreate(_TsGrp*, TsFunc func, s32) {
  if (fuzz_items::g_task_c >= 2) return nullptr;  // a full group: the work is given up
  _TsSys* t = &fuzz_items::g_tasks[fuzz_items::g_task_c++];
  std::memset(t, 0, sizeof *t);
  t->exec_func = func;
  return t;
}
s32 battle_bonbon_parts_consumpt(_PC_PARAM_WORK*, ITEM_PARAM_SHEET_TAG* part, s32) {
  if (!fuzz_items::item_row(part)) std::abort();  // only a row of the sheet is worn
  return 0;
}
// The item effects: nothing to show here; the metered ones apply at once.
#define GH_FUZZ_ITEM_EFF(f) \
  void f(_BTL_CHARA_STATE*) {}
GH_FUZZ_ITEM_EFF(f150_func) GH_FUZZ_ITEM_EFF(f151_func) GH_FUZZ_ITEM_EFF(f152_func) GH_FUZZ_ITEM_EFF(f153_func)
GH_FUZZ_ITEM_EFF(f154_func) GH_FUZZ_ITEM_EFF(f155_func) GH_FUZZ_ITEM_EFF(f156_func) GH_FUZZ_ITEM_EFF(f158_func)
GH_FUZZ_ITEM_EFF(f160_func)
#undef GH_FUZZ_ITEM_EFF
#define GH_FUZZ_ITEM_VISUAL(f) \
  void f(_BTL_CHARA_STATE*, const f32*) {}
GH_FUZZ_ITEM_VISUAL(f900_func) GH_FUZZ_ITEM_VISUAL(f901_func) GH_FUZZ_ITEM_VISUAL(f902_func)
GH_FUZZ_ITEM_VISUAL(f164_func) GH_FUZZ_ITEM_VISUAL(f165_func)
#undef GH_FUZZ_ITEM_VISUAL
FORCE_PARAM_SHEET_TAG* f075_func(_BTL_CHARA_STATE*, const f32*) { return fuzz_items::g_lucky; }
void f155_func_qx(_BTL_TGT_WORK* t) { param_calc_set(t); }
void f171_func_qx(_BTL_TGT_WORK* t) { param_calc_set(t); }

namespace fuzz_items {
_PC_SAVE g_save;

bool energy_ok(const _BTL_CHARA_STATE* bw) { return bw->energy >= -ACTION_ENERGY_MAX && bw->energy <= ACTION_ENERGY_MAX; }

void run_tasks() {
  for (s32 k = 0; k < g_task_c; ++k) {
    fuzz_force::g_ended = false;
    if (g_tasks[k].exec_func) g_tasks[k].exec_func(&g_tasks[k]);
  }
  bon_item_eff_all_end();
  g_task_c = 0;
}

void hits(Bytes& b) {
  FORCE_PARAM_SHEET_TAG* rows = force_param_sheet ? param_rows<FORCE_PARAM_SHEET_TAG>(force_param_sheet) : nullptr;
  const s32 nrows = force_param_sheet ? force_param_sheet->tag_max : 0;
  if (!rows || nrows <= 0) return;
  bsys.init = 1;
  GameFlag = b.next() & 1 ? FORCE_GF_RUNNING : 0;
  _BTL_CHARA_STATE* thrower = &bsys.pc_stat[0];
  std::memset(&g_save, 0, sizeof g_save);
  g_pc[0].save = &g_save;
  thrower->param = &g_pc[0];
  thrower->stat = b.next() & 3 ? 0 : b.word() & ~s32(btl_stat::ENEMY);
  thrower->energy = b.val(-ACTION_ENERGY_MAX, ACTION_ENERGY_MAX);
  g_lucky = b.next() & 3 ? &rows[b.in(0, nrows - 1)] : nullptr;
  // The attachments: the item rows 1, 2 and 75, an id no row has, or none.
  static const u8 kIds[] = {0, 1, 2, 75, 200};
  for (auto& slot : g_save.equip.bonbon_parts) slot[0] = kIds[b.in(0, 4)], slot[1] = u8(b.next());
  for (auto& slot : g_save.equip.bonbon_coating) slot[0] = kIds[b.in(0, 4)], slot[1] = u8(b.next());
  static const f32 kPos[4] = {1.0f, -2.0f, 3.0f, 1.0f};
  _BTL_CHARA_STATE* struck = pick(b);
  if (!struck) struck = &g_obj[0]._bw;
  g_task_c = 0;
  fuzz_force::g_waits = 0;
  bonbon_parts_dmg(kPos, thrower, struck);
  if (!energy_ok(thrower)) std::abort();
  run_tasks();
  // Single hits, the row's force answering an item id of its own.
  static const u16 kForceIds[] = {150, 151, 152, 153, 154, 155, 156, 157, 158, 160, 164, 165, 170, 171, 33, 59, 60, 1};
  for (int k = b.in(1, 4); k > 0 && b.at < b.n; --k) {
    ITEM_PARAM_SHEET_TAG* item = find_ITEM_PARAM_SHEET(kIds[b.in(1, 3)]);
    if (!item) continue;
    FORCE_PARAM_SHEET_TAG* f = item->ftag.get();
    if (f && item_row(item) && f >= rows && f < rows + nrows) f->id = kForceIds[b.in(0, 17)];
    fuzz_force::g_waits = 0;
    _BTL_CHARA_STATE* t = pick(b);
    battle_bonbon_item_hit(thrower, t ? t : struck, item, 0, b.next() & 1 ? &g_num : nullptr, kPos);
  }
  bsys.init = 0;
}
}  // namespace fuzz_items
