// Menu page 11: the held licences, one row each with its grade, and the two
// description lines of the licence under the cursor. init_menu_11 is
// declared in ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_11_ROWS = 8;
inline constexpr s32 RUV_11_RAIL = 167;  // the knob's bar, pixels

struct RUV_11_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[17];
  _EASY_FNT* fnt_ctrl[5];
  _EASY_FNT* fnt_list_ctrl[RUV_11_ROWS];   // names
  _EASY_FNT* fnt_list_ctrl2[RUV_11_ROWS];  // grades
  _EASY_LINE* line_ctrl[19];
  char fnt_data[2][7];  // position, count
  s32* license_type;    // one entry per sheet row: the held ids in sheet order
  s32 type_num;         // entries of license_type
  s32 num;              // held licences listed
  s32 row, scroll;
  s32 proc;
  char name[RUV_11_ROWS][33], lv_name[RUV_11_ROWS][33];
  char txt[2][65];
};

extern const _EASY_SPR_TBL spr_tbl_11[17];
extern const _EASY_FNT_TBL fnt_tbl_11[5];
extern const _EASY_FNT_TBL fnt_tbl_11_list;
extern const _EASY_FNT_TBL fnt_tbl_11_list2;
extern const _EASY_LINE_TBL line_tbl_11[19];
extern const s32 slide_part_no_11[12];

void ctrl_menu_11(_TsSys* tp);
void dest_menu_11(_TsSys* tp);
// Held: bit (id & 7) of GameEnv.license[id >> 3]; ids outside 0..127 are
// never held.
bool ruv_license_held(s32 id);
// license_type allocated and filled from the licence sheet; num set. False
// when the array cannot be had (num 0).
bool ruv_11_collect(RUV_11_WORK* p);
// The rows' texts, the counter and the description for row and scroll
// (ui/ruv_list_texts.cpp, as are the collection and ruv_license_held).
void ruv_11_texts(RUV_11_WORK* p);
// The page's objects built, the list collected and shown (the first frame).
void ruv_11_build(RUV_11_WORK* p);
// The rows, stripes, knob, counter and description for row and scroll.
void ruv_11_refresh(RUV_11_WORK* p);
// One frame of input: up/down move the list; true on cancel (sound 79).
bool ruv_11_input(RUV_11_WORK* p);
// Everything the page made, freed (the work itself is left).
void ruv_11_free(RUV_11_WORK* p);
