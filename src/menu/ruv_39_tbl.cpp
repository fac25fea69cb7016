// The enemy viewer's layout: the backdrop, title bar and data panel, the
// two item icons (drawn by the page itself), the seventeen texts and the
// title's underline.
#include "menu/ruv_39.h"

namespace {
constexpr u32 kBar = 0xb23495fau, kPanel = 0x66c98b47u, kFrame = 0x66e2cdd4u, kLabel = 0xffccffccu, kWhite = 0xffffffffu;
constexpr s16 kTexBackdrop = 41;  // "shosai_bg.tpl"
}  // namespace

const s32 slide_part_no_39[3] = {0, 1, 2};
const _EASY_SPR_TBL spr_tbl_39[5] = {
    {56, 250, 320, 240, 0, 0, 320, 240, kWhite, 255, kTexBackdrop, 52, 0},
    {392, 106, 216, 46, 0, 0, 0, 0, kBar, 178, 0, 50, 0},
    {392, 266, 216, 275, 0, 0, 0, 0, kPanel, 102, 0, 50, 0},
    {405, 278, 16, 16, 0, 0, 16, 16, kWhite, 255, 0, 60, 0},
    {405, 301, 16, 16, 0, 0, 16, 16, kWhite, 255, 0, 60, 0},
};
#define TXT(x, y, s, f, c) {x, y, 18, 18, c, 255, f, 60, s, {}}
const _EASY_FNT_TBL fnt_tbl_39[17] = {
    TXT(568, 68, "詳細", 0, kWhite),
    TXT(394, 94, "Ｎｏ．", 0, kWhite),
    TXT(438, 94, "", 4096, kWhite),
    TXT(398, 117, "", 0, kWhite),
    TXT(398, 255, "アイテム", 0, kLabel),
    TXT(398, 163, "ＨＰ", 0, kLabel),
    TXT(398, 186, "経験値", 0, kLabel),
    TXT(398, 209, "お金", 0, kLabel),
    TXT(398, 324, "初めてたおしたレベル", 0, kLabel),
    TXT(398, 347, "たおした数", 0, kLabel),
    TXT(417, 278, "", 0, kWhite),
    TXT(417, 301, "", 0, kWhite),
    TXT(458, 163, "", 4096, kWhite),
    TXT(458, 186, "", 4096, kWhite),
    TXT(458, 209, "", 4096, kWhite),
    TXT(573, 324, "", 4096, kWhite),
    TXT(508, 347, "", 4096, kWhite),
};
#undef TXT
const _EASY_LINE_TBL line_tbl_39[1] = {{392, 128, 607, 128, kFrame, 102, 0, 55, {}}};
