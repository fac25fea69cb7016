// The editors of the developer parameter menu: recovery, money, bag
// items, party slots, party levels and the encounter browser.
#include <algorithm>
#include <cstdio>
#include "battle/btl_if.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "sdk/pad.h"

namespace {
// Edits the party, money and bag held in GameEnv, and browses encounter rows. The money, item,
// party and level pages build their lines from the current values on both passes, let
// debug_edit_lines draw them or move the cursor, and in the control pass apply debug_edit_dir to
// the chosen line before debug_edit_keys runs. Changes to members or levels are followed by
// party_change_end and then party_full_hpfp. The encounter browser reads its keys and draws its
// table by itself.
enum : s32 { kEditX = 8 + 12 * 36, kY = 20 };
constexpr s32 kItemLines = 10, kItemIds = 256, kBagMax = 99;
constexpr s32 kPartyLines = 4, kLevelLines = 3, kCharaFirst = 1, kCharaLast = 19;

DebugMenuList money_list, item_list, party_list, level_list;
s32 item_top;     // the item window's first id
s32 encount_row;  // the encounter browser's row

using Line = char[kMenuLabelBytes];

// Null stands for no such character: an id out of range, no record or no tag. Callers use it as an
// existence test as well as for the text.
const char* chara_name(s32 id) {
  const _PC_PARAM_WORK* rec = id >= 0 && id < PC_PARAM_NUM ? pc_param_rec(id) : nullptr;
  return rec && rec->tag ? rec->tag->name : nullptr;
}

// Moves filled slots forward in order: 5, 0, 7 becomes 5, 7, 0. The write index never passes the
// read index, so no unread id is lost. The fourth slot is left alone.
void party_close_up() {
  s32 to = 0;
  for (s32 i = 0; i < 3; ++i)
    if (GameEnv.party_id[i]) GameEnv.party_id[to++] = GameEnv.party_id[i];
  while (to < 3) GameEnv.party_id[to++] = 0;
}

// The next character id after `id` in direction d that has a record, or
// `id` itself when none has.
s32 next_chara(s32 id, s32 d) {
  s32 n = id;
  // With d at 1 or -1, nineteen steps try each id from 1 to 19. An empty slot works too: from 0,
  // stepping up tries 1 first and stepping down wraps to 19.
  for (s32 step = 0; step < kCharaLast - kCharaFirst + 1; ++step) {
    n += d;
    if (n > kCharaLast) n = kCharaFirst;
    if (n < kCharaFirst) n = kCharaLast;
    if (chara_name(n)) return n;
  }
  return id;
}
}  // namespace

// While debug_editing is set the cursor is frozen, so UP and DOWN cannot move to another line in
// mid-edit. The drawing pass leaves the stored cursor as it is.
s32 debug_edit_lines(Line* text, s32 n, DebugMenuList& list, s32 mode) {
  char* labels[kEditLinesMax];
  n = std::clamp(n, 0, kEditLinesMax);
  for (s32 i = 0; i < n; ++i) labels[i] = text[i];
  const s32 cur = menu_list_step(labels, list.cursor, n, kEditX, kY, 0, debug_editing, mode);
  if (mode == 0 && !debug_editing) list.cursor = cur;
  return list.cursor;
}

void debug_edit_pages_reset() {
  money_list = item_list = party_list = level_list = DebugMenuList{};
  item_top = encount_row = 0;
}

bool debug_edit_recover(s32 mode) {
  Line text[1] = {" 実行"};
  DebugMenuList one{};
  debug_edit_lines(text, 1, one, mode);
  if (mode == 0 && debug_editing) {
    party_change_end();
    party_full_hpfp();
  }
  return debug_edit_keys(mode);
}

bool debug_edit_money(s32 mode) {
  // Steps, limits, values and text lines share one index: on the bank line, a d of 1 asks for
  // 10000 more, with 999999999 as the limit.
  static constexpr s32 kStep[3] = {1000, 10000, 100};
  static constexpr s32 kMax[3] = {999999999, 999999999, 99999};
  s32* value[3] = {&GameEnv.money, &GameEnv.bank, &GameEnv.coupon};
  Line text[3];
  std::snprintf(text[0], sizeof text[0], " 　　　　所持金[%06d]", GameEnv.money);
  std::snprintf(text[1], sizeof text[1], " 　　　　　預金[%07d]", GameEnv.bank);
  std::snprintf(text[2], sizeof text[2], " 買い物ポイント[%04d]", GameEnv.coupon);
  const s32 i = debug_edit_lines(text, 3, money_list, mode);
  if (mode == 0)
    if (const s32 d = debug_edit_dir()) *value[i] = debug_wrap_step(*value[i], d * kStep[i], kMax[i]);
  return debug_edit_keys(mode);
}

