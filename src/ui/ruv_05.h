// Menu pages 05 and 05B: one member's personal items (the 18 battle-item
// slots of its equipment record). Page 05, in the field menu, lists all 18
// slots and uses, returns or throws away an item; left and right step
// through the members and on to the bag (page 04). Page 05B, the battle
// form, lists the occupied slots nine to a page and picks an item and its
// target. init_menu_05 and init_menu_05b are declared in ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"
#include "ui/ruv_items.h"

struct _TsSys;
struct _RUV_WORK;
struct _PC_SAVE;

inline constexpr s32 RUV_05_SLOTS = 18;
inline constexpr s32 RUV_05_ROWS = 12, RUV_05B_ROWS = 9;
inline constexpr s32 RUV_05_RAIL = 259, RUV_05_SPAN = 258;

struct RUV_05_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];  // party index of left / right, -1 the bag
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[30];
  _EASY_FNT* fnt_ctrl[16];
  _EASY_FNT* fnt_list_ctrl[RUV_05_ROWS];
  _EASY_LINE* line_ctrl[26];
  char fnt_data[4][7];  // position, total, the two other members' counts
  char name_data[2][32];
  s32 item_slot[RUV_05_SLOTS];
  s32 n;       // occupied slots collected
  s32 member;  // party index shown
  s32 row, scroll;
  s32 proc, next, result, act_cur;
  char names[RUV_05_ROWS][32];
  char title[32];
  char text[6][33];
};

struct RUV_05B_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[24];
  _EASY_FNT* fnt_ctrl[16];
  _EASY_FNT* fnt_list_ctrl[RUV_05B_ROWS];
  _EASY_LINE* line_ctrl[24];
  char fnt_data[4][7];  // page, pages, the two other members' counts
  s32 item_slot[RUV_05_SLOTS];  // -1 no entry
  s32 n, member, row, page, proc;
  char names[RUV_05B_ROWS][32];
  char title[32];
  char text[6][33];
};

extern const _EASY_SPR_TBL spr_tbl_05[30];
extern const _EASY_SPR_TBL spr_tbl_05B[24];
extern const _EASY_FNT_TBL fnt_tbl_05[16], fnt_tbl_05B[16];
extern const _EASY_FNT_TBL fnt_tbl_05_list, fnt_tbl_05B_list;
extern const _EASY_LINE_TBL line_tbl_05[26];
extern const _EASY_LINE_TBL line_tbl_05B[24];
extern const s32 slide_part_no_05[10];
extern const char* const use_type_name[4];
extern const char* const equip_icon_no_table[4];
extern const char* const chara_icon_no_table[4];

void ctrl_menu_05(_TsSys* tp);
void dest_menu_05(_TsSys* tp);
void ctrl_menu_05B(_TsSys* tp);
void dest_menu_05B(_TsSys* tp);

// The list and texts of both forms, from the records and the item sheet
// alone (ui/ruv_05_list.cpp):
// the occupied slots of `save`, unattached first, then attached, into
// item_slot; the rest `fill`. The number collected.
s32 ruv_05_collect(const _PC_SAVE* save, s32 item_slot[RUV_05_SLOTS], s32 fill);
// The save record of party index k of the menu, or null.
_PC_SAVE* ruv_05_save(const _RUV_WORK* w, s32 k);
// The item id in slot `slot` of `save` (0 for an empty slot or a slot
// outside 0..17).
s32 ruv_05_slot_item(const _PC_SAVE* save, s32 slot);
// The title icon of a character id: ids 1..3 their own, others entry 4.
const char* ruv_05_equip_icon(s32 id);
const char* ruv_05_chara_icon(s32 id);
// The details of slot `slot` of the shown member: use words, the other
// members' counts (into counts[2]), the six lines.
void ruv_05_details(const _RUV_WORK* w, s32 member, s32 slot, const char** use_word, char (*counts)[7],
                    char (*text)[33]);
// Which of the three choices a slot allows (use, return, throw away).
void ruv_05_actions(const _RUV_WORK* w, s32 item, bool out[3]);
// The battle use of slot `slot` (both forms): item 51's day, the use check,
// the target select page started: 1 when it started (sound 78), 0 when
// refused (sound 84), -1 for an item not usable in battle (no sound).
s32 ruv_05_battle_use(_RUV_WORK* w, s32 member, s32 slot);
// Page 05B's page count: max(1, ceil(n / 9)).
s32 ruv_05b_pages(s32 n);
// Pages 05 and 05B back from a sub-page: the bottom bar's centre label
// again ("ＲＵＶメニュー" on the page's alpha in the field menu, none
// otherwise) and its button icons shown when the party has more than one.
void ruv_05_bar_back(_RUV_WORK* w, f32* alpha_scale);
