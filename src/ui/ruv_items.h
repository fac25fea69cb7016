// What the item pages (04 the bag, 05 and 05B a member's personal items,
// 07 the target) share: the item icons, the description lines of an item
// row, the name order of the bag, and the menu's two pop-up windows (the
// three-entry action window and the member window) with their texts
// (ui/ruv_popup.cpp; the rest in ui/ruv_items.cpp needs no objects).
#pragma once
#include <cstddef>
#include "base/types.h"

struct _RUV_WORK;
struct _EASY_SPR;
struct ITEM_PARAM_SHEET_TAG;

inline constexpr s32 RUV_ITEM_IDS = 256;  // item ids, and the bag's counts
// Items used on the map by the item pages themselves.
inline constexpr s32 RUV_ITEM_TENT = 36, RUV_ITEM_MOVEPACK = 37, RUV_ITEM_RADAR = 38, RUV_ITEM_51 = 51;

// "ruv_item01.tpl" .. "ruv_item07.tpl" by icon_no 1..7 (entry 0 unused).
extern const char* const item_icon_no_table[8];
// The icon of an item row's icon_no: 1..7 their own, any other "ruv_item03.tpl".
const char* ruv_item_icon(s32 icon_no);
// The row of item id 0..255 (null outside, or without a row).
const ITEM_PARAM_SHEET_TAG* ruv_item_row(s32 id);
// 1 for ids handled on the map by the item pages (36..40, 46, 120, 121).
bool ruv_item_map_use(s32 id);
// The bag count of id as the pages read it: 0 outside 0..255 and for a
// damaged negative count.
s32 ruv_bag_count(s32 id);

// Names compared code by code, each within its field (terminated or
// not): a Shift-JIS lead byte (0x81..0x9f, 0xe0..0xfc) with its trail is
// one 16-bit code, any other byte one code; a prefix comes first. <0, 0, >0.
s32 ruv_sjis_cmp(const char* a, size_t na, const char* b, size_t nb);

// The item ids of the bag's sort order `sort` (GameEnv.opt_item_sort) that
// keep(id) accepts, into out; their number. 0 by name (ruv_sjis_cmp, the
// lower id first on equal names), 1 by type in sort_tbl's order and then
// id, 2 by id from 0; any other order lists nothing. Ids 1 .. the sheet's
// rows - 1 (0 too by id), never past the bag (ui/ruv_04_list.cpp).
extern const s32 sort_tbl[8];
s32 ruv_item_order(s32 sort, bool (*keep)(s32 id), s32 out[RUV_ITEM_IDS]);
// A list window kept full after it shrank to num entries: the scroll steps
// back by one, or, at the top, the cursor when it stands past the last.
void ruv_list_fit(s32* row, s32* scroll, s32 num, s32 rows);

// The six description lines of an item row into lines (empty for "0" and
// without a row).
void ruv_item_text(char (*lines)[33], const ITEM_PARAM_SHEET_TAG* row);

// The pop-up windows of the menu work. Window 0 is the action window
// (spr_ctrl3, fnt_ctrl3, alpha_scale3), window 1 the member window
// (spr_ctrl4, fnt_ctrl4, alpha_scale4), window 2 the two-choice window
// (spr_ctrl5, fnt_ctrl5, alpha_scale5: two entries, its cursor on the
// rows of kWindowFnt5); all stand at sub_win_pos. The texts of windows 0
// and 1 are made on first use and freed with the menu.
void ruv_popup_fonts(_RUV_WORK* w);
// Entry k of window `win` shown bright (255) or dimmed (128).
void ruv_popup_entry(_RUV_WORK* w, s32 win, s32 k, bool on);
// Window `win`'s cursor on entry k.
void ruv_popup_cursor(_RUV_WORK* w, s32 win, s32 k);
// The action window at x 316 and the list row's y, its cursor on entry 0.
void ruv_popup_at_row(_RUV_WORK* w, s32 row);
// Up/down (repeat bits) over n entries with wrap-around: the new entry
// (sound 80 on a change), or cur.
s32 ruv_popup_move(s32 cur, s32 n);
// Entry k's text of window `win` (null: none).
void ruv_popup_str(_RUV_WORK* w, s32 win, s32 k, const char* s);
