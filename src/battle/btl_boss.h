// The boss battle: the body's phases with its shield cycle, the form
// changes under cut-in cameras and the four bits of the last phase.
// The work is the enemy task work `_BTL_BOSS_WORK` (battle/btl_sys.h), kept
// in `bsys.boss` for the body. See docs/battle_boss.md.
#pragma once
#include "base/types.h"
#include "battle/btl_sys.h"

struct _BHIT_INFO;
struct _SPARK_PARAM;

// One shield step (opt 0); opt 1 repeats each frame until the cycle has
// come back to its first effect (started) or the body is down; opt 2
// stops before that effect is started again, down or not.
void boss_0_0_eff_func(_BTL_BOSS_WORK* k, s32 opt);
// The shield box's call-back: sparks by the shot's hit level; 0.
s32 boss_damage_callback(_BHIT_INFO* own, _BHIT_INFO* shot);
// The spark record of a shot of hit level n (one burst per level).
_SPARK_PARAM boss_spark_param(s32 n);

// Whether bit k (0..3) acts at carrier frame `frame` with d bits (0..3)
// destroyed.
bool boss_bit_acts(s32 frame, s32 k, s32 d);

// One frame of the last phase in the body's task: the damage look when
// the bits alive have changed (its motions waited out), the bits gliding
// to or riding the carrier of the bits destroyed, acting on its schedule.
// False once no bit is alive.
bool boss_bit_phase(_BTL_BOSS_WORK* k);

// The work let go: its effects unbound and stopped, its shield box
// deleted, `bsys.boss` cleared when it is this work, and then the cut-ins
// still loaded ended (free_cut_ins) or only forgotten (a scene change
// frees them). Called by the release before the work is freed and when
// the body's task is ended from outside.
void boss_work_unbind(_BTL_BOSS_WORK* k, bool free_cut_ins = true);

// The five cut-in sub-fields of the arena loaded into `fld_cam` (task
// code), the first one's camera up; all null outside a boss battle.
void boss_cut_in_load();

// A cut-in on `fld_cam`[n]: begun, one frame, ended (the entry freed).
enum class BossCut { BEGIN, STEP, END };
void boss_cut_in(s32 n, BossCut op);
