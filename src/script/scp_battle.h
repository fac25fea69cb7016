// Scripted battles, the encounter switch and the battle counters, the
// attribute-map walls of the scripts, and the bonbon that floats beside a
// party character (its work is the bonbon object module's, declared here
// once for both sides).
#pragma once
#include "base/types.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"

struct _OBJECT;
struct _PC_PARAM_WORK;
struct _PS2_MODEL;
struct _RESOURCE_WORK;

// One scripted battle's request: the child task that runs the battle keeps
// it in its own block, so a waiter ended early leaves nothing to write into.
struct ScpBattleReq {
  s32 end;   // 1 once the battle is over
  s32 id;    // the encounter fought
  s32 mode;  // passed to the battle
  s32 ret;   // the battle's result
};
// Stack block of the child task that runs the battle.
inline constexpr s32 kScpBattleStack = 0x20000;
inline constexpr s32 kBattleCountMax = 999999;

// Runs battle `id` (mode for the battle; kind 3 a kind-3 battle, any other
// non-zero kind pays no money) and waits for it; the battle's result.
s32 scp_battle_start(s32 id, s32 mode, s32 kind);
void scp_battle_off();
void scp_battle_on();
s32 scp_battle_win_check();
s32 scp_battle_lose_check();
// Adds amount to the count, held to 0..999,999.
void scp_battle_win_calc(s32 amount);
void scp_battle_lose_calc(s32 amount);

// Every wall of the current map numbered wall takes the state's bits (0
// open, 1 closed, other an exit).
void scp_change_wall_atb(s32 wall, s32 state);
// The collision walls of the map part with uid: sw != 0 adds them as a
// common wall block, 0 deletes that block. Nothing for a uid the map lacks.
void scp_wall_atb_uid(s32 uid, s32 sw);

// ---- The bonbon ----
inline constexpr s32 kBonbonMax = 8;
// The bonbon work of a party character (its object's `user`), made and
// freed by the bonbon object module.
struct _FLD_BONBON_WORK {
  s32 init;                 // bonbon draws counted, at most 10; put on the node while below 4
  _PS2_MODEL* res;          // the loaded bonbon model the clones are made from
  s32 bon_c;                // bonbons: 1 or 2
  _PS2_MODEL* bon[kBonbonMax];
  s32 bon_link[kBonbonMax];  // the owner's nodes "Frame_bonbon1", "Frame_bonbon2" (-1 none)
  f32 bon_mot_pos[kBonbonMax][4];  // the node's world position, each frame
  f32 bon_pos[kBonbonMax][4];      // where the bonbon is drawn
  f32 bon_mv[kBonbonMax][4];       // its velocity
  _BATTLE_OBJECT draw;      // how the bonbon is drawn (btl_obj_clear at the set-up)
  f32 move_scl;   // velocity kept from frame to frame
  f32 pos_scl;    // share of the way to the node each frame
  f32 pos_scl2;   // easing towards the node when put on it
  f32 speed_scl;  // pull towards the node, times the owner's speed
  _PC_PARAM_WORK* param;
  s32 flag;       // bit 0: stays at bon_pos
  // Host bookkeeping: the owner's position last frame.
  f32 prev_pos[4];
};
// Bit 0 of the work's flag = (sw != 0).
void scp_bonbon_switch(_OBJECT* obj, s32 sw);
// Copies the node position of bonbon n (0..7) into out.
void scp_bonbon_get_null(_OBJECT* obj, s32 n, f32 out[4]);
void scp_bonbon_set_pos(_OBJECT* obj, s32 n, const f32 pos[4]);
// The bonbon's scale from the owner's parameters; 1.0 without bonbon work.
f32 scp_bonbon_get_scale(_OBJECT* obj);
