// Encounters: the field's encounter parameters, the roll while walking, the
// choice of encounter and area rows and the fill of the battle entry.
#pragma once
#include "battle/btl.h"

struct ENEMY_AREA_PARAM_SHEET_TAG;

inline constexpr s32 ENCOUNT_SUB_MAX = 16;
inline constexpr s32 ENCOUNT_ENEMY_ID_MAX = 64;  // 63 ids and the end mark

extern s32 encount_max;
extern f32 encount_rate;
extern s32 encount_time;
extern s32 encount_set_tile;
extern ENEMY_ENCOUNTER_SHEET_TAG* current_encounter_tag;
// The field's further rows in sheet order; null-terminated unless full.
extern ENEMY_ENCOUNTER_SHEET_TAG* current_encounter_tag_sub[ENCOUNT_SUB_MAX];
extern s32 enemy_id_tbl[ENCOUNT_ENEMY_ID_MAX];
extern s32 party_tmp[BTL_PC_MAX];

// The area row with its slot codes as written at load: row B 13 codes, C 8,
// F 9, each a signed byte.
struct ENCOUNT_AREA {
  s8 b[BTL_ROW_B], c[BTL_ROW_C], f[BTL_ROW_F];
};
struct _ENCOUNT_ENTRY_WORK {
  _BTL_ENTRY* entry;
  ENEMY_ENCOUNTER_SHEET_TAG* tile;
  ENEMY_AREA_PARAM_SHEET_TAG* area;
  s32 group_use_c;
  s32 group_use[BTL_GROUP_MAX];  // enemies placed per group; -1 closed
  ENCOUNT_AREA area_work;        // codes cleared as slots fill
};
extern _ENCOUNT_ENTRY_WORK encount_entry_work;

void encount_param_set(s32 max, f32 rate);
void encount_set_floor(const char* floor_name);
void encounut_off();
void encounut_on();
void encount_tile_set(s32 id);
s32 encount_tile_get();
s32 encount_tile_id_get(s32 opt);
s32 area_id_get_ENEMY_ENCOUNTER_SHEET(ENEMY_ENCOUNTER_SHEET_TAG* row, s32 opt);
s32 group_per_tbl_ENEMY_ENCOUNTER_SHEET(s32 code);
void entry_set_ENEMY_ENCOUNTER_SHEET(_BTL_ENTRY* entry, ENEMY_ENCOUNTER_SHEET_TAG* row,
                                     ENEMY_AREA_PARAM_SHEET_TAG* area, s32 opt);
s32 encount_entry_set_one(s32 group);
s32 encount_entry_check_area(s32 z, s32 x, s32 enemy_id);
void battle_entry_info_init(_BTL_ENTRY* entry, s32 id);
void battle_entry_model_add(_BTL_ENTRY* entry, s32 model_id);
void sp_battle_set(s32 kind);
void current_floor_enemy_read();

// The roll at the start of encount_func: -1 encounters are off (the battle
// answers 0), 0 no battle this frame (answers 1), 1 a battle starts.
s32 encount_roll(s32 mode);
// Back to the state before any field set its rows (tests).
void encount_test_reset();
