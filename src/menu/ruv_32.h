// Menu page 32: every friend of the game in id order with the place where
// the player met them and their friendship as eight marks, eight rows at a
// time; the explanation of the friend under the cursor and, on confirm,
// the friend's photo in a small frame. init_menu_32 is declared in
// menu/ruv_if.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_32_ROWS = 8;
inline constexpr s32 RUV_32_MARKS = 8 * RUV_32_ROWS;
inline constexpr s32 RUV_32_RAIL = 161;  // the thumb's rail, pixels
inline constexpr s32 RUV_32_SPAN = 160;  // the thumb's travel reference
inline constexpr s32 RUV_32_ID_MAX = 127;  // friend ids are kept in a signed byte

struct RUV_32_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[21];
  _EASY_SPR* spr_ctrl2[RUV_32_MARKS];
  _EASY_FNT* fnt_ctrl[8];
  _EASY_FNT* fnt_list_ctrl[RUV_32_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_32_ROWS];
  _EASY_LINE* line_ctrl[17];
  char fnt_data[2][7];  // position, count
  s8* friend_id;        // in list order
  s8* friend_level;     // -1..7
  void* data;           // the photo shown, or null
  s32 count;            // friends listed
  s32 cursor, scroll;
  s32 proc;
  s32 thumb_h;
  f32 thumb_step;
  char name[RUV_32_ROWS][33];
  char place[RUV_32_ROWS][33];
  char txt[2][65];
};

extern const _EASY_SPR_TBL spr_tbl_32[21];
extern const _EASY_SPR_TBL spr_tbl2_32[1];
extern const _EASY_FNT_TBL fnt_tbl_32[8];
extern const _EASY_FNT_TBL fnt_list_tbl_32[2];  // a row's name and place
extern const _EASY_LINE_TBL line_tbl_32[17];
extern const s32 slide_part_no_32[12];
extern const s32 spr_photo_no[4];

// The eight marks marks[first..first+7] for a level: -2 hidden, -1 eight
// dots, l >= 0 marks 0..l filled and the rest dots. Levels above 7 fill
// the eight; a first index that leaves no room for eight does nothing.
void friend_ratio_icon_set(_EASY_SPR** marks, s32 first, s32 level);
// The list: ids 1..127 each looked up once, in order, as many as the sheet
// has rows; levels clamped into -1..7. False when the arrays cannot be had
// (count 0).
bool ruv_32_collect(RUV_32_WORK* p);
void ruv_32_build(RUV_32_WORK* p);
// One frame of states 2 to 7; true once the fade-out has ended.
bool ruv_32_step(RUV_32_WORK* p);
void ctrl_menu_32(_TsSys* tp);
void dest_menu_32(_TsSys* tp);
void ruv_32_free(RUV_32_WORK* p);
