// Wandering characters and scripted moves of objects along points
// (script/scp_walk.cpp). The state of a wander or a resumable route lives in
// the object's character entry (wander_proc, wander_time, wander_time2,
// wander_pos); see docs/scripts.md.
#pragma once
#include "base/types.h"

struct _OBJECT;

// The speed of a scripted move: Walk 3.0, Slow 1.5, Run 4.5, Creep 0.75 units
// a frame; any other value walks at 1.5. An enum class, so that a range
// written in its place does not compile.
enum class ScpMoveSpeed : s32 { Walk = 0, Slow = 1, Run = 2, Creep = 3 };
f32 scp_move_speed(ScpMoveSpeed opt);

// The idle motion that ends a walk in motion mot: 101, 157 for 157, 120 for 124.
s32 scp_walk_idle_motion(s32 mot);

// One frame of a wanderer's stand-and-walk machine (call once a frame from
// its script): type 0 a disc of radius range0 about the entry's home, type 1
// a rectangle of half widths range0 (x) and range1 (z). opt is the walk
// motion. Only while seeking a target does it hold the task (a frame for
// each rejected target).
void _scp_wandering(_OBJECT* obj, f32 range0, f32 range1, s32 type, s32 opt, s32 = 0);
void scp_wandering(_OBJECT* obj, s32 opt, s32, f32 range0);
void scp_wandering(_OBJECT* obj, s32 opt, s32, s32 range0) = delete;  // the radius is a float
void scp_wandering_rectangle(_OBJECT* obj, s32 opt, s32, f32 range0, f32 range1);
void scp_wandering_rectangle(_OBJECT* obj, s32 opt, s32, s32 range0, s32 range1) = delete;
// The wander home moves to pos (the entry's pos, all four words).
void scp_wandering_root_set(_OBJECT* obj, const f32 pos[4]);

// 1 when obj could walk straight to pos without hitting a wall, stepping by
// its speed (no frame passes; the object is put back). With opt non-zero a
// hit pulls pos's x and z back to the last free point. A speed of 0 or less
// answers 0, and so does a way that is not finite or on which a step no
// longer moves the object (so far out that a step is lost in the position's
// precision): the check takes at most the steps its distance needs.
s32 scp_obj_move_check_wall(f32 pos[4], _OBJECT* obj, s32 opt);
// Steps taken by every scp_obj_move_check_wall so far (what a test counts).
extern u64 scp_check_wall_steps;

// Walks obj along max points (x, y, z, w) in walk motion mot; the last point
// is reached within range. flag: 0 walls and objects ignored, 1 opens doors,
// 2 doors and exits, 3 resumable route stopping at points with a facing w
// >= 0, 4 keeps the facing, 5 as 0 ending in mot. Task code. Answers 0 at the
// last point (or without obj), 1 interrupted by a talk, 2 given up blocked
// (1 and 2 with flag 3 only).
s32 _scp_obj_move(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt, s32 flag);
s32 scp_obj_move(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt);
s32 scp_obj_move_nodir(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt);
s32 scp_obj_move_atb(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt, s32 flag);

// Walks num objects (10 at most) at once, each to its point and within its
// range, in walk motion mot. The low byte of opt selects the speeds (0 3.0,
// 1 1.5, 2 4.5, 3 0.75, 4 1.5 less 5% for each later object, other 3.0);
// bit 0 also turns each object on arrival, in 16 frames, to its point's w.
// Task code.
void scp_obj_move_separat(_OBJECT** obj, f32 (*pos)[4], const f32* range, s32 num, s32 mot, s32 opt);
