// Menu page 31: the GPS map of the current field with the player's mark
// and heading, or on maps divided into areas the area the player stands in
// with a marker; on the world map the marks and routes the story opened.
// init_menu_31 is declared in menu/ruv_if.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_31_PLUS = 64;  // world marks, and routes, at most

struct RUV_31_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[3];  // 0 map, 1 player mark or area picture, 2 area marker
  _EASY_FNT* fnt_ctrl[3];  // 0 title, 1 place name, 2 "ＮＯ　ＤＡＴＡ"
  s32 spr2_num;
  s32 line2_num;
  _EASY_SPR* spr_ctrl2[RUV_31_PLUS];
  _EASY_LINE* line_ctrl2[RUV_31_PLUS];
  char fnt_data[64];
  void* data[3];  // file data of the map, the mark or area, the marker
  void* data2[RUV_31_PLUS];
  s32 proc;
  s32 area;      // 0 none, else 1 + the marker row taken
  char name[33];  // the map title
};

extern const _EASY_SPR_TBL spr_tbl_31[3];
extern const _EASY_FNT_TBL fnt_tbl_31[3];
extern const _EASY_SPR_TBL spr2_tbl_31[1];
extern const _EASY_LINE_TBL line2_tbl_31[1];

// The map built from the current field (see ruv_31.cpp); state 3.
void ruv_31_build(RUV_31_WORK* p);
// One frame of states 3 to 5; true once the fade-out has ended.
bool ruv_31_step(RUV_31_WORK* p);
void ctrl_menu_31(_TsSys* tp);
void dest_menu_31(_TsSys* tp);
// Everything the page made and read freed (the work itself kept).
void ruv_31_free(RUV_31_WORK* p);
