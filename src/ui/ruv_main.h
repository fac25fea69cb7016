// The menu's work and its result record, shared by the menu task, its pages
// and the menu services (ui/ruv_data.h).
#pragma once
#include "base/types.h"
#include "ui/n_easy.h"

struct _TsSys;
struct _BTL_TGT_WORK;

// The menu work: allocated and cleared when a menu starts, handed to every
// page, freed late when the menu ends.
struct _RUV_WORK {
  s32 mode;  // 0 the field menu, else 16 x category + entry (battle forms 2, 3, 5)
  s32 proc;  // state 0..9
  s32 flg;   // 0x1 page running, 0x2 page asks to close, 0x8 field paused, 0x10 closing
  s32 time;
  f32 alpha_scale;
  f32 alpha_scale3, alpha_scale4, alpha_scale5;
  _TsSys* sub_ctrl_ts;
  _TsSys* sub_ctrl_ts2;
  s32 party_num;
  s32 party_id[3];
  s32 view_party_no;
  s32 use_act_type;  // 1 force, 2 item carried by a member, 3 bag item
  s32 use_act_mode;  // its target type
  s32 use_act_no;
  f32 sub_win_pos[4];
  _EASY_SPR spr_ctrl[31];
  _EASY_SPR spr_ctrl2[30];
  _EASY_SPR spr_ctrl3[2];
  _EASY_SPR spr_ctrl4[2];
  _EASY_SPR spr_ctrl5[2];
  _EASY_FNT fnt_ctrl[11];
  _EASY_FNT fnt_ctrl2[30];
  _EASY_FNT fnt_ctrl3[3];
  _EASY_FNT fnt_ctrl4[3];
  _EASY_FNT fnt_ctrl5[2];
};

// The menu's result record, cleared at every start: `ret` 0 while the menu
// runs, 1 once it has closed; the battle action chosen.
struct ruv_ret_work {
  s32 ret;
  s32 action;    // 1 when a battle action was chosen
  s16 act_type;  // 1 force, 2 item
  s8 act_chara;  // the acting member's character id
  s8 act_slot;   // the battle-item slot used
  s32 act_no;    // force or item id
  _BTL_TGT_WORK* w;
};
