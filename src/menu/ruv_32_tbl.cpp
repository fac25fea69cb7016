// Menu page 32's layout rows.
#include "menu/ruv_32.h"

namespace {
constexpr u32 kPanel = 0xc98b47u, kBand = 0xbea8a8u, kBlue = 0x3495fau, kRule = 0x583c00u, kHead = 0xffccffccu;
constexpr s32 kTexFrame = 9, kTexArrow = 29, kTexBar = 42;
constexpr u32 col(u32 rgb, u32 a) { return a << 24 | rgb; }
}  // namespace

const s32 slide_part_no_32[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
const s32 spr_photo_no[4] = {17, 18, 19, 20};

#define BAND(x, w, y, a) {x, y, w, 24, 0, 0, 0, 0, col(kBand, a), a, 0, 51, 0}
const _EASY_SPR_TBL spr_tbl_32[21] = {
    {56, 220, 192, 185, 0, 0, 0, 0, col(kPanel, 102), 102, 0, 50, 0},
    {249, 220, 323, 185, 0, 0, 0, 0, col(kPanel, 50), 50, 0, 50, 0},
    BAND(56, 192, 140, 50), BAND(56, 192, 186, 50), BAND(56, 192, 232, 50), BAND(56, 192, 278, 50),
    BAND(249, 323, 140, 38), BAND(249, 323, 186, 38), BAND(249, 323, 232, 38), BAND(249, 323, 278, 38),
    {44, 140, 32, 32, 0, 0, 32, 32, 0xffffffffu, 255, kTexArrow, 52, 0},
    {314, 140, 516, 24, 0, 0, 0, 0, col(kBlue, 178), 178, 0, 52, 0},
    {572, 220, 11, 183, 0, 0, 16, 64, col(0, 152), 152, kTexBar, 53, 0},
    {578, 134, 12, 12, 0, 64, 16, 16, 0xffffffffu, 255, kTexBar, 54, 0},
    {578, 140, 9, 32, 16, 0, 16, 32, 0xffffffffu, 255, kTexBar, 54, 0},
    {578, 306, 12, 12, 0, 80, 16, 16, 0xffffffffu, 255, kTexBar, 54, 0},
    {64, 358, 513, 55, 0, 0, 0, 0, col(kBlue, 102), 102, 0, 50, 0},
    {320, 181, 104, 18, 0, 0, 64, 16, 0x00ffffffu, 0, kTexFrame, 60, 0},
    {320, 231, 104, 84, 0, 16, 64, 32, 0x00ffffffu, 0, kTexFrame, 61, 0},
    {320, 282, 104, 18, 0, 48, 64, 16, 0x00ffffffu, 0, kTexFrame, 60, 0},
    {320, 230, 85, 85, 0, 0, 0, 0, 0x00ffffffu, 0, 0, 62, 0},
};
#undef BAND
const _EASY_SPR_TBL spr_tbl2_32[1] = {{470, 140, 16, 16, 0, 0, 16, 16, 0xffffffffu, 255, 0, 60, 0}};

#define TXT(x, y, c, f, s) {x, y, 18, 18, c, 255, f, 60, s, {}}
const _EASY_FNT_TBL fnt_tbl_32[8] = {
    TXT(539, 68, 0xffffffffu, 6656, ""), TXT(544, 68, 0xffffffffu, 0, "／"), TXT(564, 68, 0xffffffffu, 6144, ""),
    TXT(60, 117, kHead, 0, "名前"), TXT(254, 117, kHead, 0, "出会った場所"), TXT(456, 117, kHead, 0, "トモダチ度"),
    TXT(70, 347, 0xffffffffu, 0, ""), TXT(70, 370, 0xffffffffu, 0, ""),
};
const _EASY_FNT_TBL fnt_list_tbl_32[2] = {TXT(60, 140, 0xffffffffu, 0, ""), TXT(254, 140, 0xffffffffu, 0, "")};
#undef TXT

#define LN(x0, y0, x1, y1, c) {x0, y0, x1, y1, col(c, 255), 255, 0, 55, {}}
#define ROW(k) LN(56, 128 + 23 * k, 572, 128 + 23 * k, kRule)
const _EASY_LINE_TBL line_tbl_32[17] = {
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8),
    LN(248, 128, 248, 312, kRule), LN(452, 128, 452, 312, kRule),
    LN(572, 128, 572, 312, kRule), LN(584, 128, 584, 312, kRule),
    LN(64, 331, 576, 331, kBlue), LN(64, 385, 576, 385, kBlue), LN(64, 331, 64, 385, kBlue), LN(576, 331, 576, 385, kBlue),
};
#undef ROW
#undef LN
