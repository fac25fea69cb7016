// Party character parameters: the run-time record of each character, built
// from the character sheet, its level-ups, the sum of its gains, equipment
// and licences, and the values derived from them.
#pragma once
#include "base/types.h"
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

// Ranges kept by pc_param_add.
inline constexpr s32 PC_LV_MAX = 99;
inline constexpr s32 PC_EXP_MAX = 9999999;
inline constexpr s32 PC_PARAM_MAX = 999;

// Field models: object id PC_MODEL_BASE + model code.
inline constexpr s32 PC_MODEL_BASE = 2000;
inline constexpr s32 PC_MODEL_DEFAULT = 2001;  // ids 0, 7 and above 15
inline constexpr s32 PC_MODEL_CHARA3_STORY = 2015;
inline constexpr u32 PC_MODEL_STORY_FLAG = 30;
// Model code of a character id (0 for ids without a model).
s32 pc_model_code(s32 id);

// Called by the sheet walk of the character sheet: zero every record, then
// one call per converted row (kind 0 header, 1 level row), in sheet order.
// pc_param_build_end(false) drops what was built when the sheet is refused.
void pc_param_build_begin();
void pc_param_build_row(int kind, void* row);
void pc_param_build_end(bool ok);

PC_PARAM_SHEET_LV_TAG* find_PC_PARAM_SHEET_LV(s32 n, s32 lv);
PC_PARAM_SHEET_LV_TAG* find_exp_PC_PARAM_SHEET_LV(s32 n, s32 exp);
s32 pc_lvup_calc(s32 ignored, s32 n, s32 lv);
void pc_param_add(_PC_PARAM_BLOCK* dst, const _PC_PARAM_BLOCK* a, const _PC_PARAM_BLOCK* b);
void pc_param_update(s32 n);
void pc_equip_update(s32 n);
_PC_PARAM_WORK* pc_param_find(s32 n);
_PC_EQUIP* pc_equip_get(s32 n);
s32 pc_param_id(const _PC_PARAM_WORK* pc);
s32 pc_param_model(const _PC_PARAM_WORK* pc);
s32 pc_equip_check(const _PC_PARAM_WORK* pc, s32 item);
s32 pc_item_check(const _PC_PARAM_WORK* pc, s32 item);
s32 pc_param_attack(const _PC_PARAM_BLOCK* b);
s32 pc_param_defense(const _PC_PARAM_BLOCK* b);
f32 pc_param_bonbon_scale(const _PC_PARAM_WORK* pc, s32 raw);
// The record of character n when it was built from the sheet (header and
// level rows), without updating it; null otherwise.
_PC_PARAM_WORK* pc_param_rec(s32 n);
