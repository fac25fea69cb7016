// STAND-IN for the party-parameter rules until they are built: the records
// are never built from the sheet here, so in a run every character answers
// "no record". Tests fill records by hand; the level-up and equipment steps
// only leave a trace line (and call a test's hook, when one is set).
#include "game/pc_param.h"
#include "game/p_param_rows.h"
#include "host/trace.h"

_PC_PARAM_WORK pc_param_work[PC_PARAM_NUM];

PC_PARAM_SHEET_LV_TAG* find_PC_PARAM_SHEET_LV(s32 n, s32 lv) {
  if (n < 0 || n >= PC_PARAM_NUM || !pc_param_work[n].lv_tag_root) return nullptr;
  PC_PARAM_SHEET_LV_TAG* row = pc_param_work[n].lv_tag_root;
  for (s32 k = 0; k < pc_param_work[n].lv_num; ++k)
    if (row[k].lv == lv) return &row[k];
  return nullptr;
}

s32 pc_lvup_calc(s32, s32 n, s32 lv) {
  gh_trace("pc_lvup_calc %d %d", n, lv);
  return 1;
}

void (*pc_equip_update_test_hook)(s32 n);

void pc_equip_update(s32 n) {
  gh_trace("pc_equip_update %d", n);
  if (pc_equip_update_test_hook) pc_equip_update_test_hook(n);
}

_PC_PARAM_WORK* pc_param_find(s32 n) {
  if (n < 0 || n >= PC_PARAM_NUM) return nullptr;
  _PC_PARAM_WORK* w = &pc_param_work[n];
  return w->chara_tag && w->lv_tag ? w : nullptr;
}
