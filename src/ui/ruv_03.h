// Menu pages 03 (the field menu's equipment) and 03B (the battle
// equipment page): the viewed member's bonbon rank and statistics, the
// items in its two coating and three part slots, the attack and defence an
// item brings, and the change of a slot's item from the bag (03) or the
// member's carried items. init_menu_03 and init_menu_03b are declared in
// ui/ruv_pages.h; one work serves both forms.
#pragma once
#include "base/types.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;

inline constexpr s32 RUV_03_SLOTS = 5, RUV_03_ROWS = 6, RUV_03_LIST = 256;
inline constexpr s32 RUV_03_RAIL = 123, RUV_03_SPAN = 122;
inline constexpr s32 RUV_03_MARKS = 10;
inline constexpr s32 RUV_03_BAG = -1;  // item_self of an entry from the bag

struct RUV_03_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp;
  s32 jump[2];
  f32 alpha_scale;
  f32 alpha_scale0;
  f32 alpha_scale1;
  _EASY_SPR* spr_ctrl[25];
  _EASY_FNT* fnt_ctrl[42];
  _EASY_FNT* fnt_list_ctrl[RUV_03_ROWS];
  _EASY_FNT* fnt_list_ctrl2[RUV_03_ROWS];
  _EASY_LINE* line_ctrl[16];
  char num_str[RUV_03_ROWS][9];
  char fnt_data[12][9];
  s32 item_type[RUV_03_LIST];
  s32 item_num[RUV_03_LIST];
  s32 item_self[RUV_03_LIST];
  // The page's own bookkeeping.
  s32 battle;
  s32 member, id;
  s32 count;             // list entries
  s32 slot, row, scroll;
  s32 list_type;         // 1 coatings, 2 parts
  f32 share0, share1;    // the panel's and the list's share of the page
  s32 proc, next, result;
  s32 rank;
  char member_name[33], rank_name[33];
  char slot_name[RUV_03_SLOTS][32];
  char name[RUV_03_ROWS][32];
  char desc[6][33];
  _PC_SAVE save_copy;    // page 03's copy of the record while measuring
};

extern const _EASY_SPR_TBL spr_tbl_03[25], spr_tbl_03B[25];
extern const _EASY_FNT_TBL fnt_tbl_03[42], fnt_tbl_03B[42];
extern const _EASY_FNT_TBL fnt_tbl_03_list[2], fnt_tbl_03B_list[2];  // names, counts
extern const _EASY_LINE_TBL line_tbl_03[16], line_tbl_03B[16];
extern const s16 csr_pos_tbl_03[6][2], csr_pos_tbl_03B[6][2];
extern const s8 ruv_03_key_map[RUV_03_SLOTS][2];  // left, right; -1 none
extern const s32 slide_part_no_03[4];

void ctrl_menu_03(_TsSys* tp);
void ctrl_menu_03B(_TsSys* tp);
void dest_menu_03(_TsSys* tp);
void dest_menu_03B(_TsSys* tp);

// The texts and rules (ui/ruv_03_info.cpp; no objects needed).
// The member's record when it has a save record; the bag count of an id
// (0 outside 1..255 and for a damaged negative count).
_PC_PARAM_WORK* ruv_03_record(const RUV_03_WORK* p);
s32 ruv_03_bag(s32 id);
// Slot k's record: coatings 0 and 1, parts 2 to 4.
u8* ruv_03_slot(_PC_EQUIP& eq, s32 k);
// The bonbon rank of a record: the row with the largest point the points
// reach (later ids on equal points), else 1; *row its row or null.
s32 ruv_03_rank(const _PC_PARAM_WORK* pc, const BONBON_RANK_PARAM_SHEET_TAG** row);
void menu_03_bonbon_info_update(RUV_03_WORK* w);
void menu_03B_bonbon_info_update(RUV_03_WORK* w);
void menu_03_exp_info_update(RUV_03_WORK* w, s32 item_no, u8* equip, s32 mode);
void menu_03B_exp_info_update(RUV_03_WORK* w, s32 item_no, u8* equip, s32 mode);
// The list of the slot's items (state 0's collection); the count.
s32 ruv_03_collect(RUV_03_WORK* p);
// The change of the slot's item to list entry e (the decide of the list).
// False when it is refused before anything is asked or moved (sound 84).
bool ruv_03_change(RUV_03_WORK* p, s32 e);
