// The tables of pages 03 and 03B. The positions the pages' description
// fixes (the member icon and name, the rank marks at x 155 to 263 and y
// 276, the list rows at y 256 + 23 r with names at x 72 and counts at
// x 292, the thumb at y 251, the cursor positions) are kept; the rest of
// the layout is ours. Page 03B is page 03 moved up 46 pixels, its member
// icon and name on the left.
#include "ui/ruv_03.h"

namespace {
// Holds the layout the page is built from: the place and look of its sprites, fonts and lines, the
// cursor positions and the slots' left and right neighbours. The sprite, font and line tables each
// come from one macro expanded twice, with up as the shift, so an edit there reaches both pages.
// Code finds the entries by index, so their order has to match the index ranges used in build and
// the info functions.
constexpr u32 kWhite = 0xffffffffu, kBack = 0x66c98b47u, kStripe = 0x40ffffffu, kFrame = 0x66e2cdd4u,
              kBar = 0xb23495fau, kLabel = 0xffccffccu;
// The list frame holds six rows of 23, from y 244 to 382. The middle of the first row is 244 +
// 11.5, about the 256 at which its text stands.
constexpr s32 kListL = 50, kListR = 296, kListTop = 244, kDescL = 330, kDescR = 610, kRail = 304;
constexpr s32 kTexIcon = 13, kTexStar = 23, kTexCoat = 43, kTexBonbon = 44, kTexCursor = 29, kTexBar = 42;
constexpr s32 kUp = 46;
}  // namespace

// The backings of the statistics and the description, and the two pictures at x 272. build makes x
// their left edge, so their table x differs in meaning from that of the centred sprites.
const s32 slide_part_no_03[4] = {1, 12, 13, 14};
// Slots 0 and 1 form the left column, 2 to 4 the right. The links are not symmetric: slot 3 leads
// left to 0, but 0 leads right to 2, so slot 3 is reached with up and down.
const s8 ruv_03_key_map[RUV_03_SLOTS][2] = {{-1, 2}, {-1, 4}, {0, -1}, {0, -1}, {1, -1}};
// Entries 0 to 4 belong to the slots. Entry 5 is the first list row, and arrow_at adds the row
// pitch to it.
const s16 csr_pos_tbl_03[6][2] = {{45, 116}, {45, 185}, {596, 116}, {596, 151}, {596, 185}, {55, 256}};
const s16 csr_pos_tbl_03B[6][2] = {{45, 93}, {45, 162}, {596, 93}, {596, 128}, {596, 162}, {55, 210}};

#define MARK(k, up) {s16(155 + 12 * (k)), s16(276 - (up)), 12, 12, 0, 0, 16, 16, kWhite, 255, kTexStar, 61, 0}
// Stripes stand 46 apart, two rows of 23, so at scroll 0 they lie under rows 0, 2 and 4: y 256,
// 302 and 348 on page 03.
#define STRIPE(i, up) {s16((kListL + kListR) / 2), s16(256 - (up) + 46 * (i)), kListR - kListL, 23, 0, 0, 0, 0, kStripe, 64, 0, 41, 0}
// In order: icon 0, panel backing 1, marks 2 to 11, description backing 12, pictures 13 and 14,
// arrow 15, bar 16, rail 17, its ends 18 and 20 around the thumb 19, list backing 21 and stripes
// 22 to 24. The rail's y is its centre, 251 + 61, while the thumb's 251 is its top, because build
// changes the thumb's origin.
#define SPR(up, icon_x)                                                                                         \
  {                                                                                                             \
    {s16(icon_x), 68, 16, 16, 0, 0, 64, 64, kWhite, 255, kTexIcon, 60, 0},                                      \
    {kListL, s16(312 - (up)), kListR - kListL, 138, 0, 0, 0, 0, kBack, 102, 0, 40, 0},                          \
    MARK(0, up), MARK(1, up), MARK(2, up), MARK(3, up), MARK(4, up), MARK(5, up), MARK(6, up), MARK(7, up),     \
    MARK(8, up), MARK(9, up),                                                                                   \
    {kDescL, s16(324 - (up)), kDescR - kDescL, 160, 0, 0, 0, 0, kBack, 102, 0, 40, 0},                           \
    {272, s16(150 - (up)), 96, 96, 0, 0, 96, 96, kWhite, 255, kTexCoat, 55, 0},                                  \
    {272, s16(150 - (up)), 96, 96, 0, 0, 96, 96, kWhite, 255, kTexBonbon, 56, 0},                                \
    {45, s16(116 - (up)), 24, 24, 0, 0, 32, 32, kWhite, 255, kTexCursor, 70, 0},                                 \
    {s16((kListL + kListR) / 2 + 6), s16(256 - (up)), 232, 23, 0, 0, 0, 0, kBar, 178, 0, 42, 0},                 \
    {kRail, s16(251 - (up) + RUV_03_RAIL / 2), 12, RUV_03_RAIL, 0, 0, 16, 64, kWhite, 160, kTexBar, 41, 0},      \
    {kRail, s16(245 - (up)), 12, 12, 0, 64, 16, 16, kWhite, 255, kTexBar, 42, 0},                                \
    {kRail, s16(251 - (up)), 10, RUV_03_RAIL, 16, 0, 16, RUV_03_RAIL, kWhite, 255, kTexBar, 43, 0},              \
    {kRail, s16(251 - (up) + RUV_03_RAIL + 6), 12, 12, 0, 80, 16, 16, kWhite, 255, kTexBar, 42, 0},              \
    {s16((kListL + kListR) / 2), s16(313 - (up)), kListR - kListL, 138, 0, 0, 0, 0, kBack, 102, 0, 40, 0},       \
    STRIPE(0, up), STRIPE(1, up), STRIPE(2, up),                                                                \
  }
