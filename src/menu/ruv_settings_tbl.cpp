// The layout tables of the settings page (44) and the first-start dialog.
#include "menu/ruv_44.h"

namespace {
// These three have an empty top byte: the alpha is added by with_alpha or given apart in LINE. The
// text colours on the next line already carry theirs.
constexpr u32 kPanel = 0xC98B47u, kFrame = 0xE2CDD4u, kDivider = 0x583C00u;
constexpr u32 kLabel = 0xFFCCFFCCu, kWhite = 0xFFFFFFFFu, kDim = 0x80FFFFFFu;
// The shift binds before the OR: with_alpha(kPanel, 102) gives 0x66C98B47. rgb must have a zero
// top byte, or the two alphas mix.
constexpr u32 with_alpha(u32 rgb, u32 a) { return a << 24 | rgb; }
}  // namespace

// The numbers are not one run (224, then 238 to 246), so they cannot be worked out from the index.
// The type limits an entry to 255.
const u8 wall_item_no[RUV_44_WALLS] = {224, 238, 239, 240, 241, 242, 243, 244, 245, 246};

// The two panels meet at the divider: 80 + 156 = 236. The full-screen row starts at alpha 0. The
// last two sprites, at x 396 and 445, stand in the gaps left by the spaces in the button-swap
// text.
const _EASY_SPR_TBL spr_tbl_44[6] = {
    {80, 243, 156, 277, 0, 0, 0, 0, with_alpha(kPanel, 102), 102, 0, 50, 0},
    {237, 243, 324, 277, 0, 0, 0, 0, with_alpha(kPanel, 50), 50, 0, 50, 0},
    {53, 117, 32, 32, 0, 0, 32, 32, kWhite, 255, 29, 52, 0},
    {320, 240, 640, 480, 0, 0, 64, 64, 0x00808080u, 0, 1, 11, 0},
    {396, 324, 32, 32, 64, 0, 32, 32, kWhite, 255, 6, 52, 0},
    {445, 324, 32, 32, 96, 0, 32, 32, kWhite, 255, 6, 52, 0},
};
const _EASY_SPR_TBL spr_tbl2_44 = {0, 0, 16, 16, 0, 0, 64, 64, kWhite, 255, 13, 55, 0};

#define LBL(x, y, s) {s16(x), s16(y), 18, 18, kLabel, 255, 0, 60, s, {}}
#define TXT(x, y, s) {s16(x), s16(y), 18, 18, kWhite, 255, 0, 60, s, {}}
// The 128 repeats the top byte of kDim (0x80); keep them equal.
#define DIM(x, y, s) {s16(x), s16(y), 18, 18, kDim, 128, 0, 60, s, {}}
// Each setting is a label followed by its choices or end marks, so the labels are at 0, 3, 6, 9,
// 13, 17 and 20. The last row is written out because its flag is 0x1800, while DIM always gives 0.
const _EASY_FNT_TBL fnt_tbl_44[31] = {
    LBL(86, 117, "音量　ＢＧＭ"), TXT(310, 117, "小"), TXT(454, 117, "大"),
    LBL(86, 140, "音量　エフェクト"), TXT(310, 140, "小"), TXT(454, 140, "大"),
    LBL(86, 186, "文字表示スピード"), TXT(310, 186, "遅"), TXT(454, 186, "速"),
    LBL(86, 232, "アイテム並び順"), DIM(246, 232, "あいうえお順"), DIM(372, 232, "種類別"),
    DIM(445, 232, "並び替えなし"),
    LBL(86, 278, "ステータス表示"), DIM(255, 278, "常に表示"), DIM(345, 278, "停止時に表示"),
    DIM(470, 278, "表示なし"),
    LBL(86, 324, "ボタン操作"), DIM(282, 324, "変更なし"), DIM(396, 324, "  と    を逆にする"),
    LBL(86, 370, "背景イメージ"), DIM(295, 370, "１"), DIM(313, 370, "２"), DIM(331, 370, "３"),
    DIM(349, 370, "４"), DIM(367, 370, "５"), DIM(385, 370, "６"), DIM(403, 370, "７"), DIM(421, 370, "８"),
    DIM(439, 370, "９"), {457, 370, 18, 18, kDim, 128, 0x1800, 60, "１０", {}},
};

// The first nine rows are those of fnt_tbl_44 in the same order, 56 lower: 117 becomes 173, 186
// becomes 242. The title and the key hints come after them, so the numbers of the shared rows
// agree.
const _EASY_FNT_TBL fnt_tbl_49[13] = {
    LBL(86, 173, "音量　ＢＧＭ"), TXT(310, 173, "小"), TXT(454, 173, "大"),
    LBL(86, 196, "音量　エフェクト"), TXT(310, 196, "小"), TXT(454, 196, "大"),
    LBL(86, 242, "文字表示スピード"), TXT(310, 242, "遅"), TXT(454, 242, "速"),
    TXT(34, 100, "ゲームの設定"), TXT(69, 368, "左右で設定を変更"), TXT(385, 368, "旅をはじめる"),
    TXT(545, 368, "もどる"),
};
#undef DIM
#undef TXT
#undef LBL

#define LINE(x0, y0, x1, y1, c, a, p) {s16(x0), s16(y0), s16(x1), s16(y1), c, a, 0, p, {}}
#define BOX(x0, y0, x1, y1)                                                                  \
  LINE(x0, y0, x1, y0, kFrame, 102, 60), LINE(x0, y1, x1, y1, kFrame, 102, 60),              \
      LINE(x0, y0, x0, y1, kFrame, 102, 60), LINE(x1, y0, x1, y1, kFrame, 102, 60)
// Four frame lines and then the divider, number 4 in both tables.
const _EASY_LINE_TBL line_tbl_44[5] = {BOX(76, 102, 564, 386), LINE(236, 105, 236, 381, kDivider, 255, 61)};
const _EASY_LINE_TBL line_tbl_49[5] = {BOX(76, 134, 564, 281), LINE(236, 138, 236, 277, kDivider, 255, 61)};
#undef BOX
#undef LINE

// Two stacked pieces, each 94 high with middles 93 apart, make the backing. The last three sprites
// share y 368 with the hints of fnt_tbl_49, each to the left of its text.
const _EASY_SPR_TBL spr_tbl_49[8] = {
    {319, 160, 577, 94, 0, 0, 64, 64, kWhite, 255, 2, 50, 0},
    {319, 253, 577, 94, 0, 139, 64, 64, kWhite, 255, 2, 50, 0},
    {80, 207, 156, 139, 0, 0, 0, 0, with_alpha(kPanel, 102), 102, 0, 51, 0},
    {237, 207, 324, 139, 0, 0, 0, 0, with_alpha(kPanel, 50), 50, 0, 51, 0},
    {66, 173, 32, 32, 0, 0, 32, 32, kWhite, 255, 29, 52, 0},
    {48, 368, 32, 32, 0, 32, 32, 32, kWhite, 255, 6, 52, 0},
    {368, 368, 32, 32, 64, 0, 32, 32, kWhite, 255, 6, 52, 0},
    {528, 368, 32, 32, 96, 0, 32, 32, kWhite, 255, 6, 52, 0},
};
// A copy of the row above, so it must stay below spr_tbl2_44 in this file to be initialised after
// it.
const _EASY_SPR_TBL spr_tbl2_49 = spr_tbl2_44;
