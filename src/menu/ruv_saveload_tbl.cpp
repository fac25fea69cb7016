// The rows of the save and load pages (see ruv_saveload.h). Colours carry
// their starting alpha in the top byte.
#include "menu/ruv_saveload.h"

namespace {
// The alpha sits twice in each sprite row, in the colour's top byte and in the number after the
// colour: 0x66 is 102, 0x32 is 50, 0xb2 is 178. Change both together.
constexpr u32 kPanel = 0x66c98b47u, kBand = 0x32bea8a8u, kHigh = 0xb23495fau, kCurPanel = 0x663495fau;
constexpr u32 kWhite = 0xffffffffu, kLabel = 0xffccffccu, kFrame = 0x66e2cdd4u, kCurFrame = 0xff3495fau;
constexpr s16 kTexArrow = 29, kTexQx = 10, kTexZk = 11, kTexPo = 12;

// y is the vertical middle: a band at 117, 23 high, fills the space between the separators at 105
// and 128. The four bands at 117, 163, 209 and 255 shade slots 0, 2, 4 and 6.
#define SL_BAND(y) {68, y, 217, 23, 0, 0, 0, 0, kBand, 50, 0, 51, 0}
#define SL_ICON(y, tex) {356, y, 16, 16, 0, 0, 64, 64, kWhite, 255, tex, 52, 0}
// The order is the sprite numbering that slide_part_no_45 and the kSpr constants of
// ruv_saveload_text.cpp rely on, so a row put in the middle moves all later numbers. It is a macro
// so that page 46 can set one row before the same list.
#define SL_SPR_45                                                                                     \
  {68, 197, 218, 185, 0, 0, 0, 0, kPanel, 102, 0, 50, 0},      /* list panel */                    \
      {344, 220, 229, 139, 0, 0, 0, 0, kPanel, 102, 0, 50, 0}, /* details panel */                 \
      SL_BAND(117), SL_BAND(163), SL_BAND(209), SL_BAND(255),                                        \
      {56, 117, 32, 32, 0, 0, 32, 32, kWhite, 255, kTexArrow, 52, 0},  /* arrow */                  \
      {176, 117, 217, 24, 0, 0, 0, 0, kHigh, 178, 0, 51, 0},           /* highlight bar */          \
      SL_ICON(209, kTexQx), SL_ICON(232, kTexZk), SL_ICON(255, kTexPo), /* details party */         \
      SL_ICON(347, 0),                                                  /* current-game icon */     \
      {64, 358, 513, 55, 0, 0, 0, 0, kCurPanel, 102, 0, 50, 0}          /* current-game panel */

#define SL_T(x, y, col, flg, str) {x, y, 18, 18, col, 255, flg, 60, str, {}}
#define SL_PARTY(y) SL_T(370, y, kWhite, 0, "")
#define SL_LV_LABEL(y) SL_T(468, y, kLabel, 0, "レベル")
#define SL_LV(y) SL_T(545, y, kWhite, 4608, "")
// These positions are also numbers used elsewhere: the text code fills 0-6 and 16-18 and shows or
// hides 7-9 and 13-15. Moving a row means changing its kFnt constants and the 13..15 loop in
// details().
#define SL_FNT_45                                                                                          \
  SL_T(351, 117, kWhite, 0, ""), SL_T(351, 140, kWhite, 0, ""), SL_T(351, 163, kWhite, 0, ""),              \
      SL_T(351, 186, kWhite, 0, ""),                                                   /* 0-3 */            \
      SL_PARTY(209), SL_PARTY(232), SL_PARTY(255),                                     /* 4-6 names */      \
      SL_LV_LABEL(209), SL_LV_LABEL(232), SL_LV_LABEL(255),                            /* 7-9 labels */     \
      SL_LV(209), SL_LV(232), SL_LV(255),                                              /* 10-12 levels */   \
      SL_T(353, 278, kLabel, 0, "滞在日数"), SL_T(544, 278, kWhite, 0, "日"),           /* 13, 14 */         \
      SL_T(538, 278, kWhite, 4608, ""),                                                /* 15 days */        \
      SL_T(72, 347, kWhite, 0, ""), SL_T(72, 370, kWhite, 0, ""),                      /* 16, 17 places */  \
      SL_T(370, 347, kWhite, 0, ""), SL_T(468, 347, kLabel, 0, "レベル"),               /* 18, 19 */         \
      SL_T(545, 347, kWhite, 4352, ""), SL_T(353, 370, kLabel, 0, "滞在日数"),          /* 20, 21 */         \
      SL_T(544, 370, kWhite, 0, "日"), SL_T(538, 370, kWhite, 4608, "") /* 22, 23 */

// The alpha is taken from the colour here, so the two cannot disagree: kFrame gives 102, kCurFrame
// 255.
#define SL_L(x0, y0, x1, y1, col, pri) {x0, y0, x1, y1, col, s16(col >> 24), 0, pri, {}}
#define SL_BOX(x0, y0, x1, y1, col) \
  SL_L(x0, y0, x1, y0, col, 60), SL_L(x0, y1, x1, y1, col, 60), SL_L(x0, y0, x0, y1, col, 60), SL_L(x1, y0, x1, y1, col, 60)
#define SL_SEP(y) SL_L(68, y, 284, y, kFrame, 61)
}  // namespace

