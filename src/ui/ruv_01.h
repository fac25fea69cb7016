// Menu page 01: one party member's status. init_menu_01 is declared in
// ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

struct RUV_01_WORK {
  _RUV_WORK* w;
  s32 jump[2];  // party index of left / right, -1 the page for everyone
  f32 alpha_scale;
  char fnt_data[21][16];  // the value texts
  _EASY_SPR* spr_ctrl[12];
  _EASY_FNT* fnt_ctrl[49];
  char name[33];       // the member's name
  char rank_name[33];  // the people rank's name
  s32 member;          // the party index shown
  s32 proc;
  s32 result;  // -1 cancel, 0 left, 1 right
};

extern const _EASY_SPR_TBL spr_tbl_01[12];
extern const _EASY_FNT_TBL fnt_tbl_01[49];
extern const s32 slide_part_no_01[2];

void ctrl_menu_01(_TsSys* tp);
void dest_menu_01(_TsSys* tp);
// Seven rank marks from spr[first]: rank < 0 hides them; else the first
// min(rank, 7) show "star.tpl", the rest "ten.tpl".
void people_rank_icon_set(_EASY_SPR** spr, s32 first, s32 rank);
// The value texts and the name of character id, all empty without its
// record (ui/ruv_texts.cpp).
void ruv_01_texts(RUV_01_WORK* p, s32 id);
// The people rank's name into p->rank_name and its number of marks; -1
// when no row has the stored id.
s32 ruv_01_rank(RUV_01_WORK* p);