bool debug_edit_items(s32 mode) {
  if (mode == 0 && !debug_editing) {
    // Past the last or first line the window scrolls by one; L and R by ten.
    if ((pad_rpt & PAD_BUTTON_DOWN) && item_list.cursor == kItemLines - 1) item_top = (item_top + 1) % kItemIds;
    else if ((pad_rpt & PAD_BUTTON_UP) && item_list.cursor == 0) item_top = (item_top + kItemIds - 1) % kItemIds;
    if (pad_trg & PAD_TRIGGER_R) item_top = (item_top + 10) % kItemIds;
    // Adding 256 before subtracting keeps the remainder from going negative: from 3, L gives 249.
    if (pad_trg & PAD_TRIGGER_L) item_top = (item_top + kItemIds - 10) % kItemIds;
  }
  Line text[kItemLines];
  for (s32 k = 0; k < kItemLines; ++k) {
    // The window runs over the end of the ids: a top of 250 lists 250 to 255, then 0 to 3.
    const s32 id = (item_top + k) % kItemIds;
    const ITEM_PARAM_SHEET_TAG* row = find_ITEM_PARAM_SHEET(id);
    if (row) std::snprintf(text[k], sizeof text[k], " %03d:%02d %.31s", id, GameEnv.item[id], row->name);
    else std::snprintf(text[k], sizeof text[k], " %03d:%02d データ不明？", id, GameEnv.item[id]);
  }
  const s32 before = item_list.cursor;
  const s32 k = debug_edit_lines(text, kItemLines, item_list, mode);
  // The cursor does not wrap inside the window: the window moved instead.
  if (mode == 0 && !debug_editing && ((before == kItemLines - 1 && k == 0) || (before == 0 && k == kItemLines - 1)))
    item_list.cursor = before;
  if (mode == 0)
    if (const s32 d = debug_edit_dir()) {
      // Indexed by the stored cursor, since k can still hold the wrapped line that the test above
      // has just undone.
      s8& bag = GameEnv.item[(item_top + item_list.cursor) % kItemIds];
      // The sum is an int, so the limits apply before it is narrowed to s8: 99 plus 1 stays 99.
      bag = s8(bag + d < 0 ? 0 : bag + d > kBagMax ? kBagMax : bag + d);
    }
  return debug_edit_keys(mode);
}

bool debug_edit_party(s32 mode) {
  Line text[kPartyLines];
  for (s32 i = 0; i < kPartyLines; ++i) {
    const char* name = chara_name(GameEnv.party_id[i]);
    if (GameEnv.party_id[i] && name) std::snprintf(text[i], sizeof text[i], " %03d: %.31s", GameEnv.party_id[i], name);
    else std::snprintf(text[i], sizeof text[i], " %03d: none", GameEnv.party_id[i]);
  }
  const s32 i = debug_edit_lines(text, kPartyLines, party_list, mode);
  if (mode != 0) return true;
  const s32 d = debug_edit_dir();
  const bool emptied = debug_editing && (pad_trg & PAD_BUTTON_X);
  if (d || emptied) {
    GameEnv.party_id[i] = emptied ? 0 : next_chara(GameEnv.party_id[i], d);
    party_change_end();
    party_full_hpfp();
  }
  // Gaps stay while a slot is being edited, so the lines do not shift under the cursor.
  // debug_editing is tested after this call, so if the keys end the edit, the gaps close in the
  // same pass.
  const bool stay = debug_edit_keys(mode);
  if (!debug_editing) party_close_up();
  return stay;
}

