// The buying list's objects and texts.
#include "menu/ruv_shop_view.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "ui/ruv_common.h"
#include "ui/ruv_item_layout.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using namespace ruv_item_layout;

namespace {
// With a pitch of 23 the 8 rows take 184 pixels, which puts kTop at 106.
constexpr s32 kBottom = kTop + RUV_LIST_PITCH * RUV_BUY_ROWS;  // 290
constexpr s32 kCountTop = 300, kCountBottom = 393;
// Indices into spr_tbl_28: the bar, the first of eight icons (9 to 16) and the quantity cursor.
// They must move with the table's order.
constexpr s32 kSprBar = 8, kSprIcon = 9, kSprQuantity = 17;
// Where each page's value fonts start: the two counts, the money (or
// points) values, the description lines.
struct Fonts {
  const _EASY_FNT_TBL* tbl;
  // n is the table's length; counts, values and text are indices of the first font of each group,
  // and nvalues is how many value fonts follow.
  s32 n, counts, values, nvalues, text;
};
constexpr s32 kValX = 576, kTitleX = 480, kQuantityX = 480;
constexpr s32 kCountW = 280;  // the counts end at x 328
}  // namespace

// The order is fixed by the index constants and slide_part_no_28: three backs, stripes at 3 to 6,
// cursor 7, bar 8, icons 9 to 16, quantity cursor 17, the description's back 18, frames 19 to 22.
// The quantity cursor starts with alpha 0 and stays unseen until ruv_buy_view_quantity turns it
// on.
const _EASY_SPR_TBL spr_tbl_28[23] = {
    {kListX, (kTop + kBottom) / 2, kListW, kBottom - kTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kPanelX, (kTop + kBottom) / 2 + 12, kPanelW, 136, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kListX, (kCountTop + kCountBottom) / 2, kCountW, kCountBottom - kCountTop, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    RUV_ITEM_STRIPE(0), RUV_ITEM_STRIPE(1), RUV_ITEM_STRIPE(2), RUV_ITEM_STRIPE(3),
    {44, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0},
    {kListX + 4 + 126, RUV_LIST_Y, 252, RUV_LIST_PITCH, 0, 0, 0, 0, 0x60ffe080u, 96, 0, 42, 0},
    RUV_ITEM_ICON(0), RUV_ITEM_ICON(1), RUV_ITEM_ICON(2), RUV_ITEM_ICON(3), RUV_ITEM_ICON(4), RUV_ITEM_ICON(5),
    RUV_ITEM_ICON(6), RUV_ITEM_ICON(7),
    {kQuantityX, RUV_LIST_Y + 3 * RUV_LIST_PITCH, 20, 20, 0, 0, 32, 32, kWhite, 0, kTexCursor, 45, 0},
    {kPanelX, (kDescTop + 40 + kCountBottom) / 2, kPanelW, kCountBottom - kDescTop - 40, 0, 0, 0, 0, kBack, 102, 0, 40, 0},
    {kListX, kTop - 8, kListW, 4, 0, 0, 0, 0, kFrame, 102, 0, 41, 0},
    {kPanelX, kTop - 8, kPanelW, 4, 0, 0, 0, 0, kFrame, 102, 0, 41, 0},
    {kListX, kCountBottom + 4, kCountW, 4, 0, 0, 0, 0, kFrame, 102, 0, 41, 0},
    {kPanelX, kCountBottom + 4, kPanelW, 4, 0, 0, 0, 0, kFrame, 102, 0, 41, 0},
};
// Indices into spr_tbl_28 of the sprites that take part in the wipe-in. The length 9 is repeated
// in the build, slide and faded-in calls and must change with it.
const s32 slide_part_no_28[9] = {0, 1, 2, 3, 4, 5, 6, 18, 19};

// kFonts28 holds this table's group starts, so an entry added or removed before a group shifts its
// index there too.
const _EASY_FNT_TBL fnt_tbl_28[23] = {
    {kTitleX, 68, 20, 20, kWhite, 255, 0, 50, "商品を買う", {}},
    {kListX + 8, kCountTop + 8, 18, 18, kLabel, 255, 0, 50, "持っている数", {}},
    RUV_ITEM_TXT(kListX + 24, kCountTop + 34, 0, "ぜんいん"), RUV_ITEM_TXT(kListX + 24, kCountTop + 60, 0, "個人用"),
    RUV_ITEM_TXT(328, kCountTop + 34, 0x200, ""), RUV_ITEM_TXT(328, kCountTop + 60, 0x200, ""),
    RUV_ITEM_TXT(kQuantityX + 16, RUV_LIST_Y + 3 * RUV_LIST_PITCH, 0, "×"),
    {388, 117, 18, 18, kLabel, 255, 0, 50, "所持金", {}},
    {388, 140, 18, 18, kLabel, 255, 0, 50, "バンク", {}},
    {388, 163, 18, 18, kLabel, 255, 0, 50, "お値段", {}},
    {388, 186, 18, 18, kLabel, 255, 0, 50, "お買上", {}},
    {388, 209, 18, 18, kLabel, 255, 0, 50, "お支払", {}},
    RUV_ITEM_TXT(kValX, 117, 0x200, ""), RUV_ITEM_TXT(kValX, 140, 0x200, ""), RUV_ITEM_TXT(kValX, 163, 0x200, ""),
    RUV_ITEM_TXT(kValX, 186, 0x200, ""), RUV_ITEM_TXT(kValX, 209, 0x200, ""),
    RUV_ITEM_TXT(382, 255, 0, ""), RUV_ITEM_TXT(382, 278, 0, ""), RUV_ITEM_TXT(382, 301, 0, ""),
    RUV_ITEM_TXT(382, 324, 0, ""), RUV_ITEM_TXT(382, 347, 0, ""), RUV_ITEM_TXT(382, 370, 0, ""),
};
// No title and no bank line here, so the groups start earlier than on page 28. The quantity stays
// at y 186 on both pages, which lets them share one quantity cursor.
const _EASY_FNT_TBL fnt_tbl_42[20] = {
    {kListX + 8, kCountTop + 8, 18, 18, kLabel, 255, 0, 50, "持っている数", {}},
    RUV_ITEM_TXT(kListX + 24, kCountTop + 34, 0, "ぜんいん"), RUV_ITEM_TXT(kListX + 24, kCountTop + 60, 0, "個人用"),
    RUV_ITEM_TXT(328, kCountTop + 34, 0x200, ""), RUV_ITEM_TXT(328, kCountTop + 60, 0x200, ""),
    RUV_ITEM_TXT(kQuantityX + 16, RUV_LIST_Y + 3 * RUV_LIST_PITCH, 0, "×"),
    {388, 140, 18, 18, kLabel, 255, 0, 50, "所持Ｐ", {}},
    {388, 163, 18, 18, kLabel, 255, 0, 50, "必要Ｐ", {}},
    {388, 186, 18, 18, kLabel, 255, 0, 50, "交換数", {}},
    {388, 209, 18, 18, kLabel, 255, 0, 50, "交換Ｐ", {}},
    RUV_ITEM_TXT(kValX, 140, 0x200, ""), RUV_ITEM_TXT(kValX, 163, 0x200, ""), RUV_ITEM_TXT(kValX, 186, 0x200, ""),
    RUV_ITEM_TXT(kValX, 209, 0x200, ""),
    RUV_ITEM_TXT(382, 255, 0, ""), RUV_ITEM_TXT(382, 278, 0, ""), RUV_ITEM_TXT(382, 301, 0, ""),
    RUV_ITEM_TXT(382, 324, 0, ""), RUV_ITEM_TXT(382, 347, 0, ""), RUV_ITEM_TXT(382, 370, 0, ""),
};

namespace {
// Counts at 4 and 5, five values at 12 to 16, six description lines at 17 to 22.
constexpr Fonts kFonts28 = {fnt_tbl_28, 23, 4, 12, 5, 17};
// Counts at 3 and 4, four values at 10 to 13, six description lines at 14 to 19.
constexpr Fonts kFonts42 = {fnt_tbl_42, 20, 3, 10, 4, 14};
// Looked up again on each use, so points must be set before the build and left alone while the
// fonts exist.
const Fonts& fonts_of(const RuvShopView* v) { return v->points ? kFonts42 : kFonts28; }
}  // namespace

// Templates for the first row; ruv_shop_list_objects makes the other rows from copies moved down.
const _EASY_FNT_TBL fnt_tbl_28_list = {80, RUV_LIST_Y, 18, 18, kWhite, 255, 0, 50, "", {}};
const _EASY_FNT_TBL fnt_tbl_28_list2 = {303, RUV_LIST_Y, 18, 18, kWhite, 255, 0x200, 50, "", {}};

// The panel's separators at 128, 151, 174 and 197 fall between the value lines at 117, 140, 163,
// 186 and 209.
const _EASY_LINE_TBL line_tbl_28[30] = {
    RUV_ITEM_BOX(kListX, kTop, kListX + kListW, kBottom),
    RUV_ITEM_SEP(1), RUV_ITEM_SEP(2), RUV_ITEM_SEP(3), RUV_ITEM_SEP(4), RUV_ITEM_SEP(5), RUV_ITEM_SEP(6), RUV_ITEM_SEP(7),
    RUV_ITEM_BOX(kPanelX, kTop, kPanelX + kPanelW, 222),
    RUV_ITEM_BOX(kPanelX, 240, kPanelX + kPanelW, kCountBottom),
    RUV_ITEM_BOX(kListX, kCountTop, kListX + kCountW, kCountBottom),
    RUV_ITEM_MSEP(128), RUV_ITEM_MSEP(151), RUV_ITEM_MSEP(174), RUV_ITEM_MSEP(197),
    RUV_ITEM_FRAME(kListX + 8, kCountTop + 28, kListX + kCountW - 8, kCountTop + 28),
    RUV_ITEM_FRAME(kListX + 8, kCountTop + 54, kListX + kCountW - 8, kCountTop + 54),
    RUV_ITEM_FRAME(kListX + 8, kCountTop + 80, kListX + kCountW - 8, kCountTop + 80),
};

void ruv_shop_list_objects(_EASY_SPR** spr, s32 n, s32 cursor, s32 bar, _EASY_FNT** names, _EASY_FNT** prices,
                           s32 rows, const _EASY_FNT_TBL& name_row, const _EASY_FNT_TBL& price_row,
                           char (*name_str)[32], char (*price_str)[32], f32* as) {
  if (_EASY_SPR* b = spr[bar])
    if (_EASY_SPR* a = spr[cursor]) {
      // The bar holds a pointer to the cursor's own position, so it follows with no further call,
      // and the cursor sprite must live as long as the bar uses it.
      b->inf.ppos = a->inf.pos;
      b->inf.flg |= EASY_PARENT_OWN_X;
    }
  for (s32 k = 0; k < n; ++k)
    if (spr[k]) spr[k]->inf.alpha_spd = 1.0f;
  for (s32 r = 0; r < rows; ++r) {
    // Copies, so the shared templates stay as they are; row 3 lands 69 pixels below the first.
    _EASY_FNT_TBL a = name_row, b = price_row;
    a.y = s16(name_row.y + RUV_LIST_PITCH * r);
    b.y = s16(price_row.y + RUV_LIST_PITCH * r);
    // The font points at the caller's buffer rather than at a fixed text: rewriting the buffer
    // changes what is shown, and the buffer must outlive the font.
    if ((names[r] = ruv_fnt_make(&a, as))) names[r]->str = name_str[r];
    if ((prices[r] = ruv_fnt_make(&b, as))) prices[r]->str = price_str[r];
  }
}

// Makes the objects and ties the changing fonts to the view's buffers; the texts themselves come
// later from ruv_buy_view_rows and ruv_buy_view_details. Any object may be null, so each is tested
// before use.
void ruv_buy_view_build(RuvShopView* v, f32* as) {
  ruv_list_sprites(v->spr_ctrl, spr_tbl_28, 23, slide_part_no_28, 9, kSprQuantity, RUV_BUY_SPR_CURSOR, as);
  if (_EASY_SPR* q = v->spr_ctrl[kSprQuantity]) q->spr.org[1] = 0.0f;
  ruv_shop_list_objects(v->spr_ctrl, 23, RUV_BUY_SPR_CURSOR, kSprBar, v->fnt_list_ctrl, v->fnt_list_ctrl2, RUV_BUY_ROWS,
                        fnt_tbl_28_list, fnt_tbl_28_list2, v->names, v->fnt_data2, as);
  const Fonts& f = fonts_of(v);
  ruv_fnt_make_all(v->fnt_ctrl, f.tbl, f.n, as);
  for (s32 i = 0; i < 2; ++i)
    if (v->fnt_ctrl[f.counts + i]) v->fnt_ctrl[f.counts + i]->str = v->fnt_data[i];
  // Buffers 0 and 1 belong to the counts, hence the 2: on page 28 value 3 is font 15 and shows
  // fnt_data[5], the quantity.
  for (s32 i = 0; i < f.nvalues; ++i)
    if (v->fnt_ctrl[f.values + i]) v->fnt_ctrl[f.values + i]->str = v->fnt_data[2 + i];
  for (s32 i = 0; i < 6; ++i)
    if (v->fnt_ctrl[f.text + i]) v->fnt_ctrl[f.text + i]->str = v->text[i];
  ruv_line_make_all(v->line_ctrl, line_tbl_28, 30, nullptr);
  // The scale is shared between pages, so it is set to 0 here for this page's wipe-in to begin
  // from.
  ruv_length_scale = 0.0f;
}

void ruv_buy_view_rows(RuvShopView* v, const RuvBuyList* l) {
  for (s32 r = 0; r < RUV_BUY_ROWS; ++r) {
    const s32 k = l->scroll + r;
    // Emptied first, so rows past the list's end show nothing left over from an earlier scroll.
    v->names[r][0] = v->fnt_data2[r][0] = 0;
    const ITEM_PARAM_SHEET_TAG* row = k < l->num ? ruv_item_row(l->item_type[k]) : nullptr;
    _EASY_SPR* icon = v->spr_ctrl[kSprIcon + r];
    if (row) {
      ruv_sheet_text(v->names[r], row->name);
      if (icon) ruv_spr_tex_name(icon, ruv_item_icon(row->icon_no));
    }
    // Depends on the entry, not on its sheet row: an entry whose id has no row still shows its
    // price, with no name or icon.
    if (k < l->num) ruv_fmt_zen(v->fnt_data2[r], sizeof v->fnt_data2[r], "%lld", static_cast<long long>(l->item_num[k]));
    set_alpha(icon ? &icon->inf : nullptr, row ? 255.0f : 0.0f);
  }
  ruv_list_stripes(v->spr_ctrl, spr_tbl_28, 3, 4, l->scroll);
}

// Needed after each change of cursor, scroll or quantity, since the total and counts are worked
// out only here. With no entry under the cursor the price, carried count and total are 0.
void ruv_buy_view_details(RuvShopView* v, const RuvBuyList* l) {
  const s32 k = l->scroll + l->row;
  const bool on = k >= 0 && k < l->num;
  const s32 id = on ? l->item_type[k] : -1;
  const s64 price = on ? l->item_num[k] : 0;
  ruv_list_cursor(v->spr_ctrl[RUV_BUY_SPR_CURSOR], v->spr_ctrl[kSprBar], l->num, l->row);
  ruv_item_text(v->text, ruv_item_row(id));
  const long long bag = ruv_bag_count(id), carried = on ? ruv_party_carried(id) : 0;
  // price is 64 bits wide, so the product is too: a price of 120 with q 3 gives 360.
  const long long total = static_cast<long long>(price * l->q);
  // Both arrays follow the order of the buffers: the two counts, then the page's value fonts from
  // top to bottom.
  const long long buy[7] = {bag, carried, GameEnv.money, GameEnv.bank, price, l->q, total};
  const long long points[6] = {bag, carried, GameEnv.coupon, price, l->q, total};
  const long long* vals = v->points ? points : buy;
  // Fills 2 + 5 = 7 buffers on page 28 and 2 + 4 = 6 on page 42, exactly the length of the array
  // chosen.
  for (s32 i = 0; i < 2 + fonts_of(v).nvalues; ++i) ruv_fmt_zen(v->fnt_data[i], sizeof v->fnt_data[i], "%lld", vals[i]);
}

// Changes only the alpha; the sprite exists from the build until the view is freed.
void ruv_buy_view_quantity(RuvShopView* v, bool on) {
  if (_EASY_SPR* q = v->spr_ctrl[kSprQuantity]) set_alpha(&q->inf, on ? 255.0f : 0.0f);
}

bool ruv_buy_view_slide(RuvShopView* v) {
  return ruv_slide_in_ctrl(v->spr_ctrl, spr_tbl_28, slide_part_no_28, 9, v->line_ctrl, line_tbl_28, nullptr, 30) != 0;
}

void ruv_buy_view_faded_in(RuvShopView* v, f32* as) {
  ruv_page_faded_in(v->spr_ctrl, slide_part_no_28, 9, v->line_ctrl, 30, as);
}

// Page 42 fills only 20 of the 23 font slots; the other three are still null from the cleared
// work, so one count serves both pages.
void ruv_buy_view_free(RuvShopView* v) {
  ruv_spr_free_all(v->spr_ctrl, 23);
  ruv_fnt_free_all(v->fnt_ctrl, 23);
  ruv_fnt_free_all(v->fnt_list_ctrl, RUV_BUY_ROWS);
  ruv_fnt_free_all(v->fnt_list_ctrl2, RUV_BUY_ROWS);
  ruv_line_free_all(v->line_ctrl, 30);
}