// The sizes are fixed by the header: a row too many does not compile, but a row too few is
// silently filled with zeros.
const _EASY_SPR_TBL spr_tbl_45[RUV_SL_SPR_45] = {SL_SPR_45};
const _EASY_FNT_TBL fnt_tbl_45[RUV_SL_FNT_45] = {SL_FNT_45};
// One slot line, four texts, placed at slot 0's y (RUV_SL_ROW_Y). Text 2 takes the name or the
// state, text 3 the day.
const _EASY_FNT_TBL fnt_tbl2_45[4] = {
    SL_T(82, 117, kWhite, 256, ""),
    SL_T(98, 117, kWhite, 256, "："),
    SL_T(107, 117, kWhite, 0, ""),
    SL_T(282, 117, kWhite, 512, ""),
};
// 4 + 9 + 4 + 1 + 4 = 22 lines. The nine separators run from 105 to 289 in steps of 23 and so
// bound eight rows.
const _EASY_LINE_TBL line_tbl_45[RUV_SL_LINES] = {
    SL_BOX(64, 102, 288, 294, kFrame),
    SL_SEP(105), SL_SEP(128), SL_SEP(151), SL_SEP(174), SL_SEP(197), SL_SEP(220), SL_SEP(243), SL_SEP(266), SL_SEP(289),
    SL_BOX(340, 102, 576, 294, kFrame),
    SL_L(344, 151, 572, 151, kFrame, 61),
    SL_BOX(64, 331, 576, 385, kCurFrame),
};
// The panels and the bands; the arrow, the highlight bar and the icons (6-11) are left out. The
// page 46 list must stay this one plus 1 in each place.
const s32 slide_part_no_45[RUV_SL_SLIDE] = {0, 1, 2, 3, 4, 5, 12};

// Page 46: the backdrop (its alpha maximum set by the page), the title, the
// prompt in place of the first current-game place name.
const _EASY_SPR_TBL spr_tbl_46[RUV_SL_SPR_45 + 1] = {
    {320, 240, 640, 480, 0, 0, 0, 0, 0x00000000u, 0, 0, 40, 0}, SL_SPR_45};
const _EASY_FNT_TBL fnt_tbl_46[RUV_SL_FNT_45 + 1] = {
    {60, 68, 18, 18, 0xffffffffu, 255, 0, 52, "ロード", {}}, SL_FNT_45};
// Pointers, not copies: a change to page 45's slot line or lines changes both pages.
const _EASY_FNT_TBL* const fnt_tbl2_46 = fnt_tbl2_45;
const _EASY_LINE_TBL* const line_tbl_46 = line_tbl_45;
const s32 slide_part_no_46[RUV_SL_SLIDE] = {1, 2, 3, 4, 5, 6, 13};
