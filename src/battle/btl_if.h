// What the main program calls of the battle subsystem: the records
// (battle/btl.h), the encounters (battle/btl_encount.h), the battle spine
// (battle/btl_sys.h) and the party-side rules; what is not built yet is
// answered by the stand-ins named below.
#pragma once
#include "base/types.h"

#include "battle/btl.h"
#include "battle/btl_encount.h"
#include "battle/btl_param.h"
#include "battle/btl_sys.h"
#include "battle/btl_hud.h"
#include "battle/btl_target.h"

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
// The target cursor, its marks and the draw flag: battle/btl_hud.h (the
// action formulas: battle/btl_param.h).
inline constexpr s32 BTL_SUB_TGT_MAX = TARGET_SUB_NUM;  // sub-target marks
inline constexpr s32 BTL_TGT_ALL_MAX = 1 + BTL_SUB_TGT_MAX;  // GetTargetAll's list
// The aim and the target lists: battle/btl_target.h.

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
// Brings a bonbon work's equipment effects in step with the member's
// equipment (battle/btl_bonbon.cpp); null does nothing.
void btl_equip_effect_change(_BONBON_WORK* w);

// The whole battle from the encounter roll to the return to the field
// (battle/btl_seq.cpp): mode 0 from the field, else a scripted battle.
// 0 when no battle could start or a scripted battle was lost, else 1.
s32 encount_func(s32 mode);

// The countdown clock and the draw flag: battle/btl_hud.h.
