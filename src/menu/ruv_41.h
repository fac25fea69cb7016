// Menu page 41: the secret keys held, with their counts, and the items the
// key under the cursor can be exchanged for (menu/ruv_41.cpp, the builds in
// menu/ruv_41_list.cpp, the layout in menu/ruv_41_tbl.cpp). init_menu_41 is declared in menu/ruv_if.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_41_ROWS = 8;
inline constexpr s32 RUV_41_KEYS = 64;
inline constexpr s32 RUV_41_RAIL = 167;  // the knob's longest length

struct RUV_41_OFFER {
  s32 item;   // item id
  s32 price;  // keys, above 0
};

struct _KEY_EXCHANGE_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[16];
  _EASY_FNT* fnt_ctrl[9];
  _EASY_FNT* fnt_list_ctrl[RUV_41_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_41_ROWS];
  _EASY_LINE* line_ctrl[19];
  // The count texts of the rows and the three prices, full-width: each
  // sized for any value its field can hold (a save's count byte, a
  // sheet's 32-bit price).
  char fnt_data[RUV_41_ROWS][8];
  char fnt_price[3][24];
  s32 item_type[RUV_41_KEYS];  // key ids held, in id order
  s32 num;                     // entries of item_type
  char name[RUV_41_ROWS][33];  // the rows' key names
  char item_name[3][33];
  s32 row, offset;             // cursor row on screen, first entry shown
  s32 item, item_num;          // the chosen offer and the number offered
  RUV_41_OFFER offer[3];
  s32 proc, next_proc;
};

extern const _EASY_SPR_TBL spr_tbl_41[16];
extern const _EASY_FNT_TBL fnt_tbl_41[9];
extern const _EASY_FNT_TBL fnt_tbl_41_list;
extern const _EASY_FNT_TBL fnt_tbl_41_list2;
extern const _EASY_LINE_TBL line_tbl_41[19];
extern const s32 slide_part_no_41[8];

// The states of the page (proc).
enum : s32 {
  RUV_41_LIST_BUILD = 0,
  RUV_41_DETAIL_BUILD = 1,
  RUV_41_SLIDE_IN = 2,
  RUV_41_FADE_IN = 3,
  RUV_41_LIST = 4,
  RUV_41_ITEMS = 5,
  RUV_41_FADE_OUT = 6,
};

// The held keys into item_type, the view kept valid, the knob, the rows'
// texts and the stripes. Works without objects (null entries are skipped).
void ruv_41_list_build(_KEY_EXCHANGE_WORK* p);
// The offers of the key under the cursor: items found by name, a price
// above 0 (a negative one is not offered), an unknown name skipped.
void ruv_41_detail_build(_KEY_EXCHANGE_WORK* p);
// The key id under the cursor, -1 with an empty list.
s32 ruv_41_key(const _KEY_EXCHANGE_WORK* p);

struct CODE_PARAM_SHEET_TAG;
// The code row of key id (null for a negative id or without a row).
const CODE_PARAM_SHEET_TAG* ruv_41_key_row(s32 id);
// The y of list row `row` on screen.
f32 ruv_41_row_y(s32 row);
// The arrow's new destination (easy_cmn_pos_reset flags: 1 x, 2 y).
void ruv_41_arrow_to(_KEY_EXCHANGE_WORK* p, f32 x, f32 y, s32 flags);
// Row r's count text from the key it shows.
void ruv_41_count_text(_KEY_EXCHANGE_WORK* p, s32 r);
// The highlight bar follows the arrow's y, or stays on the cursor's row
// while the key's items are chosen.
void ruv_41_highlight(_KEY_EXCHANGE_WORK* p, bool follow);

_TsSys* init_menu_41(_RUV_WORK* w);
void ctrl_menu_41(_TsSys* tp);
void dest_menu_41(_TsSys* tp);
