// The aura: the rare enemy that drops in spinning, drifts between free
// formation slots, stops and bobs, is knocked about by hits and bursts into
// one of its forces for the thrower's side when a bonbon is aimed at it.
// Its own control task (battle_aura_ctrl) does all of it; its ordinary
// enemy task idles. While it lives it holds bsys.btl_eff_smf. See
// docs/battle_aura.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"

struct _BHIT_INFO;
struct _BHIT_TEMPLATE;
struct _TsSys;

// Requests (`my_stat`) and running modes (`my_stat2`).
namespace aura_req {
inline constexpr s32 NONE = 0, PLAN = 1, STOP = 2, HIT = 4, HIT_SPIN = 5;
}
namespace aura_mode {
inline constexpr s32 MOVING = 0, STOPPED = 2;
}
// Motions of the aura's list.
namespace aura_mot {
inline constexpr s32 IDLE = 1, END = 3, DRIFT = 26;
}
inline constexpr s32 AURA_WAYPOINTS = 4;
inline constexpr s32 AURA_STOP_FRAMES = 180, AURA_END_FRAMES = 120, AURA_FADE_FROM = 31;
inline constexpr s32 AURA_TRIES = 300;  // start draws, and candidates of one waypoint
inline constexpr f32 AURA_STEP = 7.2f, AURA_FAR = 3000.0f, AURA_BLOCK = 0.76f;
inline constexpr s32 AURA_TURN_STEP = 0x222, AURA_TURN_HOLD = 0x2000, AURA_SPIN_STEP = 0x0E38;

// One aura's work, from the game heap, zeroed; freed by the task's done step.
struct _BTL_AURA_WORK {
  _BATTLE_OBJECT* obj;
  f32 next_pos[AURA_WAYPOINTS][4];  // waypoints (x, y, z, w)
  f32 hit_pos[4];                   // where the last hit came from
  f32 speed;                        // 0..1 per frame
  f32 down_range;                   // braking starts within it (half the leg)
  f32 bon_power;                    // the last body hit's strength, 0..1
  s32 pos_c, pos_max;
  s32 wait_c, wait_max;
  s32 my_stat;   // aura_req
  s32 my_stat2;  // aura_mode
  // The sphere volume, found again by its id and owner model at the end
  // (a release of the aura object may have deleted it already).
  u32 sphere_id;
  _PS2_MODEL* sphere_mdl;
  s32 sphere_made;
};

// Free slot numbers of rows F, C and B in ascending order, each ended by -1
// (room for a whole row and the mark).
extern s32 setF[BTL_ROW_F + 1], setC[BTL_ROW_C + 1], setB[BTL_ROW_B + 1];
extern const f32 away_pos[4];        // the fall-back point (0, 0, 250)
extern const _BHIT_TEMPLATE aura_tbl;  // the sphere: (0, 10, 0) on node 0, radius 2.0
extern f32 speed_f;                   // bobbing speed; kept from one aura to the next
// Back to a fresh machine's bobbing speed (tests).
void battle_aura_test_reset();

// Raises bsys.btl_eff_smf and starts the aura's task on w: nothing (a
// development line) when the heap has no room for the work or the task.
void battle_aura_entry(_BATTLE_OBJECT* w);
void battle_aura_ctrl(_TsSys* task);
void battle_aura_draw(_TsSys* task);
// The done step, however the task ends: the sphere deleted, volumes left
// pointing at the work cut loose, the work freed, btl_eff_smf lowered once.
void battle_aura_done(_TsSys* task);

// 1 when p is clear of every living ordinary enemy's volume; 0 when one
// blocks it, its place written to dst (when given).
s32 _battle_aura_pos_check(const f32* p, f32* dst);
// 1 when the way from start to goal is clear in steps of AURA_STEP.
s32 battle_aura_pos_check_f2(_BTL_AURA_WORK* a, const f32* goal, const f32* start);
// A random point within range of from, held to the arena.
void battle_aura_set_pos2(f32* dst, const f32* from, f32 range);
// The free slot nearest to from (the aura's own slot number left out): its
// place to dst and the aura's slot; 0 when none is free.
s32 battle_aura_set_target_pos_near(_BTL_AURA_WORK* a, f32* dst, const f32* from);
void battle_aura_get_no_enemy_pos();
// The body volume taken over and the sphere made.
void battle_aura_set_state(_BTL_AURA_WORK* a);

// The steps of the task.
void battle_aura_action_wait(_BTL_AURA_WORK* a);  // path planning
void battle_aura_action_move2(_BTL_AURA_WORK* a);
void battle_aura_action_target(_BTL_AURA_WORK* a, s32 mode);
void battle_aura_action_check(_BTL_AURA_WORK* a);
void battle_aura_action_damage(_BTL_AURA_WORK* a);
// One frame of bobbing.
void battle_aura_bob(_BATTLE_OBJECT* w);

// Hit callbacks of the sphere and of the body; both answer 0.
s32 battle_aura_hit(_BHIT_INFO* own, _BHIT_INFO* shot);
s32 battle_aura_hit2(_BHIT_INFO* own, _BHIT_INFO* shot);
void battle_aura_explosion(_BTL_CHARA_STATE* attacker, _BTL_CHARA_STATE* aura);
