// Menu pages 02 (the field menu's forces) and 02B (the battle forces page):
// the viewed member's known forces by category with their target, FP cost
// and description. 02 scrolls one list of every category and opens the
// character select page for a force on allies; 02B shows one category a
// page and opens the target select page. init_menu_02 and init_menu_02b
// are declared in ui/ruv_pages.h. One work serves both forms (02B uses the
// first 22 sprites, 15 fonts, 9 rows and 24 lines).
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;
struct FORCE_PARAM_SHEET_TAG;

inline constexpr s32 RUV_02_ROWS = 12, RUV_02B_ROWS = 9;
inline constexpr s32 RUV_02_RAIL = 259, RUV_02_SPAN = 258;
inline constexpr s32 RUV_FORCE_IDS = 64;  // ids 1..63 are considered
inline constexpr s32 RUV_FORCE_CATS = 4;
// A force is listed once for each category word it holds.
inline constexpr s32 RUV_02_LIST = RUV_FORCE_CATS * (RUV_FORCE_IDS - 1) + 1;
inline constexpr s32 RUV_02_RESULT_USE = 1000;  // leave for page 07

struct RUV_02_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[28];
  _EASY_FNT* fnt_ctrl[16];
  _EASY_FNT* fnt_list_ctrl[RUV_02_ROWS];
  _EASY_LINE* line_ctrl[26];
  char fnt_data[3][7];
  s32* force_type;  // RUV_02_LIST ids, 0 ends the list
  // The page's own bookkeeping.
  s32 battle;       // 1 for 02B
  s32 member;       // party index viewed
  s32 id;           // its character id
  s32 count;        // entries listed
  s32 row, scroll;
  s32 proc, next;
  s32 result;
  s32 start_force;  // the last force used, until the list has placed it
  s32 page, page_num, page_tbl[RUV_FORCE_CATS];
  s32 turned;       // 02B: the page was turned, the cursor re-seated
  char name[RUV_02_ROWS][33];
  char member_name[33];
  char detail[7][33];  // supple, text .. text6
};

extern const char* const force_supple_tbl[RUV_FORCE_CATS];
extern const s32 force_icon_no_table[RUV_FORCE_CATS];
extern const char* const select_type_chara[19];
extern const _EASY_SPR_TBL spr_tbl_02[28], spr_tbl_02B[22];
extern const _EASY_FNT_TBL fnt_tbl_02[16], fnt_tbl_02B[15];
extern const _EASY_FNT_TBL fnt_tbl_02_list, fnt_tbl_02B_list;
extern const _EASY_LINE_TBL line_tbl_02[26], line_tbl_02B[24];
extern const s32 slide_part_no_02[10], slide_part_no_02B[8];

void ctrl_menu_02(_TsSys* tp);
void ctrl_menu_02B(_TsSys* tp);
void dest_menu_02(_TsSys* tp);
void dest_menu_02B(_TsSys* tp);

// The lists (ui/ruv_02_list.cpp; no objects, for the fuzz target).
// Known: bit (id & 7) of force[id >> 3], ids 1..63.
bool ruv_force_known(const u8 force[32], s32 id);
// The first category whose word the force's text holds, -1 for none.
s32 ruv_force_category(const FORCE_PARAM_SHEET_TAG* f);
bool ruv_force_in(const FORCE_PARAM_SHEET_TAG* f, s32 cat);
// Page 02's list: every category in turn, its known forces ascending;
// *start_idx the first index of `start` (-1). The count.
s32 ruv_02_collect(const u8 force[32], s32* list, s32 start, s32* start_idx);
// Page 02B's list of category cat (at most RUV_FORCE_IDS - 1 entries).
s32 ruv_02b_collect(const u8 force[32], s32* list, s32 cat);
// The categories present, in order, into tbl; their number.
s32 ruv_02b_pages(const u8 force[32], s32 tbl[RUV_FORCE_CATS]);
// Page 02's window for the start force at index k of count entries.
void ruv_02_place(s32 k, s32 count, s32* row, s32* scroll);
// The detail texts of force id (the supple text and six lines; empty
// without a row) and, with a row, the target text and cost.
void ruv_02_detail(RUV_02_WORK* p, s32 id);
