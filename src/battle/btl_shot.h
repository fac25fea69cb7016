// The bonbon throw: bonbon_shot launches one throw (the player's, taken
// from bsys, or a choreography's request), bonbon_ctrl flies it frame by
// frame with its hit volume, and bonbon_shot_init starts a member's trails.
// See docs/bonbon.md.
#pragma once
#include "base/types.h"
#include "battle/bhit.h"
#include "battle/btl.h"
#include "battle/btl_line.h"

struct _TsSys;
struct _PS2_MODEL;

// Request flag bits.
inline constexpr s32 SHOT_ETC_TGT_POS = 0x4;  // end at tgt_pos instead of the target's
inline constexpr s32 SHOT_ETC_OWN_OBJ = 0x8;  // fly the given obj / mdl (no bonbon work)

// A choreography's shot request (the caller owns it; the throw writes back).
struct _BONBON_SHOT_ETC {
  _BATTLE_OBJECT* obj;   // with SHOT_ETC_OWN_OBJ: placed at shot_pos
  _PS2_MODEL* mdl;       // with SHOT_ETC_OWN_OBJ: flies and carries the volume
  _BTL_CHARA_STATE* bw;  // the thrower
  _BATTLE_OBJECT* tgt;
  f32 pos[4];       // where the bonbon was at the flight's end
  f32 shot_pos[4];  // start without a bonbon work
  f32 tgt_pos[4];   // with SHOT_ETC_TGT_POS: the end point
  f32 pow;          // charge 0..1
  f32 damage_scl;
  f32 speed_scl;    // speed factor; hit radius 4 x speed_scl
  f32 x, y;         // aim -1..1
  s32 hit_eff;      // hit level
  s32 hit_func;     // handler 0..3
  s32 hit;          // 1: ended by a hit
  s32 end;          // 1: ended otherwise (the caller may set it to stop)
  s32 flag;
  _BHIT_INFO* bh;   // the shot's volume while it flies
  void* main_work;  // the _BONBON_SHOT_WORK while it flies
};

// Shot work flag bits.
namespace shot_flag {
inline constexpr s32 PIERCE = 0x1, SWEEP_R = 0x2, SWEEP_L = 0x4, SIDE = 0x8, CURVE = 0x10, FLY_ON = 0x20,
                     HOMING = 0x40;
}  // namespace shot_flag

struct _BONBON_WORK;

// One flying shot.
struct _BONBON_SHOT_WORK {
  f32 mv[4], end_pos[4], prev_pos[4];
  f32 speed;
  s32 flag;  // shot_flag::
  s32 life;  // frames the flight may last
  f32 st_pos[4], posv[4];
  f32 posscl, pospow;  // curve parameter t and bulge strength
  s32 bonbon_pow, bonbon_x, bonbon_y;
  s32 end;  // 1 when the whole throw is over
  s32 hit;  // set by the volume when it is spent
  u32 hit_id;
  f32 size, g;
  f32 hm_a, hm_b;  // steering toward the target and along the course
  _BATTLE_OBJECT* tgt;
  _BATTLE_OBJECT* obj;
  _BONBON_WORK* bonwork;
  _BONBON_SHOT_ETC* etc;
  _BHIT_INFO* bh;
  // The shot's own: thrower, flying model, volume row and attack values.
  _BTL_CHARA_STATE* bw;
  _PS2_MODEL* mdl;
  _BHIT_TEMPLATE tmpl;
  _BHIT_ATTACK at;
};

extern const _BHIT_TEMPLATE bonbon_hit_tbl;
extern const _BHIT_ATTACK bonbon_hit_atk_tbl;
extern const _D3LINE_ARG bon_line_tbl_1, bon_line_tbl_2, bon_line_tbl_3;

// Bonbon parts that change a player's throw.
inline constexpr s32 BON_PART_SWEEP_FULL = 60, BON_PART_SWEEP = 96, BON_PART_HOMING = 80, BON_PART_STRAIGHT = 83,
                     BON_PART_CHIME = 73;
inline constexpr s32 BON_PART_CATCH_PROOF = 69;
inline constexpr s32 BON_SE_CHIME = 1086;

// The player's throw (null: blocks in the battle task until it is over) or
// a request's (returns at once; the caller polls hit and end).
void bonbon_shot(_BONBON_SHOT_ETC* req);
void bonbon_ctrl(_TsSys* task);
// The thrower's trails started (nothing without a bonbon work).
void bonbon_shot_init(_BTL_CHARA_STATE* bw);

// The launch values of a throw of charge c (0..1), pure of any state.
struct ShotLaunch {
  f32 speed, hm_a, hm_b, k;
};
ShotLaunch bonbon_shot_launch(f32 c, bool normal);
