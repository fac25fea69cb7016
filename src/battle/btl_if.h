// What the main program calls of the battle subsystem: the records
// (battle/btl.h), the encounters (battle/btl_encount.h), the battle spine
// (battle/btl_sys.h) and the party-side rules; what is not built yet is
// answered by the stand-ins named below.
#pragma once
#include "base/types.h"

#include "battle/btl.h"
#include "battle/btl_encount.h"
#include "battle/btl_sys.h"

struct _PC_PARAM_WORK;
struct _PS2_MODEL;
struct ITEM_PARAM_SHEET_TAG;
struct FORCE_PARAM_SHEET_TAG;

inline constexpr s32 BTL_CTRL_FALLEN = btl_ctrl::DEAD | btl_ctrl::DOWN;  // either bit: the member has fallen
inline constexpr s32 BTL_STAT_OUT = 0x10;     // an enemy out of action
inline constexpr s32 BTL_STAT_POWER_UP = 0x04000000;    // power doubled
inline constexpr s32 BTL_STAT_SPEED_DOWN = 0x08000000;  // speed halved

// Where tgt lies as seen from pos facing rot (65536 units a turn), by the
// turn t = CalcP2PTurn(tgt, pos, rot) (rot itself when the points meet).
// opt 0: 1 for -8192 < t < 8192 (ahead), 3 for 8192 <= t < 24576, 2 for
// -24575 <= t <= -8192, else 0 (behind); opt 1: 1 for -16384 < t < 16384
// (the front half), else 0; any other opt: 3 for 0 <= t < 32768, else 2.
s32 battle_calc_target_dir(const f32 pos[4], const f32 tgt[4], s32 rot, s32 opt);

// The state kind when it is a revival (7, 31 or 32), else 0.
s32 state_type_check_life(s32 type);

// The target lists battle_ene_enum and battle_pc_enum: battle/btl_entry.h.
// The battle's target cursor and sub-target marks, and the action
// formulas, as the menu's target page uses them. STAND-INS
// (battle/btl_target_stubs.cpp) answering from btl_tgt_stub, each with a
// trace line.
inline constexpr s32 BTL_SUB_TGT_MAX = 37;  // sub-target marks
inline constexpr s32 BTL_TGT_ALL_MAX = 1 + BTL_SUB_TGT_MAX;  // GetTargetAll's list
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
// What the stand-ins answer from: the target cursor and the marks.
struct BtlTgtStub {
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
// The battle objects' per-frame hooks (battle/btl_obj.h has the rest).
void btl_obj_ctrl_update();
void btl_obj_draw_update();

// 1 with the chance of class `rate`: 0 never, 1 always, k = 2..8 one in
// 2^(k-1). A class below 0 never passes; one above 8 counts as 8.
s32 param_per_check(s32 rate);

// Party-side operations of the battle rules.
void battle_pc_equip_end(_BTL_CHARA_STATE* bw, _PC_PARAM_WORK* pc);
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

// The whole battle from the encounter roll to the return to the field
// (battle/btl_seq.cpp): mode 0 from the field, else a scripted battle.
// 0 when no battle could start or a scripted battle was lost, else 1.
s32 encount_func(s32 mode);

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
