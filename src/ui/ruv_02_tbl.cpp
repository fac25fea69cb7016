// The tables of pages 02 and 02B. Positions the pages' description fixes
// (the member icon and name, the rows at y 117 + 23 r, the names at x 92,
// the icons at x 79, the arrow at x 50, the track top at y 114, the
// description lines at y 255 + 23 k, 02B's panel 46 higher) are kept; the
// rest of the layout is ours.
#include "ui/ruv_02.h"
#include "ui/ruv_list.h"

namespace {
// Lays out pages 02 and 02B as constant tables of sprites, fonts and lines, built from macros so
// that the rows share one pitch and both pages share the panel shapes. Order matters as much as
// position: the forms in ruv_02.cpp, the slide lists here and ruv_02_detail address entries by
// index, so inserting one shifts those after it. Parts named in the slide lists have x as their
// left edge, because the page sets their origin so, while y stays the centre.
constexpr u32 kWhite = 0xffffffffu, kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u,
              kBar = 0x603495fau, kLabel = 0xffccffccu;
constexpr s32 kListL = 66, kListR = 300, kListTop = 106, kPanelL = 330, kPanelR = 610, kRail = 312;
constexpr s32 kTexIcon = 13, kTexBotton = 6, kTexCursor = 29, kTexBar = 42, kTexRecovery = 16;
constexpr s32 kUp = 46;  // 02B's panel is this much higher
}  // namespace

// Panels 1 and 2, the rail 3, the list back 7 and the stripes 8 to 13. The cursor and row icons
// are not among them and so appear with the fade.
const s32 slide_part_no_02[10] = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13};
const s32 slide_part_no_02B[8] = {1, 2, 5, 6, 7, 8, 9, 10};

// Stripes shade every second row: i = 5 gives y 117 + 230 = 347, which is row 10.
#define STRIPE(i) {kListL, s16(RUV_LIST_Y + 2 * RUV_LIST_PITCH * (i)), kListR - kListL, RUV_LIST_PITCH, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
#define ICON(r) {79, s16(RUV_LIST_Y + RUV_LIST_PITCH * (r)), 16, 16, 0, 0, 32, 32, kWhite, 255, kTexRecovery, 46, 0}
// A panel at 76 with height 148 is centred at y 150 and fills 76 to 224, the same span as its BOX.
#define PANEL(top, h) {kPanelL, s16((top) + (h) / 2), kPanelR - kPanelL, h, 0, 0, 0, 0, kBack, 102, 0, 40, 0}
#define LIST_BG(rows) {kListL, s16(kListTop + RUV_LIST_PITCH * (rows) / 2), kListR - kListL, s16(RUV_LIST_PITCH * (rows)), 0, 0, 0, 0, kBack, 102, 0, 40, 0}
#define ARROW {50, RUV_LIST_Y, 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 45, 0}
// Centre 178 and width 216 make the bar cover x 70 to 286, inside the list's 66 to 300; its y
// follows the arrow at run time.
#define BAR {kListL + 4 + 108, RUV_LIST_Y, 216, RUV_LIST_PITCH, 0, 0, 0, 0, kBar, 96, 0, 42, 0}
const _EASY_SPR_TBL spr_tbl_02[28] = {
    {527, 68, 16, 16, 0, 0, 64, 64, kWhite, 255, kTexIcon, 60, 0},
    PANEL(76, 148), PANEL(246, 152),
    {kRail, 114 + RUV_02_RAIL / 2, 12, RUV_02_RAIL, 0, 0, 16, 64, kWhite, 160, kTexBar, 41, 0},
    {kRail + 6, 108, 12, 12, 0, 64, 16, 16, kWhite, 255, kTexBar, 42, 0},
    {kRail + 6, 114, 10, RUV_02_RAIL, 16, 0, 16, RUV_02_RAIL, kWhite, 255, kTexBar, 43, 0},
    {kRail + 6, 114 + RUV_02_RAIL + 6, 12, 12, 0, 80, 16, 16, kWhite, 255, kTexBar, 42, 0},
    LIST_BG(RUV_02_ROWS),
    STRIPE(0), STRIPE(1), STRIPE(2), STRIPE(3), STRIPE(4), STRIPE(5),
    ARROW, BAR,
    ICON(0), ICON(1), ICON(2), ICON(3), ICON(4), ICON(5), ICON(6), ICON(7), ICON(8), ICON(9), ICON(10), ICON(11),
};
// There is no rail or thumb here: 3 and 4 hold the page turn icons, and five stripes are enough
// for nine rows.
const _EASY_SPR_TBL spr_tbl_02B[22] = {
    {527, 68, 16, 16, 0, 0, 64, 64, kWhite, 255, kTexIcon, 60, 0},
    PANEL(76 - kUp, 148), PANEL(246 - kUp, 152),
    {120, 334, 24, 24, 72, 0, 24, 24, kWhite, 255, kTexBotton, 60, 0},
    {260, 334, 24, 24, 96, 0, 24, 24, kWhite, 255, kTexBotton, 60, 0},
    LIST_BG(RUV_02B_ROWS),
    STRIPE(0), STRIPE(1), STRIPE(2), STRIPE(3), STRIPE(4),
    ARROW, BAR,
    ICON(0), ICON(1), ICON(2), ICON(3), ICON(4), ICON(5), ICON(6), ICON(7), ICON(8),
};
#undef BAR
#undef ARROW
#undef LIST_BG
#undef PANEL
#undef ICON
#undef STRIPE

