// Party character parameters: the run-time record of each character and the
// calls the game flow makes on it. The rules themselves (level-ups, sums,
// equipment) come with the party-parameter unit; until then
// game/pc_param_stubs.cpp answers for them.
#pragma once
#include "engine/types.h"
#include "game/game_env.h"

struct PC_PARAM_SHEET_HEAD_TAG;
struct PC_PARAM_SHEET_LV_TAG;

// One per character id 0..19 (`pc_param_work`), zero until the character
// sheet has been loaded; it ties the save record in GameEnv to the sheet rows.
struct _PC_PARAM_WORK {
  _PC_PARAM_BLOCK now;        // parameters in effect
  _PC_PARAM_BLOCK equip_up;   // equipment and licence bonuses
  _PC_PARAM_BLOCK* lv_up;     // the save record's level gains
  _PC_PARAM_BLOCK* etc_up;    // the save record's other gains
  _PC_PARAM_BLOCK* btl_up;    // battle modifiers while in a battle, else null
  void* btl_stat;             // battle state while in a battle
  _PC_SAVE* save;             // the character's record in GameEnv
  PC_PARAM_SHEET_HEAD_TAG* tag;
  PC_PARAM_SHEET_HEAD_TAG* chara_tag;
  PC_PARAM_SHEET_LV_TAG* lv_tag;       // the current level's row
  PC_PARAM_SHEET_LV_TAG* lv_tag_root;  // the first level row
  s32 lv_num;
  s32 pc_id;
  s32 lv1_eb_size;
};

inline constexpr s32 PC_PARAM_NUM = 20;
extern _PC_PARAM_WORK pc_param_work[PC_PARAM_NUM];

PC_PARAM_SHEET_LV_TAG* find_PC_PARAM_SHEET_LV(s32 n, s32 lv);
s32 pc_lvup_calc(s32 ignored, s32 n, s32 lv);
void pc_equip_update(s32 n);
// Test hook of the stand-in: called by pc_equip_update with the character,
// so a test can do what the real rebuild does to the records.
extern void (*pc_equip_update_test_hook)(s32 n);
_PC_PARAM_WORK* pc_param_find(s32 n);
