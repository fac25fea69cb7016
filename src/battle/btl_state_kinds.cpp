// The state kinds of the damage calculation: each kind's stat bits, its
// timer pairs, its message and whether it stops the combatant or helps it.
#include "battle/btl_param_impl.h"

using C = _BTL_CHARA_STATE;

namespace {
// Pairs pointers to members, not values, so one constant row can reach the counters of whichever
// combatant it is applied to.
constexpr BtlTimerPair P(s32 C::*t, s32 C::*a) { return {t, a}; }
// Named because they are needed twice. Kind 33 has bits 0xe0, which is 0x20, 0x40 and 0x80
// together, and lists the sleep, poison and paralysis pairs; kind 41 joins 0x10000000 with 0x8000
// and so lists kDefAll after its own pair.
constexpr BtlTimerPair kSleep = P(&C::s_sleep_time, &C::s_sleep_actc),
                       kPoison = P(&C::s_poison_time, &C::s_poison_actc),
                       kParalysis = P(&C::s_paralysis_time, &C::s_paralysis_actc),
                       kDefAll = P(&C::s_def_all_time, &C::s_def_all_actc);
// Both are plain true and only mark the column: S belongs in the fourth, H in the fifth. The third
// column is the message, kind + 12 for kinds 1..14 (sleep 13, dancing 26) and 0 from kind 30 on.
constexpr bool H = true, S = true;  // help kind, stops
// Fills row 0 and the unused kinds 15..29, keeping the table indexed directly by kind. Dropping
// one would shift every later kind.
constexpr BtlStateKind kNone{};
// Kind 7 is a death here; btl_param_set.cpp turns it into a revival on a
// different member of the attacker's own side.
const BtlStateKind kKinds[BTL_STATE_KIND_MAX + 1] = {
    kNone,
    {0x20, {kSleep}, 13, S, false},
    {0x40, {kPoison}, 14, false, false},
    {0x80, {kParalysis}, 15, S, false},
    {0x100, {P(&C::s_seal_time, &C::s_seal_actc)}, 16, false, false},
    {0x20000, {P(&C::s_confusion_time, &C::s_confusion_actc)}, 17, false, false},
    {0x400000, {P(&C::s_blindness_time, &C::s_blindness_actc)}, 18, false, false},
    {0x800, {P(&C::s_death_time, &C::s_death_actc)}, 19, false, false},
    {0x40000, {P(&C::s_death_w_time, &C::s_death_w_actc)}, 20, false, false},
    {0x80000, {P(&C::s_death_g_time, &C::s_death_g_actc)}, 21, false, false},
    {0x100000, {P(&C::s_extinguish_time, &C::s_extinguish_actc)}, 22, false, false},
    {0x200000, {P(&C::s_extinguish2_time, &C::s_extinguish2_actc)}, 23, false, false},
    {0x800000, {P(&C::s_weakness_f_time, &C::s_weakness_f_actc)}, 24, false, false},
    {0x1000000, {P(&C::s_wating_time, &C::s_wating_actc)}, 25, S, false},
    {0x1000, {P(&C::s_dancing_time, &C::s_dancing_actc)}, 26, S, false},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,  // 15..22
    kNone, kNone, kNone, kNone, kNone, kNone, kNone,         // 23..29
    {0x200, {P(&C::s_recovery_time, &C::s_recovery_actc)}, 0, false, H},
    {0x400, {P(&C::s_revive_time, &C::s_revive_actc)}, 0, false, H},
    {0, {}, 0, false, H},
    {0xe0, {kSleep, kPoison, kParalysis}, 0, S, false},
    {0x2000, {P(&C::s_atk_up_time, &C::s_atk_up_actc)}, 0, false, H},
    {0x4000, {P(&C::s_def_up_time, &C::s_def_up_actc)}, 0, false, H},
    {0x8000, {kDefAll}, 0, false, H},
    {0x10000, {P(&C::s_absent_time, &C::s_absent_actc)}, 0, false, false},
    {0x2000000, {P(&C::s_shield_time, &C::s_shield_actc)}, 0, false, H},
    {0x4000000,
     {P(&C::s_overlimit_time, &C::s_overlimit_actc), P(&C::s_overlimit_time_keep, &C::s_overlimit_actc_keep)},
     0, false, H},
    {0x8000000, {P(&C::s_speed_down_time, &C::s_speed_down_actc)}, 0, false, false},
    {0x10008000, {P(&C::s_floating_time, &C::s_floating_actc), kDefAll}, 0, false, H},
    {0x20000000, {P(&C::s_immunity_time, &C::s_immunity_actc)}, 0, false, H},
    {0x40000000, {P(&C::s_avoid_time, &C::s_avoid_actc)}, 0, false, H},
    {0, {}, 0, false, H},  // 44: GameEnv encount_off
};
}  // namespace

// Kind 0, negative kinds and those above the maximum give null, which the caller must check. An
// unused kind such as 20 is within range and gives a pointer to its empty row, so a result that is
// not null does not prove the kind has any effect.
const BtlStateKind* btl_state_kind(s32 k) { return k >= 1 && k <= BTL_STATE_KIND_MAX ? &kKinds[k] : nullptr; }
