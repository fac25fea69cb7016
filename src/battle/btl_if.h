// What the main program calls of the battle subsystem. Battle is not built
// yet: src/battle/btl_stubs.cpp answers for most of it; the chance check
// (btl_param_per.cpp) is the real one.
#pragma once
#include "base/types.h"

struct _PC_PARAM_WORK;
struct _PS2_MODEL;
struct ITEM_PARAM_SHEET_TAG;
struct FORCE_PARAM_SHEET_TAG;

// A combatant's battle state. Only the fields the party rules read and write
// are here; the battle unit completes the record.
struct _BTL_CHARA_STATE {
  s32 stat;        // state bits
  s32 energy_add;  // energy gained per control frame: the speed parameter
  s32 hp, hp_max, fp, fp_max;
};
inline constexpr s32 BTL_STAT_POWER_UP = 0x04000000;    // power doubled
inline constexpr s32 BTL_STAT_SPEED_DOWN = 0x08000000;  // speed halved

// The work of one battle action: its targets and what it does to them. Only
// the fields the item rules and the menu's target page use are here; the
// battle unit completes the record.
inline constexpr s32 BTL_TGT_MAX = 33;  // targets of one action
struct _BTL_TGT_WORK {
  _BTL_CHARA_STATE* main_tgt;     // the chosen main target
  s32 tgt_c;                      // number of targets, 0..BTL_TGT_MAX
  _BTL_CHARA_STATE* tgt[BTL_TGT_MAX];
  _BTL_CHARA_STATE* bw;           // the acting combatant
  FORCE_PARAM_SHEET_TAG* force;   // the force used (or the item's force)
  ITEM_PARAM_SHEET_TAG* item;     // the item used, if any
};

void battle_free();
// The hit volumes (battle/bhit.h): deletes every one attached to the model;
// the frame pass.
void bhit_obj_delete(_PS2_MODEL* mdl);
void bhit_calc();
void btl_obj_ctrl_update();
void btl_obj_draw_update(s32 mode);

// 1 with the chance of class `rate`: 0 never, 1 always, k = 2..8 one in
// 2^(k-1). A class below 0 never passes; one above 8 counts as 8.
s32 param_per_check(s32 rate);

// Party-side operations of the battle rules.
void battle_pc_equip_end(_BTL_CHARA_STATE* bw, _PC_PARAM_WORK* pc);
void battle_equip_break_add(ITEM_PARAM_SHEET_TAG* row);
void btl_equip_effect_change(void* bonwork);
void force_param_calc(s32 type, _BTL_TGT_WORK* work, s32 opt);
void map_force_calc(s32 chara_id, s32 force_id, ITEM_PARAM_SHEET_TAG* item);
// Test hook of the map_force_calc stand-in: while `on`, a force (id 1 or
// more) on a character with a record adds hp and fp to its save record,
// held to 0 .. the maximum in effect.
struct MapForceStub {
  s32 on;
  s32 hp, fp;
};
extern MapForceStub map_force_stub;

// STAND-INS until battle is built (battle/btl_loop_stubs.cpp), each leaving
// a trace line: one random-encounter step (it takes a pending forced
// encounter), the pending forced encounter (0 none), the read-ahead's hook.
void encount_func(s32 mode);
s32 encount_tile_get();
void current_floor_enemy_read();
// Test hook: the forced encounter encount_tile_get answers.
struct BtlLoopStub {
  s32 tile;
};
extern BtlLoopStub btl_loop_stub;

// The battle position of a formation slot: row 0..2 (front, centre, back),
// slot in the row, area (height class 0..2).
void battle_pos_get(f32 out[4], s32 row, s32 slot, s32 area);
// Makes the next encounter check start a battle with this encounter row (0 = none).
void encount_tile_set(s32 id);

// Chooses the encounter row of the floor (current_floor) and sets the
// scene's encounter parameters from it. STAND-IN (battle/btl_stubs.cpp).
void encount_set_floor(const char* floor);
// The scene's random-encounter maximum and rate. STAND-IN (battle/btl_stubs.cpp).
void encount_param_set(s32 max, f32 rate);

// The one countdown timer (whole seconds, one a 30 frames while running and
// not paused, held at 0). STAND-IN (battle/btl_stubs.cpp): a task that
// counts and draws nothing, with trace lines. StartBattleTimer2 does nothing
// while a timer exists; flg bit 0 puts it in control group 1, which outlives
// the scene's tasks, bit 1 starts it paused. The others answer -1 without a
// timer.
void StartBattleTimer2(s32 time, s32 max, s32 flg);
s32 PauseBattleTimer();
s32 DePauseBattleTimer();
s32 GetBattleTimer();
void EndBattleTimer2();

// Sets the battle 2D draw flag word; -1 switches all battle 2D drawing on.
// STAND-IN (battle/btl_stubs.cpp) with a trace line.
void SetBtl2DDrawFlg(s32 flg);
