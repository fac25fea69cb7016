// The pieces the two list pages (11 the licences, 12 the jobs) share: the
// scroll knob, the stripes under every other row, the cursor and its row
// highlight, the up/down input and the sheet texts copied within bounds.
#pragma once
#include <cstddef>
#include "base/types.h"

struct _EASY_SPR;
struct _EASY_SPR_TBL;

inline constexpr s32 RUV_LIST_Y = 117;      // the first row's text y
inline constexpr s32 RUV_LIST_PITCH = 23;   // pixels per row
inline constexpr s32 RUV_KNOB_MIN = 32;     // the knob's shortest length

// The knob's length: max(32, int(rail x min(1, rows / n))), the factor 1
// for an empty list.
s32 ruv_list_knob_len(s32 n, s32 rows, s32 rail);
// The knob's travel per scrolled row: (span - len) / (n - rows) when the
// list is longer than its rows, else 0.
f32 ruv_list_knob_step(s32 n, s32 rows, s32 span, s32 len);
// The knob (its top at the row's y + scroll x step, half-height len / 2).
void ruv_list_knob(_EASY_SPR* knob, const _EASY_SPR_TBL& row, s32 len, f32 step, s32 scroll);
// count stripes from spr[first]: at their rows' y, 23 lower when scroll is
// odd.
void ruv_list_stripes(_EASY_SPR* const* spr, const _EASY_SPR_TBL* rows, s32 first, s32 count, s32 scroll);
// The cursor and the highlight on screen row `row` (y = 117 + 23 row);
// both hidden when the list is empty.
void ruv_list_cursor(_EASY_SPR* cur, _EASY_SPR* hl, s32 n, s32 row);
// Up/down of the first pad's repeat bits over n entries with `rows` on
// screen; true (and sound 80) when the row or the offset changed.
bool ruv_list_move(s32* row, s32* scroll, s32 rows, s32 n);
// The page's sprites from its table: the wipe-in's parts taken off the page
// alpha and drawn from their left edge, the knob from its top, the cursor
// eased to its rows.
void ruv_list_sprites(_EASY_SPR** spr, const _EASY_SPR_TBL* rows, s32 n, const s32* parts, s32 m, s32 knob, s32 cursor,
                      f32* alpha_scale);
// One frame of a list page's input: RUV_LIST_CANCEL on cancel (sound 79),
// RUV_LIST_MOVED when up/down moved the list (sound 80), else 0.
enum : s32 { RUV_LIST_CANCEL = -1, RUV_LIST_MOVED = 1 };
s32 ruv_list_input(s32* row, s32* scroll, s32 rows, s32 n);
// A fixed-width sheet text of `width` bytes into dst (cap bytes, always
// terminated); a text that is exactly "0" comes out empty.
void ruv_sheet_text(char* dst, size_t cap, const char* src, size_t width);
template <size_t N, size_t W>
void ruv_sheet_text(char (&dst)[N], const char (&src)[W]) { ruv_sheet_text(dst, N, src, W); }

struct _RUV_WORK;
struct _EASY_LINE;
struct _EASY_LINE_TBL;

// The bottom bar under a list page: the button icons (menu sprites 10, 11,
// 13, 14) fade out; the centre label (font 8) at full alpha on the page's
// alpha shows "ＲＵＶメニュー" in the field menu and nothing otherwise; the
// side labels (fonts 7, 9) emptied (empty_sides) or, like the centre, put
// at full alpha on the page's alpha.
void ruv_list_page_bar(_RUV_WORK* w, f32* alpha_scale, bool empty_sides);

// The list pages' steps: proc 1 the first frame, 2 the wipe-in over the
// listed sprites and every line, 3 the fade-in (then the wiped sprites and
// the lines take the page alpha), 4 input, 5 the fade-out. Returns the
// step just run: RUV_LIST_INPUT when the page reads its input this frame,
// RUV_LIST_DONE when the fade-out has ended.
enum : s32 { RUV_LIST_INPUT = 4, RUV_LIST_FADE_OUT = 5, RUV_LIST_DONE = 6 };
s32 ruv_list_page_step(s32* proc, f32* alpha_scale, _EASY_SPR** spr, const _EASY_SPR_TBL* spr_rows, const s32* parts,
                       s32 n, _EASY_LINE** line, const _EASY_LINE_TBL* line_rows, s32 m);
