// What the enemy action routines share: the motion steps with the rule for
// motions the object lacks, the tests of the combatant's state, the record,
// the energy charge and the trace lines (btl_ene_act.cpp).
#pragma once
#include "battle/btl_ene.h"
#include "battle/btl_sys.h"

namespace btl_ene_impl {
using C = _BTL_CHARA_STATE;

// Enemy motion numbers of the motion list.
namespace mot {
inline constexpr s32 IDLE = 1, DAMAGE = 2, DEATH = 3, DEATH2 = 4, ESCAPE_IN = 6, RUN = 7, GUARD_IN = 8, GUARD = 9,
                     GUARD_OUT = 10, SLEEP_IN = 12, SLEEP = 13, WAKE = 14, DODGE = 22, CATCH = 23, HOLD = 24,
                     THROW_BACK = 25;
}

inline bool down(const C* b) { return (b->ctrl & btl_ctrl::DEAD) || (b->stat & btl_stat::FATAL); }
inline bool interrupted(const C* b) { return (b->ctrl & btl_ctrl::REACT) != 0; }
inline bool new_hit(const C* b) { return (b->ctrl & (btl_ctrl::REACT | btl_ctrl::STAGGER)) != 0; }
inline _BTL_ENE_ACTION* record(const C* b) { return static_cast<_BTL_ENE_ACTION*>(b->action_p); }
s32 id_of(const _BATTLE_OBJECT* w);

// Whether the object's list holds motion n.
bool has(_BATTLE_OBJECT* w, s32 n);
// Switch to / blend to motion n; a motion the list lacks is skipped (a
// development line).
void set(_BATTLE_OBJECT* w, s32 n);
void link(_BATTLE_OBJECT* w, s32 n);
// Motion n (the one switched to) has ended; at once when the object lacks
// it or has no motion.
bool ended(_BATTLE_OBJECT* w, s32 n);
inline bool blending(const _BATTLE_OBJECT* w) { return w->motlnk.p != nullptr; }
// Alpha lowered by d, held to 0..1.
void fade(_BATTLE_OBJECT* w, f32 d);
// T of the guard, dodge and catch: the record's value, or 150..599 drawn.
s32 stance_time(const C* b);
// The record's energy: done 1 for an action that did not take place.
void spend(C* b, s32 done);
// Appended to the battle's result, hit volumes gone.
void record_defeat(_BATTLE_OBJECT* w, const char* how);
// A white text at the enemy's position lifted by `lift`.
void text_over(_BATTLE_OBJECT* w, const char* text, f32 lift);

void begun(_BATTLE_OBJECT* w, const char* what);
void finished(_BATTLE_OBJECT* w, const char* what);
}  // namespace btl_ene_impl
