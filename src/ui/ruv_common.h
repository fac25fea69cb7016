// The menu page framework: what every menu page and the menu task share.
// A page is a task of control group 0 with a 16 KB block whose work begins
// with the menu work pointer; it builds its easy objects from row tables on
// its first frame, hands back to the menu task (or replaces itself by
// another page) and ends; its done function frees everything it made.
#pragma once
#include <iterator>
#include "base/types.h"

struct _TsSys;
struct _RUV_WORK;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_LINE;
struct _EASY_SPR_TBL;
struct _EASY_FNT_TBL;
struct _EASY_LINE_TBL;

// Menu input bits of the first virtual pad.
enum : u32 {
  RUV_KEY_UP = 0x1100,
  RUV_KEY_DOWN = 0x2200,
  RUV_KEY_LEFT = 0x4400,
  RUV_KEY_RIGHT = 0x8800,
  RUV_KEY_DECIDE = 0x8,
  RUV_KEY_CANCEL = 0x10,
};
// Menu sounds.
enum : s32 {
  RUV_SE_DECIDE = 78,
  RUV_SE_CANCEL = 79,
  RUV_SE_MOVE = 80,
  RUV_SE_REFUSED = 84,
  RUV_SE_OPEN = 85,
  RUV_SE_CLOSE = 86,
};
inline constexpr s32 RUV_PAGE_BLOCK = 0x4000;  // a page task's block

// The texture names by a row's tex_no (0 and 3 are empty).
inline constexpr s32 RUV_TEX_NAMES = 50;
extern const char* const tex_name[RUV_TEX_NAMES];
// The texture data of a name: a "wallpaper" name from the loaded wallpaper
// pack's first "wallpaper" entry, else (and every other name) the menu
// pack's entry of that whole name; null when there is none.
void* ruv_tex_data(const char* name);
// The same for tex_no; null for 0, an empty entry or one outside the table.
void* ruv_tex_no_data(s32 tex_no);

// Objects from rows, listed for the shared draw pass, put on *alpha_scale
// (flag 0x2) when it is not null; sprites textured by their row's tex_no.
_EASY_SPR* ruv_spr_make(const _EASY_SPR_TBL* row, f32* alpha_scale);
_EASY_FNT* ruv_fnt_make(const _EASY_FNT_TBL* row, f32* alpha_scale);
_EASY_LINE* ruv_line_make(const _EASY_LINE_TBL* row, f32* alpha_scale);
// Every row of a table into out[0..n-1]; fonts of a one-row list template
// are made with fnt_list_make, line k at y + k x pitch.
void ruv_spr_make_all(_EASY_SPR** out, const _EASY_SPR_TBL* rows, s32 n, f32* alpha_scale);
void ruv_fnt_make_all(_EASY_FNT** out, const _EASY_FNT_TBL* rows, s32 n, f32* alpha_scale);
void ruv_line_make_all(_EASY_LINE** out, const _EASY_LINE_TBL* rows, s32 n, f32* alpha_scale);
void ruv_fnt_list_make(_EASY_FNT** out, const _EASY_FNT_TBL* row, s32 n, s32 pitch, f32* alpha_scale);
// A sprite's texture by name (nothing when the name is not found).
void ruv_spr_tex_name(_EASY_SPR* spr, const char* name);
// Frees each sprite's texture and deletes every object; the pointers are
// cleared. Null entries are skipped.
void ruv_spr_free_all(_EASY_SPR** spr, s32 n);
void ruv_fnt_free_all(_EASY_FNT** fnt, s32 n);
void ruv_line_free_all(_EASY_LINE** line, s32 n);

// A page's cursor task ended and its sprites, fonts, list fonts and lines
// freed (the members cur_tp, spr_ctrl, fnt_ctrl, fnt_list_ctrl, line_ctrl).
void ruv_task_end(_TsSys** tp);
template <class W>
void ruv_page_objects_free(W* p) {
  ruv_task_end(&p->cur_tp);
  ruv_spr_free_all(p->spr_ctrl, s32(std::size(p->spr_ctrl)));
  ruv_fnt_free_all(p->fnt_ctrl, s32(std::size(p->fnt_ctrl)));
  ruv_fnt_free_all(p->fnt_list_ctrl, s32(std::size(p->fnt_list_ctrl)));
  ruv_line_free_all(p->line_ctrl, s32(std::size(p->line_ctrl)));
}
// The end of a page's fade-in: the wiped sprites and every line take the
// page's alpha factor.
void ruv_page_faded_in(_EASY_SPR** spr, const s32* parts, s32 n, _EASY_LINE** line, s32 m, f32* alpha_scale);
// A bottom-bar label (menu font k) showing str at full alpha on the page's
// alpha factor.
void ruv_bar_label(_RUV_WORK* w, s32 k, const char* str, f32* alpha_scale);

