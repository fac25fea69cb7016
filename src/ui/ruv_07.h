// Menu page 07: the target of an item or force used outside battle. The
// party in three columns as on the status page; the target type decides
// the cursors and the targets; every change the use makes is reported in
// the message window, a use that changes nothing is undone. Started by the
// force page, the bag page and the personal-items page into the menu
// work's sub_ctrl_ts2 (use_act_type 1 a force, 2 a member's item by slot,
// 3 a bag item; the owner is view_party_no, -1 the bag). init_menu_07 is
// declared in ui/ruv_pages.h.
#pragma once
#include "base/types.h"
#include "game/game_env.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _RUV_WORK;
struct _PC_PARAM_WORK;

// A target's values before a use, turned into the change after it.
struct RUV_07_CHANGE {
  s32 lv, exp, hp, fp, state;
  _PC_PARAM_BLOCK etc_up;
};

struct RUV_07_WORK {
  _RUV_WORK* w;
  _TsSys* cur_tp[3];
  s32 jump[2];
  f32 alpha_scale;
  char fnt_data[3][16];  // [2] the count or cost in the title
  _EASY_SPR* spr_ctrl[12];
  _EASY_FNT* fnt_ctrl[11];
  _EASY_FNT* fnt_ctrl2[3][11];
  _EASY_LINE* line_ctrl[12];
  char fnt_data2[3][11][16];
  char name[3][33];
  char title[33];
  s32 type;  // the target type (19 read as 1)
  s32 col;   // the cursor's column
  s32 proc;
};

// The twelve parameters the change messages name, in their order.
struct RUV_07_PARAM {
  const char* name;
  s32 field;  // 16-bit field of _PC_PARAM_BLOCK (pc_block numbering)
};
extern const RUV_07_PARAM ruv_07_param[12];

extern const _EASY_SPR_TBL spr_tbl_07[12];
extern const _EASY_FNT_TBL fnt_tbl_07[11];
extern const _EASY_FNT_TBL (&fnt_tbl2_07)[11];
extern const _EASY_LINE_TBL line_tbl_07[12];
extern const s16 font_07_pos_tbl[3];

void ctrl_menu_07(_TsSys* tp);
void dest_menu_07(_TsSys* tp);
void ruv_07_chara_info_update(RUV_07_WORK* p);

// The change record of a target now.
RUV_07_CHANGE ruv_07_record(const _PC_PARAM_WORK* pc);
// w (taken before the use) becomes the change (after minus before, the
// block's fields as 16-bit values); true when the use counts as a change
// of the target: lv, exp, hp, state (and fp for an item) differ, or the
// block differs for a force, or for an item a parameter changed whose
// range in the item row `act_no` is a single value.
s32 diff_map_status(const _PC_PARAM_WORK* param, RUV_07_CHANGE* w, s32 type, s32 act_no);
// Puts back character id's values before an item's use that changed
// nothing: the record `before` and the banked experience exp2 (which the
// record does not hold), then recomputes the character.
void ruv_07_undo(s32 id, const RUV_07_CHANGE& before, s32 exp2);
// The target type as the page reads it (19 is 1).
s32 ruv_07_type(s32 use_act_mode);
// The party slots a decide acts on, for the target type, the owner
// (view_party_no, -1 the bag) and the cursor's column; their number.
s32 ruv_07_targets(const _RUV_WORK* w, s32 type, s32 col, s32 out[3]);
// The item a use spends: the bag's item id (use_act_type 3), or the id in
// the owner's personal slot use_act_no (2); 0 for none, an id or a slot
// outside the bag or the 18 slots, or an owner without a record.
s32 ruv_07_item(const _RUV_WORK* w);
// The column the cursor starts on.
s32 ruv_07_start_col(const _RUV_WORK* w, s32 type);
