// The layout tables of the secret key page (41).
#include "menu/ruv_41.h"

namespace {
// Fixed positions, sizes, colours and starting texts for the page, which build in ruv_41.cpp turns
// into objects. The other sources pick entries by index, so reordering a table means changing
// their kSpr and kFnt constants and slide_part_no_41 too.
constexpr u32 kBlue = 0x3495FAu, kPanel = 0xC98B47u, kStripe = 0xBEA8A8u, kFrame = 0xE2CDD4u, kDivider = 0x583C00u;
constexpr u32 kWhite = 0xFFFFFFFFu;
// Alpha goes in the top byte, so rgb must leave it clear: 0x3495FA with 178 (0xB2) gives
// 0xB23495FA.
constexpr u32 with_alpha(u32 rgb, u32 a) { return a << 24 | rgb; }
}  // namespace

const s32 slide_part_no_41[8] = {0, 1, 2, 6, 7, 8, 9, 10};

#define FLAT(x, y, w, h, c, a, p) {s16(x), s16(y), s16(w), s16(h), 0, 0, 0, 0, with_alpha(c, a), a, 0, p, 0}
#define PIC(x, y, w, h, u, v, uw, vw, t, p) {s16(x), s16(y), s16(w), s16(h), u, v, uw, vw, kWhite, 255, t, p, 0}
// Stripes 7 to 10 lie 46 apart, two rows of 23, so every other row is shaded.
const _EASY_SPR_TBL spr_tbl_41[16] = {
    FLAT(92, 347, 121, 70, kBlue, 178, 53),
    FLAT(212, 347, 336, 70, kBlue, 102, 53),
    FLAT(541, 197, 11, 191, 0, 76, 53),
    PIC(546, 107, 11, 11, 0, 0, 16, 16, 42, 54),
    PIC(546, 114, 9, 32, 16, 0, 16, 64, 42, 54),
    PIC(546, 287, 11, 11, 0, 16, 16, 16, 42, 54),
    FLAT(92, 197, 408, 185, kPanel, 102, 50),
    FLAT(92, 117, 445, 23, kStripe, 50, 51),
    FLAT(92, 163, 445, 23, kStripe, 50, 51),
    FLAT(92, 209, 445, 23, kStripe, 50, 51),
    FLAT(92, 255, 445, 23, kStripe, 50, 51),
    PIC(80, 117, 32, 32, 0, 0, 32, 32, 29, 52),
    FLAT(314, 117, 445, 23, kBlue, 178, 52),
    PIC(254, 324, 16, 16, 0, 0, 32, 32, 14, 54),
    PIC(254, 347, 16, 16, 0, 0, 32, 32, 14, 54),
    PIC(254, 370, 16, 16, 0, 0, 32, 32, 14, 54),
};
#undef PIC
#undef FLAT

#define TXT(x, y, f, s) {s16(x), s16(y), 18, 18, kWhite, 255, s16(f), 60, s, {}}
const _EASY_FNT_TBL fnt_tbl_41[9] = {
    TXT(108, 324, 0, "このキーで"), TXT(108, 347, 0, "もらえる"), TXT(108, 370, 0, "アイテム"),
    TXT(274, 324, 0, ""),           TXT(274, 347, 0, ""),         TXT(274, 370, 0, ""),
    TXT(534, 324, 0x1A00, ""),      TXT(534, 347, 0x1A00, ""),    TXT(534, 370, 0x1A00, ""),
};
// Each list column has a single template, repeated over the RUV_41_ROWS rows by ruv_fnt_list_make.
const _EASY_FNT_TBL fnt_tbl_41_list = TXT(100, 117, 0, "");
const _EASY_FNT_TBL fnt_tbl_41_list2 = TXT(534, 117, 0x1A00, "００");
#undef TXT

#define LINE(x0, y0, x1, y1, c, a, p) {s16(x0), s16(y0), s16(x1), s16(y1), c, a, 0, p, {}}
#define EDGE(x0, y0, x1, y1) LINE(x0, y0, x1, y1, kFrame, 102, 60)
#define BOX(x0, y0, x1, y1) EDGE(x0, y0, x1, y0), EDGE(x0, y1, x1, y1), EDGE(x0, y0, x0, y1), EDGE(x1, y0, x1, y1)
// Nine of these, from y 105 to 105 + 23 * 8 = 289, bound the eight rows.
#define ROW(n) EDGE(92, 105 + 23 * (n), 536, 105 + 23 * (n))
// A BOX expands to four lines, so the count is 4 + 1 + 1 + 9 + 4 = 19.
const _EASY_LINE_TBL line_tbl_41[19] = {
    BOX(88, 101, 552, 293), EDGE(540, 101, 540, 293), LINE(500, 101, 500, 293, kDivider, 255, 61),
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8),
    BOX(88, 308, 552, 385),
};
#undef ROW
#undef BOX
#undef EDGE
#undef LINE
