// Menu page 09: the party overview (one column per party slot, money, bank
// and the map's name). init_menu_09 is declared in ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

struct RUV_09_WORK {
  _RUV_WORK* w;
  s32 jump[2];  // party index of left / right, -1 this page
  f32 alpha_scale;
  char fnt_data[2][32];  // money, bank
  _EASY_SPR* spr_ctrl[12];
  _EASY_FNT* fnt_ctrl[15];
  _EASY_FNT* fnt_ctrl2[3][11];
  _EASY_LINE* line_ctrl[16];
  char fnt_data2[3][11][16];  // per slot: 0..8 the figures and the fortune
  char name[3][33];           // per slot: the member's name
  char map_name[2][49];       // the map's two name lines
  s32 proc;
  s32 result;  // -1 cancel, 0 left, 1 right
};

extern const _EASY_SPR_TBL spr_tbl_09[12];
extern const _EASY_FNT_TBL fnt_tbl_09[15];
extern const _EASY_FNT_TBL fnt_tbl2_09[11];
extern const _EASY_LINE_TBL line_tbl_09[16];
extern const s16 font_09_pos_tbl[3];
extern const s32 slide_part_no_09[6];
extern const char* const uranai_name[6];

void ctrl_menu_09(_TsSys* tp);
void dest_menu_09(_TsSys* tp);
// The fortune name of int_flag[8]: 1..5 name it, anything else "？？？".
const char* ruv_uranai_name(s32 n);
// The texts of column k (ui/ruv_texts.cpp): the member's name and figures
// into p->name[k] and p->fnt_data2[k]; the character id, or 0 for a slot
// without a member (its texts empty).
s32 ruv_09_column_texts(RUV_09_WORK* p, s32 k);
// The same for any page with the status page's columns (page 07): party
// slot k's name and its figures and fortune.
s32 ruv_column_texts(const _RUV_WORK* w, s32 k, char (&name)[33], char (&t)[11][16]);
// The money and bank figures, and the map's two name lines; true when
// there is a field to name.
bool ruv_09_texts(RUV_09_WORK* p);
