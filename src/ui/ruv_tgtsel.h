// The battle target select page: a sub-page of the force and item pages
// that drives the battle's own target cursor and sub-target marks, confirms
// the choice into ruv_ret and hands back through the menu work's
// use_act_no (1 confirmed, 0 not). init_menu_tgtsel is declared in
// ui/ruv_pages.h; it answers null when a revival finds nobody fallen.
#pragma once
#include "base/types.h"
#include "battle/btl_if.h"

struct _TsSys;
struct _RUV_WORK;

enum : s32 {
  RUV_TGT_FALLEN = 0x1,  // the targets are fallen party members
  RUV_TGT_FIXED = 0x2,   // fixed targets: confirmed at once
};

struct RUV_TGTSEL_WORK {
  _RUV_WORK* w;
  s32 flg;
  s32 decision;
  _BATTLE_OBJECT* tgt_bak;
  // The page's own bookkeeping.
  _BTL_CHARA_STATE* bw;             // the acting member's battle state
  FORCE_PARAM_SHEET_TAG* force;     // the action's force row
  ITEM_PARAM_SHEET_TAG* item;       // the item row, for an item
  s32 type;                         // the target type
  _BTL_CHARA_STATE* fallen[3];
  s32 fallen_c;
  s32 pc_idx;                       // the party cursor's entry, -1 none
  s32 party_side;                   // type 19: 1 while on the party side
};

// The fallen members: party slots 0..2 of GameEnv2 whose record has a
// battle state with a fallen bit, in slot order; slots without a record
// or battle state are skipped.
s32 ruv_tgt_fallen(_BTL_CHARA_STATE* out[3]);
void ctrl_menu_tgtsel(_TsSys* tp);
void dest_menu_tgtsel(_TsSys* tp);
