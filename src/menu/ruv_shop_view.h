// The buying list's objects (page 28; the point exchange, page 42, shows the
// same list, details and quantity): 8 rows of icon, name and price, the bag
// and party counts, purse, bank, price, quantity and payment (on page 42 the
// points held, the points per item, the quantity and the total points), the
// item's description.
#pragma once
#include "base/types.h"
#include "menu/ruv_shop.h"

struct _RUV_WORK;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_LINE;

inline constexpr s32 RUV_BUY_ROWS = 8;
inline constexpr s32 RUV_BUY_SPR_CURSOR = 7;

struct RuvShopView {
  _RUV_WORK* w;
  bool points;  // page 42's texts and values
  _EASY_SPR* spr_ctrl[23];
  _EASY_FNT* fnt_ctrl[23];  // page 42 makes 20
  _EASY_FNT* fnt_list_ctrl[RUV_BUY_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_BUY_ROWS];
  _EASY_LINE* line_ctrl[30];
  // Bag count, carried, purse, bank, price, quantity, payment; on page 42
  // bag count, carried, points held, points per item, quantity, total.
  char fnt_data[7][32];
  char fnt_data2[RUV_BUY_ROWS][32];  // the rows' prices
  char names[RUV_BUY_ROWS][32];
  char text[6][33];
};

void ruv_buy_view_build(RuvShopView* v, f32* alpha_scale);
// What the buying and selling lists share: the highlight bar following the
// cursor sprite, every sprite taking its alpha at once, and the rows' name
// and price fonts (from the two row templates, 23 pixels apart) on the
// rows' texts.
struct _EASY_FNT_TBL;
void ruv_shop_list_objects(_EASY_SPR** spr, s32 n, s32 cursor, s32 bar, _EASY_FNT** names, _EASY_FNT** prices,
                           s32 rows, const _EASY_FNT_TBL& name_row, const _EASY_FNT_TBL& price_row,
                           char (*name_str)[32], char (*price_str)[32], f32* alpha_scale);
// The 8 rows from the list's scroll offset (icons, names, prices).
void ruv_buy_view_rows(RuvShopView* v, const RuvBuyList* l);
// The cursor, the selected entry's description and counts, the money texts.
void ruv_buy_view_details(RuvShopView* v, const RuvBuyList* l);
// The quantity cursor shown or hidden.
void ruv_buy_view_quantity(RuvShopView* v, bool on);
// One wipe-in step; true when done.
bool ruv_buy_view_slide(RuvShopView* v);
void ruv_buy_view_faded_in(RuvShopView* v, f32* alpha_scale);
void ruv_buy_view_free(RuvShopView* v);