bool debug_edit_level(s32 mode) {
  Line text[kLevelLines];
  for (s32 i = 0; i < kLevelLines; ++i) {
    const s32 id = GameEnv.party_id[i];
    // An id out of range gets no name, which also keeps it from indexing pc_param_work.
    const char* name = chara_name(id);
    if (id && name) std::snprintf(text[i], sizeof text[i], " %.31s:%03d", name, GameEnv.pc_param_work[id].save.lv);
    else std::snprintf(text[i], sizeof text[i], " none");
  }
  const s32 i = debug_edit_lines(text, kLevelLines, level_list, mode);
  if (mode != 0) return true;
  const s32 id = GameEnv.party_id[i];
  if (const s32 d = debug_edit_dir(); d && id > 0 && id < PC_PARAM_NUM) {
    const s32 lv = GameEnv.pc_param_work[id].save.lv + d;
    // Only to a level whose row exists.
    if (lv >= 0 && lv <= PC_LV_MAX && find_PC_PARAM_SHEET_LV(id, lv)) {
      GameEnv.pc_param_work[id].save.exp = 0;
      pc_lvup_calc(0, id, lv);
      party_change_end();
      party_full_hpfp();
    }
  }
  return debug_edit_keys(mode);
}

bool debug_edit_encounter(s32 mode) {
  // With no rows the browser shows nothing and takes no key but B.
  const s32 rows = enemy_encounter_sheet ? enemy_encounter_sheet->tag_max : 0;
  // Returning here also keeps the remainders below from dividing by zero.
  if (rows <= 0) return !(mode == 0 && (pad_trg & PAD_BUTTON_B));
  encount_row = ((encount_row % rows) + rows) % rows;
  // Bound before the keys move the row, so A takes the row that was on show even with a direction
  // pressed in the same pass.
  const ENEMY_ENCOUNTER_SHEET_TAG& r = param_rows<ENEMY_ENCOUNTER_SHEET_TAG>(enemy_encounter_sheet)[encount_row];
  if (mode == 0) {
    s32 step = 0;
    if (pad_rpt & PAD_BUTTON_RIGHT) step += 1;
    if (pad_rpt & PAD_BUTTON_LEFT) step -= 1;
    if (pad_rpt & PAD_BUTTON_DOWN) step += 10;
    if (pad_rpt & PAD_BUTTON_UP) step -= 10;
    // The remainder of a negative number is negative, hence the second one: with 25 rows, UP from
    // row 3 gives -7, then 18.
    encount_row = (((encount_row + step) % rows) + rows) % rows;
    if (pad_trg & PAD_BUTTON_A) {
      encount_tile_set(r.id);
      GameDebugMenu = 0;
    }
    return !(pad_trg & PAD_BUTTON_B);
  }
  // Eighteen of the twenty lines are used: seven above the slots, one for each of the ten slots,
  // filled or not, and the closing note.
  Line text[20];
  s32 n = 0;
  std::snprintf(text[n++], sizeof(Line), " [%03d/%03d] (%d) %.16s", encount_row + 1, rows, r.id, r.floor_name);
  std::snprintf(text[n++], sizeof(Line), " -id---lv---init--aura--map------------");
  std::snprintf(text[n++], sizeof(Line), "  %03d %03d   %d     %d     %.14s", r.tile_id, r.lv, r.init_per, r.aura,
                r.map_name);
  std::snprintf(text[n++], sizeof(Line), " --------------------------------------");
  std::snprintf(text[n++], sizeof(Line), "   area:%02d %02d %02d %02d %02d %02d %02d %02d %02d %02d", r.area[0], r.area[1],
                r.area[2], r.area[3], r.area[4], r.area[5], r.area[6], r.area[7], r.area[8], r.area[9]);
  std::snprintf(text[n++], sizeof(Line), "  group:%03d", r.group_per);
  std::snprintf(text[n++], sizeof(Line), " -no---id--per-max--name---------------");
  for (s32 k = 0; k < 10; ++k) {
    const ENCOUNTER_PER& p = r.per[k];
    const ENEMY_PARAM_SHEET_TAG* e = p.ene ? find_ENEMY_PARAM_SHEET(p.ene) : nullptr;
    if (e) std::snprintf(text[n++], sizeof(Line), "  %02d:[%03d   %02d  %02d](%.31s)", k, p.ene, p.per, p.c, e->name);
    else std::snprintf(text[n++], sizeof(Line), "  %02d:enemy none", k);
  }
  std::snprintf(text[n++], sizeof(Line), "  10:特殊配置には未対応...");
  for (s32 k = 0; k < n; ++k) debug_puts(text[k], 8, 20 + 22 * k, 12, 20, 0xFFFFFFFF);
  debug_box(3, 12, 8 + 12 * 44, 20 + 22 * n + 4);
  return true;
}
