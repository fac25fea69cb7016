// Menu page 44 (the settings) and the first-start settings dialog, which
// shares its look and its sliders (menu/ruv_44.cpp, menu/ruv_49.cpp,
// menu/ruv_settings_tbl.cpp). The page's init function is declared in
// menu/ruv_if.h; the dialog's exported pair in menu/ruv_first_start.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_44_ROWS = 7;
inline constexpr s32 RUV_44_WALLS = 10;
inline constexpr s32 RUV_44_WALL_ROW = 6;
inline constexpr s32 RUV_44_WALL_WAIT = 12;  // frames a chosen wallpaper stands before it loads
inline constexpr s32 RUV_SLIDER_SEGS = 10;

struct _SETTING_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 wall_flg;  // bit k: wallpaper k + 1 may be chosen
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[6];
  _EASY_SPR* spr_ctrl2[30];
  _EASY_FNT* fnt_ctrl[31];
  _EASY_LINE* line_ctrl[5];
  s32 proc;          // 1 slide-in, 2 fade-in, 3 input, 4 fade-out
  s32 row;           // the cursor's setting
  s32 draw_wall_no;  // the wallpaper shown (opt_bg_type numbering)
  s32 wall_wait;     // frames the chosen wallpaper has stood unloaded
};

struct _FARST_SETTING_WORK {
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[8];
  _EASY_SPR* spr_ctrl2[30];
  _EASY_FNT* fnt_ctrl[13];
  _EASY_LINE* line_ctrl[5];
  s32 proc;  // as on the settings page
  s32 row;
};

// {first text row, current value, value when opened, number of values}.
extern s8 setting_info_tbl[RUV_44_ROWS][4];
extern s8 setting_info_tbl_49[3][4];
extern const u8 wall_item_no[RUV_44_WALLS];
extern const _EASY_SPR_TBL spr_tbl_44[6];
extern const _EASY_SPR_TBL spr_tbl2_44;
extern const _EASY_FNT_TBL fnt_tbl_44[31];
extern const _EASY_LINE_TBL line_tbl_44[5];
extern const _EASY_SPR_TBL spr_tbl_49[8];
extern const _EASY_SPR_TBL spr_tbl2_49;
extern const _EASY_FNT_TBL fnt_tbl_49[13];
extern const _EASY_LINE_TBL line_tbl_49[5];

// The option byte of the page's row (0..6), and the value it holds held
// into the row's range (a save's byte may be anything).
s8* ruv_44_option(s32 row);
s32 ruv_44_clamp(s32 row, s32 value);
// The seven option bytes into columns 1 and 2, each held into its range
// first (and written back so).
void ruv_44_info_init();
// Bit k set when wallpaper k + 1's item is in the bag or carried by a
// member of the party; bit 0 always.
s32 ruv_44_wall_flags();
// One step of `row`'s value: dir -1 or +1, wrapping; on the wallpaper row
// on until an available one (0 when none is).
s32 ruv_44_step(s32 row, s32 value, s32 dir, s32 wall_flg);
// Every row's value from setting_info_tbl into the option bytes, then the
// output mode and the two master volumes applied.
void ruv_44_apply();

// The ten segments of one slider showing value v (0..10): segment k is
// "bon_blue.tpl" below v and "ten.tpl" from v on.
void ruv_slider_show(_EASY_SPR** seg, s32 value);
// The 30 segments of three sliders at x 337 + 12 k and their labels' y.
void ruv_sliders_make(_EASY_SPR** seg, const _EASY_SPR_TBL& row, const s32 y[3], f32* alpha_scale);

_TsSys* init_menu_44(_RUV_WORK* w);
void setting_exec(_SETTING_WORK* w, s32 row);
s32 ruv_44_change_wall(_SETTING_WORK* w);
void ctrl_menu_44(_TsSys* tp);
void dest_menu_44(_TsSys* tp);

void setting_exec_49(_FARST_SETTING_WORK* w, s32 row);
void ctrl_menu_49(_TsSys* tp);
void dest_menu_49(_TsSys* tp);