#define L(x, y, s) {s16(x), s16(y), 18, 18, kLabel, 255, 0, 50, s, {}}
#define T(x, y) {s16(x), s16(y), 18, 18, kWhite, 255, 0, 50, "", {}}
#define R(x, y) {s16(x), s16(y), 18, 18, kWhite, 255, 0x200, 50, "", {}}
// The six lines run from y 255 to 370, or from 209 to 324 on 02B.
#define DESC(k, up) T(346, 255 - (up) + RUV_LIST_PITCH * (k))
const _EASY_FNT_TBL fnt_tbl_02[16] = {
    {537, 68, 20, 20, kWhite, 255, 0, 50, "", {}},
    L(346, 96, "ＦＰ"), R(470, 96), L(476, 96, "／"), R(600, 96),
    T(346, 128),
    L(346, 160, "対象"), T(430, 160),
    L(346, 192, "消費ＦＰ"), R(600, 192),
    DESC(0, 0), DESC(1, 0), DESC(2, 0), DESC(3, 0), DESC(4, 0), DESC(5, 0),
};
const _EASY_FNT_TBL fnt_tbl_02B[15] = {
    {537, 68, 20, 20, kWhite, 255, 0, 50, "", {}},
    R(180, 334), L(186, 334, "／"), R(230, 334),
    T(346, 128 - kUp),
    L(346, 160 - kUp, "対象"), T(430, 160 - kUp),
    L(346, 192 - kUp, "消費ＦＰ"), R(600, 192 - kUp),
    DESC(0, kUp), DESC(1, kUp), DESC(2, kUp), DESC(3, kUp), DESC(4, kUp), DESC(5, kUp),
};
// One template serves every row; ruv_fnt_list_make is given the pitch to space the copies.
const _EASY_FNT_TBL fnt_tbl_02_list = T(92, RUV_LIST_Y);
const _EASY_FNT_TBL fnt_tbl_02B_list = T(92, RUV_LIST_Y);
#undef DESC
#undef R
#undef T
#undef L

#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define BOX(x0, y0, x1, y1) FRAME(x0, y0, x1, y0), FRAME(x0, y1, x1, y1), FRAME(x0, y0, x0, y1), FRAME(x1, y0, x1, y1)
// SEP(1) lies at y 129, between rows 0 and 1, so n rows need n - 1 separators.
#define SEP(i) FRAME(kListL, kListTop + RUV_LIST_PITCH * (i), kListR, kListTop + RUV_LIST_PITCH * (i))
#define INNER(y) FRAME(kPanelL, y, kPanelR, y)
const _EASY_LINE_TBL line_tbl_02[26] = {
    BOX(kListL, kListTop, kListR, kListTop + RUV_LIST_PITCH * RUV_02_ROWS),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6), SEP(7), SEP(8), SEP(9), SEP(10), SEP(11),
    BOX(kPanelL, 76, kPanelR, 224), BOX(kPanelL, 246, kPanelR, 398),
    INNER(112), INNER(144), INNER(176),
};
// The last line, at y 348, joins the x positions of the two turn icons under the page count.
const _EASY_LINE_TBL line_tbl_02B[24] = {
    BOX(kListL, kListTop, kListR, kListTop + RUV_LIST_PITCH * RUV_02B_ROWS),
    SEP(1), SEP(2), SEP(3), SEP(4), SEP(5), SEP(6), SEP(7), SEP(8),
    BOX(kPanelL, 76 - kUp, kPanelR, 224 - kUp), BOX(kPanelL, 246 - kUp, kPanelR, 398 - kUp),
    INNER(112 - kUp), INNER(144 - kUp), INNER(176 - kUp),
    FRAME(120, 348, 260, 348),
};
#undef INNER
#undef SEP
#undef BOX
#undef FRAME