const _EASY_SPR_TBL spr_tbl_03[25] = SPR(0, 527);
// The icon's y is not shifted by up: it stays 68 on both pages, and only its x differs.
const _EASY_SPR_TBL spr_tbl_03B[25] = SPR(kUp, 46);
#undef SPR
#undef STRIPE
#undef MARK

// L carries a fixed label. T and R start empty, and the page points them at text buffers or signs
// at run time.
#define L(x, y, s) {s16(x), s16(y), 18, 18, kLabel, 255, 0, 50, s, {}}
#define T(x, y) {s16(x), s16(y), 18, 18, kWhite, 255, 0, 50, "", {}}
#define R(x, y) {s16(x), s16(y), 18, 18, kWhite, 255, 0x200, 50, "", {}}
// In order: member name 0, slot names 1 to 5, labels 6 to 10, rank name 11, statistics 12 to 15,
// the signs 16 to 19 and amounts 20 to 23 of the equipment's share, description 24 to 29, labels
// 30 and 31, then the attack and defence figures. Fonts 6 to 23 fade with the panel, so an entry
// moved across that range would fade with the wrong group.
#define FNT(up, name_x)                                                                                            \
  {                                                                                                                \
    {s16(name_x), 68, 20, 20, kWhite, 255, 0, 50, "", {}},                                                         \
    T(72, 116 - (up)), T(72, 185 - (up)), R(570, 116 - (up)), R(570, 151 - (up)), R(570, 185 - (up)),              \
    L(64, 256 - (up), "ランク"), L(64, 300 - (up), "大きさ"), L(64, 323 - (up), "かたさ"), L(64, 346 - (up), "重さ"), \
    L(64, 369 - (up), "つや"),                                                                                     \
    T(155, 256 - (up)),                                                                                            \
    R(200, 300 - (up)), R(200, 323 - (up)), R(200, 346 - (up)), R(200, 369 - (up)),                                \
    T(212, 300 - (up)), T(212, 323 - (up)), T(212, 346 - (up)), T(212, 369 - (up)),                                \
    R(284, 300 - (up)), R(284, 323 - (up)), R(284, 346 - (up)), R(284, 369 - (up)),                                \
    T(346, 256 - (up)), T(346, 275 - (up)), T(346, 294 - (up)), T(346, 313 - (up)), T(346, 332 - (up)),            \
    T(346, 351 - (up)),                                                                                            \
    L(346, 372 - (up), "攻撃力"), L(346, 391 - (up), "守備力"), T(520, 372 - (up)), T(520, 391 - (up)),             \
    T(430, 372 - (up)), T(430, 391 - (up)), T(540, 372 - (up)), T(540, 391 - (up)),                                \
    R(500, 372 - (up)), R(500, 391 - (up)), R(600, 372 - (up)), R(600, 391 - (up)),                                \
  }
const _EASY_FNT_TBL fnt_tbl_03[42] = FNT(0, 537);
const _EASY_FNT_TBL fnt_tbl_03B[42] = FNT(kUp, 56);
// Just the first row; ruv_fnt_list_make gets the row count and the pitch for the rest.
const _EASY_FNT_TBL fnt_tbl_03_list[2] = {T(72, 256), R(292, 256)};
const _EASY_FNT_TBL fnt_tbl_03B_list[2] = {T(72, 256 - kUp), R(292, 256 - kUp)};
#undef FNT
#undef R
#undef T
#undef L

#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 102, 0, 45, {}}
#define BOX(x0, y0, x1, y1) FRAME(x0, y0, x1, y0), FRAME(x0, y1, x1, y1), FRAME(x0, y0, x0, y1), FRAME(x1, y0, x1, y1)
// Separator i lies on the border between rows i - 1 and i; the first is at 244 + 23 = 267 on page
// 03.
#define SEP(i, up) FRAME(kListL, kListTop - (up) + 23 * (i), kListR, kListTop - (up) + 23 * (i))
#define LINES(up)                                                                                              \
  {                                                                                                            \
    BOX(kListL, kListTop - (up), kListR, kListTop - (up) + 138), BOX(kDescL, 244 - (up), kDescR, 404 - (up)), \
    SEP(1, up), SEP(2, up), SEP(3, up), SEP(4, up), SEP(5, up),                                                 \
    FRAME(270, kListTop - (up), 270, kListTop - (up) + 138),                                                   \
    FRAME(kRail - 7, kListTop - (up), kRail - 7, kListTop - (up) + 138),                                       \
    FRAME(kRail + 7, kListTop - (up), kRail + 7, kListTop - (up) + 138),                                       \
  }
const _EASY_LINE_TBL line_tbl_03[16] = LINES(0);
const _EASY_LINE_TBL line_tbl_03B[16] = LINES(kUp);
#undef LINES
#undef SEP
#undef BOX
#undef FRAME
