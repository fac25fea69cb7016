// The battle results: the kill record, the rewards of the defeated enemies
// (experience, money, drops, level rises), the broken-part list and the
// result messages of each special-battle kind. See docs/battle.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct ITEM_PARAM_SHEET_TAG;

// Drop chances by class, out of 40960 after x 10.
extern const s32 result_item_par[8];

inline constexpr s32 BTL_ITEM_STANDS = 81;  // equipment that lets a member at 0 HP count as standing
inline constexpr s32 BTL_BREAK_ITEM_COUNT_MAX = 53;  // listed broken parts
inline constexpr s32 BTL_MONEY_MAX = 999999999;
inline constexpr s32 BTL_RESULT_CODE_NO_WIN = 0x10;
inline constexpr s32 BTL_RESULT_CODE_DROPS_ONLY = s32(0x80000001u);

// battle_result_end / _battle_result_one opt bits.
namespace btl_reward {
inline constexpr s32 MONEY = 0x1, EXPERIENCE = 0x2, DROPS = 0x4, ALL = 0x7;
}

// Records a defeated enemy (its work and its stat at death) for the
// rewards; the record holds BTL_RESULT_MAX, later ones are refused with a
// development line.
void battle_result_ene_add(_ENE_PARAM_WORK* ene, s32 stat);
void battle_equip_break_add(ITEM_PARAM_SHEET_TAG* row);

void _battle_result_one(_BTL_RESULT* r, _ENE_PARAM_WORK* ene, s32 stat, s32 opt);
void battle_result_end(_BTL_RESULT* r, s32 opt);

// Members counted as standing (hp above 0, or wearing the item that lets
// one at 0 count); 0 on a time-out or a failed kill order.
s32 battle_result_standing();
// The win grade by the frames left: 8, 4, 2 or 1.
s32 battle_result_grade(s32 frames_left);

// The result sequences of the special-battle kinds 0 and 4, 1, 2, 3, 5.
void battle_result_msg_all(s32 mode, s32 opt);
void battle_result_msg_all2(s32 mode, s32 opt);
void battle_result_msg_all3(s32 mode, s32 opt);
void battle_result_msg_all4(s32 mode, s32 opt);
void battle_result_msg_all5(s32 mode, s32 opt);
// Their steps.
void battle_result_msg1(s32 mode, s32 opt);
void battle_die_msg1(s32 mode, s32 msg, s32 opt);
void battle_win_msg1(s32 mode, s32 msg, s32 opt);
void battle_exp_msg1(s32 mode, s32 msg);
void battle_lvup_msg1(s32 mode, s32 msg, s32 msg2);
void battle_item_msg1(s32 mode, s32 msg);
void battle_break_item_msg();