// A page task: control group 0, a 16 KB block, a zeroed work of `size`
// bytes whose first member is the menu work pointer (set to w), and the
// done function. Null when either cannot be had.
_TsSys* ruv_page_create(_RUV_WORK* w, void (*ctrl)(_TsSys*), void (*done)(_TsSys*), u32 size);
// Hands control back to the menu (flg 0x1 cleared, sub_ctrl_ts null; with
// close, flg 0x2 set so the menu closes) and ends the calling page task.
[[noreturn]] void ruv_page_hand_back(_TsSys* tp, s32 close);
// Ends the calling sub-page (started into sub_ctrl_ts2): sub_ctrl_ts2
// cleared, the calling page goes on.
[[noreturn]] void ruv_sub_page_end(_TsSys* tp);
// Replaces the calling page by the page `next` started (into sub_ctrl_ts,
// flg 0x1 kept) and ends the calling task.
[[noreturn]] void ruv_page_replace(_TsSys* tp, _TsSys* next);

// The menu fades: in, a += (1 - a) / 2 until 0.99, then 1; out, a /= 2
// until at most `floor`, then 0. True on the frame the end is reached.
bool ruv_fade_in(f32* a);
bool ruv_fade_out(f32* a, f32 floor = 0.01f);

// "%d" (or any format) into a page's text buffer of `size` bytes, then its
// digits made full-width, all within the buffer (ui/ruv_texts.cpp).
void ruv_fmt_zen(char* buf, s32 size, const char* fmt, ...);

// The status pages' input of a frame, from the first pad's new presses:
// 0 left, 1 right (sound 80), RUV_INPUT_CANCEL (sound 79), RUV_INPUT_NONE
// for nothing, and for anything in a frame in which decide is pressed.
inline constexpr s32 RUV_INPUT_NONE = -2, RUV_INPUT_CANCEL = -1;
s32 ruv_status_input();

// The list cursor: dir < 0 up, > 0 down; row is the line on screen
// (0..rows-1), offset the first entry shown. At either end only a new press
// (trg, the pad's trigger bits) wraps. -1 when count or dir is 0.
s32 ruv_cur_ctrl(s32 dir, s32* row, s32* offset, s32 rows, s32 count, u32 trg);
s32 ruv_cur_ctrl(s32 dir, s32* row, s32* offset, s32 rows, s32 count);  // trg of pad 0

// The wipe-in: ruv_length_scale eases from 0 to 1 a third of the rest a
// step; the listed sprites (their rows' px, sx) and lines are revealed left
// of 640 x ruv_length_scale. A null line list means every line. 1 on the
// step that finishes.
extern f32 ruv_length_scale;
s32 ruv_slide_in_ctrl(_EASY_SPR** spr, const _EASY_SPR_TBL* spr_rows, const s32* parts, s32 n, _EASY_LINE** line,
                      const _EASY_LINE_TBL* line_rows, const s32* line_parts, s32 m);

// The top menu's pieces (the menu task's objects).
void ruv_bg_plus_onoff(_RUV_WORK* w, s32 mode, s32 type);
void ruv_buttonbar_onoff(_RUV_WORK* w, s32 on);
void ruv_main_material_as_change(_RUV_WORK* w, f32* scale, s32 on);

// The member table by party id 1..3 (any other id takes the last row).
struct RuvMember {
  u32 col;
  const char* icon;
};
const RuvMember& ruv_member(s32 party_id);
// The party index a one-member page shows: view_party_no when it is inside
// the party, else 0; -1 when the party is empty.
s32 ruv_view_member(const _RUV_WORK* w);
// The name of party slot `slot`, or "ぜんいん" for -1 (and any slot without
// a character record).
const char* ruv_party_name(const _RUV_WORK* w, s32 slot);
// The bottom bar for a page: fonts 7 and 9 the neighbours' names, font 8
// "ＲＵＶメニュー" in the field menu; the three at full alpha on the page's
// alpha factor; the side arrows back at their rows and shown with the
// button icons.
void ruv_page_bar(_RUV_WORK* w, const s32 jump[2], f32* alpha_scale);
// The bottom bar of a page that switches members on left and right: jump
// the previous and next party index (wrapping), then ruv_page_bar; with one
// member the button icons faded out and the side names empty.
void ruv_member_bar(_RUV_WORK* w, s32 member, s32 jump[2], f32* alpha_scale);
// Left and right of `member` (-1 the bag) on a page whose sides lead to the
// bag: the neighbouring member, the bag past the first and the last (both
// sides of a single member), the last member left of the bag.
void ruv_side_jumps(s32 member, s32 party_num, s32 jump[2]);
// The side arrows back at their rows and shown, with the button icons.
void ruv_page_bar_arrows(_RUV_WORK* w);
// The side arrows back at their rows and faded out.
void ruv_page_arrows_out(_RUV_WORK* w);

void ruv_common_test_reset();
