// Pages 05 and 05B's lists and texts: from the member's record and the item
// sheet alone (no objects), every slot index checked.
#include <initializer_list>
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/pc_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "ui/ruv_05.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

// Indexed by the sheet's use_type; ruv_05_details tests for a value below 4 before it reads the
// table.
const char* const use_type_name[4] = {"使えない", "マップ", "戦闘", "マップ＆戦闘"};
const char* const equip_icon_no_table[4] = {"bon_qx_e.tpl", "bon_zk_e.tpl", "bon_po_e.tpl", "bon_blue.tpl"};
const char* const chara_icon_no_table[4] = {"bon_qx.tpl", "bon_zk.tpl", "bon_po.tpl", "bon_blue.tpl"};

const char* ruv_05_equip_icon(s32 id) { return equip_icon_no_table[id >= 1 && id <= 3 ? id - 1 : 3]; }
const char* ruv_05_chara_icon(s32 id) { return chara_icon_no_table[id >= 1 && id <= 3 ? id - 1 : 3]; }

// Pass 0 takes the unattached entries and pass 1 the attached ones, each in slot order: with 2
// attached and 5 and 7 unattached, the list is 5, 7, 2. A null save skips both passes, so the
// result is 0 and the whole array is fill.
s32 ruv_05_collect(const _PC_SAVE* save, s32 item_slot[RUV_05_SLOTS], s32 fill) {
  s32 n = 0;
  for (s32 pass = 0; save && pass < 2; ++pass)
    for (s32 k = 0; k < RUV_05_SLOTS; ++k) {
      const auto& e = save->equip.btl_item[k];
      if (item_entry_id(e) != 0 && item_entry_attached(e) == (pass == 1)) item_slot[n++] = k;
    }
  for (s32 k = n; k < RUV_05_SLOTS; ++k) item_slot[k] = fill;
  return n;
}

_PC_SAVE* ruv_05_save(const _RUV_WORK* w, s32 k) {
  // The bounds come before the read of party_id, so an index of -1 or one past the party gives
  // null.
  if (k < 0 || k >= w->party_num || k >= 3) return nullptr;
  _PC_PARAM_WORK* pc = pc_param_rec(w->party_id[k]);
  return pc ? pc->save : nullptr;
}

s32 ruv_05_slot_item(const _PC_SAVE* save, s32 slot) {
  return save && slot >= 0 && slot < RUV_05_SLOTS ? item_entry_id(save->equip.btl_item[slot]) : 0;
}

void ruv_05_details(const _RUV_WORK* w, s32 member, s32 slot, const char** use_word, char (*counts)[7],
                    char (*text)[33]) {
  const s32 id = ruv_05_slot_item(ruv_05_save(w, member), slot);
  const ITEM_PARAM_SHEET_TAG* row = id ? ruv_item_row(id) : nullptr;
  *use_word = row && row->use_type < 4 ? use_type_name[row->use_type] : "";
  // Both counts are blanked first, so an empty slot or an absent member shows no number.
  counts[0][0] = counts[1][0] = 0;
  ruv_item_text(text, row);
  if (!row) return;
  s32 c = 0;
  // c advances for an absent member too, which keeps counts in step with the icons and names that
  // page 05B's build() places. With member 1 shown, member 0 goes to counts[0] and member 2 to
  // counts[1].
  for (s32 k = 0; k < 3 && c < 2; ++k) {
    if (k == member) continue;
    if (k < w->party_num) ruv_fmt_zen(counts[c], 7, "%d", check_btl_item_num(w->party_id[k], id));
    ++c;
  }
}

void ruv_05_actions(const _RUV_WORK* w, s32 item, bool out[3]) {
  out[0] = out[1] = out[2] = false;
  const ITEM_PARAM_SHEET_TAG* row = ruv_item_row(item);
  if (!row || item == 0) return;
  const s32 use = row->use_type;
  // Use types 1 and 3 are the ones that include the map; a target type of 0 needs no further
  // check.
  out[0] = (use == 1 || use == 3) &&
           (row->target_type == 0 || ruv_item_force_use_check(const_cast<_RUV_WORK*>(w), row->target_type));
  out[1] = GameEnv.item[item] < ITEM_BAG_MAX;
  out[2] = row->sell != 0;
}

// The minimum of 1 also keeps the page arithmetic in 05B's input() from dividing by zero. Ten
// items give 18 / 9 = 2 pages.
s32 ruv_05b_pages(s32 n) { return n <= 0 ? 1 : (n + RUV_05B_ROWS - 1) / RUV_05B_ROWS; }

s32 ruv_05_battle_use(_RUV_WORK* w, s32 member, s32 slot) {
  const s32 id = ruv_05_slot_item(ruv_05_save(w, member), slot);
  const ITEM_PARAM_SHEET_TAG* row = id ? ruv_item_row(id) : nullptr;
  if (!row || row->use_type == 0 || row->use_type == 1) return -1;
  bool ok = true;
  if (id == RUV_ITEM_51) {
    const s32 today = s32(game_day(GameEnv.headline));
    // With day 12 stored, day 12 is refused and day 13 goes on.
    if (GameEnv.use_item_no51_day >= today) ok = false;
    else GameEnv.use_item_no51_day = s16(today);
  }
  if (ok && !ruv_item_force_use_check(w, row->target_type)) ok = false;
  if (ok) {
    // The request is written before init_menu_tgt, which is handed only w.
    w->use_act_type = 2;
    w->use_act_no = id;
    w->use_act_mode = row->target_type;
    w->sub_ctrl_ts2 = init_menu_tgt(w);
    ok = w->sub_ctrl_ts2 != nullptr;
  }
  if (!ok) {
    // A refusal must leave use_act_no at 0, because 05B's back_from_sub takes any other value as a
    // completed choice.
    w->use_act_type = w->use_act_no = w->use_act_mode = 0;
    PlaySe(0, RUV_SE_REFUSED);
    return 0;
  }
  PlaySe(0, RUV_SE_DECIDE);
  return 1;
}
