// The book list pages' layout: one table for the three members, which
// differ only in the title and the star row.
#include "menu/ruv_books.h"

namespace {
// In the tables below each of these colours is followed by its own top byte as a number: 0x66 is
// 102, 0x32 is 50, 0xb2 is 178, 0xff is 255. Change the two together.
constexpr u32 kPanel = 0x66c98b47u, kBand = 0x32bea8a8u, kBar = 0xb23495fau, kFrame = 0x66e2cdd4u, kDivider = 0xff583c00u;
constexpr s16 kTexArrow = 29, kTexStar = 22;
}  // namespace

// Indices into the sprite table: 0 is the panel, 1 to 5 the bands. The arrow (6) and the bar (7)
// stay out.
const s32 slide_part_no_33[6] = {0, 1, 2, 3, 4, 5};

// The y values step by 46, twice the pitch of ROW, so the five bands fall on alternate rows of the
// ten.
#define BAND(y) {92, y, 457, 24, 0, 0, 0, 0, kBand, 50, 0, 50, 0}
#define SPR_TBL                                                          \
  {                                                                      \
    {92, 243, 457, 231, 0, 0, 0, 0, kPanel, 102, 0, 50, 0},              \
    BAND(140), BAND(186), BAND(232), BAND(278), BAND(324),               \
    {79, 140, 32, 32, 0, 0, 32, 32, 0xffffffffu, 255, kTexArrow, 59, 0}, \
    {206, 140, 228, 24, 0, 0, 0, 0, kBar, 178, 0, 59, 0},                \
  }
const _EASY_SPR_TBL spr_tbl_33[8] = SPR_TBL;
const _EASY_SPR_TBL spr_tbl_34[8] = SPR_TBL;
const _EASY_SPR_TBL spr_tbl_35[8] = SPR_TBL;
#undef SPR_TBL
#undef BAND

#define FNT_TBL(title, x)                                          \
  {                                                                \
    {x, 68, 18, 18, 0xffffffffu, 255, 0, 50, title, {}},           \
    {500, 117, 18, 18, 0xffffffffu, 255, 6656, 50, "", {}},        \
    {502, 117, 18, 18, 0xffffffffu, 255, 0, 50, "／", {}},          \
    {516, 117, 18, 18, 0xffffffffu, 255, 6144, 50, "", {}},        \
  }
const _EASY_FNT_TBL fnt_tbl_33[4] = FNT_TBL("一覧", 568);
const _EASY_FNT_TBL fnt_tbl_34[4] = FNT_TBL("一覧", 568);
const _EASY_FNT_TBL fnt_tbl_35[4] = FNT_TBL("もくじ", 552);
#undef FNT_TBL

const _EASY_SPR_TBL spr_tbl_33_list = {103, 140, 16, 16, 0, 0, 16, 16, 0x00ffffffu, 255, kTexStar, 58, 0};
const _EASY_SPR_TBL spr_tbl_34_list = {98, 140, 16, 16, 0, 0, 16, 16, 0x00ffffffu, 255, kTexStar, 57, 0};
// A copy of page 34's entry, so it has to stay below it, and a change there changes this page too.
const _EASY_SPR_TBL spr_tbl_35_list = spr_tbl_34_list;
const _EASY_FNT_TBL fnt_tbl_33_list = {109, 140, 18, 18, 0xffffffffu, 255, 0, 50, "", {}};
const _EASY_FNT_TBL fnt_tbl_34_list = fnt_tbl_33_list;
const _EASY_FNT_TBL fnt_tbl_35_list = fnt_tbl_33_list;

#define LINE(x0, y0, x1, y1) {x0, y0, x1, y1, kFrame, 102, 0, 55, {}}
#define ROW(k) LINE(92, s16(128 + 23 * (k)), 548, s16(128 + 23 * (k)))
// The outline's top edge steps up from 124 to 101 at x 472. Eleven rulings from 128 to 128 + 230 =
// 358 bound ten rows. The divider at 320 is midway between 92 and 548 and stops one unit short of
// the first and last ruling.
#define LINE_TBL                                                                                    \
  {                                                                                                 \
    LINE(88, 124, 472, 124), LINE(472, 101, 472, 124), LINE(472, 101, 552, 101),                    \
    LINE(552, 101, 552, 362), LINE(88, 362, 552, 362), LINE(88, 124, 88, 362),                      \
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8), ROW(9), ROW(10),        \
    {320, 129, 320, 357, kDivider, 255, 0, 56, {}},                                                 \
  }
const _EASY_LINE_TBL line_tbl_33[18] = LINE_TBL;
const _EASY_LINE_TBL line_tbl_34[18] = LINE_TBL;
const _EASY_LINE_TBL line_tbl_35[18] = LINE_TBL;
#undef LINE_TBL
#undef ROW
#undef LINE
