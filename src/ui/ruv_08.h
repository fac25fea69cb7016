// Menu page 08: the move-pack destinations, twenty to a page in two
// columns; a learned one is chosen and the move pack warps the party there.
// Started by the bag page into the menu work's sub_ctrl_ts2 when the move
// pack is used. init_menu_08 is declared in ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_08_ROWS = 20;

struct RUV_08_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[8];
  _EASY_SPR* spr_list_ctrl[RUV_08_ROWS];
  _EASY_FNT* fnt_ctrl[6];
  _EASY_FNT* fnt_list_ctrl[RUV_08_ROWS];
  _EASY_LINE* line_ctrl[16];
  char fnt_data[3][7];  // page number, page count, move packs in the bag
  s32 page, col, row;
  s32 proc;
  char names[RUV_08_ROWS][65];
  char item_name[33];
};

extern const _EASY_SPR_TBL spr_tbl_08[8];
extern const _EASY_SPR_TBL spr_tbl_08_list;
extern const _EASY_FNT_TBL fnt_tbl_08[6];
extern const _EASY_FNT_TBL fnt_tbl_08_list;
extern const _EASY_LINE_TBL line_tbl_08[16];
extern const s32 slide_part_no_08[6];

void ctrl_menu_08(_TsSys* tp);
void dest_menu_08(_TsSys* tp);

// The page's rules without objects (ui/ruv_08_list.cpp):
// the sheet's rows (0 for none or a damaged negative count);
s32 ruv_08_count();
// its pages: at least one;
s32 ruv_08_pages();
// a destination id is learned: 1..31 with its bit set in movepack_flag;
bool ruv_08_learned(s32 id);
// the destinations on page `page`;
s32 ruv_08_on_page(s32 page);
// the 20 rows' texts of a page: its row's name when learned, "？？？" when
// not, nothing past the rows.
void update_movepack_page(RUV_08_WORK* p, s32 page);
// Up (d < 0) or down over the page's entries (k = 10 x column + row):
// only a new press wraps.
void ruv_08_step(RUV_08_WORK* p, s32 d, bool press);
// The destination id under the cursor.
s32 ruv_08_current(const RUV_08_WORK* p);
// What a decide on it does: the id to warp to; 0 nothing (past the rows,
// not learned, no row); -1 refused, the destination being the current map.
s32 ruv_08_choice(const RUV_08_WORK* p);
