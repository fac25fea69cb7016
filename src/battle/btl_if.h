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
  s32 ctrl;        // control bits: BTL_CTRL_FALLEN
  void* bonwork;   // the member's bonbon work in battle
};
inline constexpr s32 BTL_CTRL_FALLEN = 0x14;  // either bit: the member has fallen
inline constexpr s32 BTL_STAT_OUT = 0x10;     // an enemy out of action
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

// A targetable battle object of the enemy side.
struct _BATTLE_OBJECT {
  f32 tgt_pos[4];  // where the target cursor points
  s32 model_id;
  s32 x, y, z;     // formation row, height class and column
  _BTL_CHARA_STATE* bw;
};

// Where tgt lies as seen from pos facing rot (65536 units a turn), by the
// turn t = CalcP2PTurn(tgt, pos, rot) (rot itself when the points meet).
// opt 0: 1 for -8192 < t < 8192 (ahead), 3 for 8192 <= t < 24576, 2 for
// -24575 <= t <= -8192, else 0 (behind); opt 1: 1 for -16384 < t < 16384
// (the front half), else 0; any other opt: 3 for 0 <= t < 32768, else 2.
s32 battle_calc_target_dir(const f32 pos[4], const f32 tgt[4], s32 rot, s32 opt);

// The state kind when it is a revival (7, 31 or 32), else 0.
s32 state_type_check_life(s32 type);

// The battle's target lists, its target cursor and sub-target marks, and
// the action formulas, as the menu's target page uses them. STAND-INS
// (battle/btl_target_stubs.cpp) answering from btl_tgt_stub, each with a
// trace line.
inline constexpr s32 BTL_ENUM_MAX = 16;     // entries of the target lists
inline constexpr s32 BTL_SUB_TGT_MAX = 37;  // sub-target marks
inline constexpr s32 BTL_TGT_ALL_MAX = 1 + BTL_SUB_TGT_MAX;  // GetTargetAll's list
extern _BATTLE_OBJECT* btl_obj_enum[BTL_ENUM_MAX];
extern s32 btl_obj_enum_c;
extern _BTL_CHARA_STATE* pc_stat_enum[BTL_ENUM_MAX];
extern s32 pc_stat_enum_c;
void battle_ene_enum(_BATTLE_OBJECT* excluded, s32 opt, s32 flag);
void battle_pc_enum(s32 opt);
_BATTLE_OBJECT* GetTargetCur();
_BTL_CHARA_STATE* GetTargetCurBtl();
// The target under the cursor and every sub-target into list (room for
// BTL_TGT_ALL_MAX); their number.
s32 GetTargetAll(_BTL_CHARA_STATE** list);
void SetTargetCur(_BATTLE_OBJECT* obj, s32 opt);
void SetTargetCurPC(_BTL_CHARA_STATE* st, s32 opt);
void SetSubTargetCur(_BATTLE_OBJECT* obj);
void SetSubTargetCurPC(_BTL_CHARA_STATE* st);
void SubTargetCurOffAll();
void TargetCurOn();
void SetOnBtl2DDrawFlg(s32 bits);
void SetOffBtl2DDrawFlg(s32 bits);
// One frame of the enemy cursor from the first pad: 0 no move, 1 moved,
// 2 down with no enemy further down.
s32 target_select(s32 opt);
void param_calc(s32 kind, _BTL_TGT_WORK* work);
// What the stand-ins answer from: the enemies of the battle (tests fill
// them; the party members are the battle gauges, get_pc_gauge_btl), the
// target cursor and the marks.
struct BtlTgtStub {
  _BATTLE_OBJECT ene[BTL_ENUM_MAX];
  s32 ene_n;
  s32 cur_on;
  _BATTLE_OBJECT* cur;      // the enemy under the cursor
  _BTL_CHARA_STATE* cur_pc; // or the member under it
  _BTL_CHARA_STATE* sub[BTL_SUB_TGT_MAX];
  s32 sub_n;
  s32 draw_flg;
};
extern BtlTgtStub btl_tgt_stub;
void btl_tgt_stub_reset();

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
// encounter) answering the battle's result (1 won; 0 lost with mode != 0,
// or no battle), the pending forced encounter (0 none), the read-ahead's hook.
s32 encount_func(s32 mode);
s32 encount_tile_get();
void current_floor_enemy_read();
// Test hook: the forced encounter encount_tile_get answers and the result
// encount_func answers.
struct BtlLoopStub {
  s32 tile;
  s32 result;
};
// Random encounters off and on: bit 0 of GameEnv.flag.
void encounut_off();
void encounut_on();

// One battle-object draw record: a model drawn at pos, rot, scale with
// color[3] its alpha.
struct _BTL_OBJ_DRAW {
  _PS2_MODEL* model;
  u32 obj_stat;
  s32 stat;
  f32 pos[4];
  s32 rot[4];  // 65536 to a turn
  f32 scale[4];
  f32 color[4];
  f32 shadow_color[4];
  f32 outline_color[4];
  f32 shadow_alpha;
  f32 shadow_pos[4];
};
inline constexpr u32 kBtlObjStatDefault = 525099;
// STAND-INS (battle/btl_obj_stubs.cpp), with trace lines: the record reset
// (scales and colours 1.0, obj_stat 525099, stat = stat | 1), and its model
// drawn.
void btl_obj_clear(_BTL_OBJ_DRAW* rec, s32 stat);
void battle_obj_draw(_BTL_OBJ_DRAW* rec);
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
