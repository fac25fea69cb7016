// Menu page 12: the jobs of the work list, newest first, each with the icon
// of its state, and the details of the job under the cursor (its boss, the
// description, the day's pay and the success bonus). init_menu_12 is
// declared in ui/ruv_pages.h; the day's total pay, get_1day_salary, in
// menu/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_12_ROWS = 12;
inline constexpr s32 RUV_12_RAIL = 259;  // the knob's bar, pixels
inline constexpr s32 RUV_12_SPAN = 258;  // the knob's travel reference
inline constexpr s32 RUV_12_LIST = 256;  // entries of the work list

struct RUV_12_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[27];
  _EASY_FNT* fnt_ctrl[18];
  _EASY_FNT* fnt_list_ctrl[RUV_12_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_12_ROWS];  // not built
  _EASY_LINE* line_ctrl[26];
  char fnt_data[4][16];  // count, position, day's pay, bonus
  // One entry per work-list entry: the listed jobs' ids and values, newest
  // first.
  s32* work_type;
  s32* work_grade;
  s32 num;
  s32 row, scroll;
  s32 proc;
  char name[RUV_12_ROWS][33];
  char info[8][33];  // client, c_text, c_text2, text .. text5
};

extern const _EASY_SPR_TBL spr_tbl_12[27];
extern const _EASY_FNT_TBL fnt_tbl_12[18];
extern const _EASY_FNT_TBL fnt_tbl_12_list;
extern const _EASY_LINE_TBL line_tbl_12[26];
extern const s32 slide_part_no_12[10];
extern const char* const icon_no_table_12[5];

void ctrl_menu_12(_TsSys* tp);
void dest_menu_12(_TsSys* tp);
// The state icon of a work value: values 0..4 name one, others none.
const char* ruv_12_icon(s32 value);
// work_type and work_grade allocated and filled from the work list, entry
// 255 down to 0, every entry with an id above 0; num set. False when the
// arrays cannot be had (num 0).
bool ruv_12_collect(RUV_12_WORK* p);
// The details of job work_no into fonts 4..17 (see the page's table);
// emptied when there is no row.
void ruv_12_set_active_info(RUV_12_WORK* p, s32 work_no);
void ruv_12_build(RUV_12_WORK* p);
// The rows, icons, stripes and knob for the scroll offset.
void ruv_12_refresh_list(RUV_12_WORK* p);
// The counter and the details for the cursor's row (pay and bonus blanked
// first).
void ruv_12_refresh_info(RUV_12_WORK* p);
bool ruv_12_input(RUV_12_WORK* p);
void ruv_12_free(RUV_12_WORK* p);
