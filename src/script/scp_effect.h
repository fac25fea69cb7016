// Effects, forces and coatings of scripts, the sounds an effect needs, and
// the world positions of a model's named nodes (exported to scene modules;
// script/scp_effect.cpp). Nothing here blocks: the effects play as effect
// tasks in later frames, the sounds load in the background.
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _EFFECT_PLAY_WORK;

// The primitive list of the particle effects drawn from now on: n modulo 3
// (unsigned) 0 TransPrim, 1 TransPrim4; 2 leaves the choice as it was, with
// a development line.
void scp_effect_set_prim(s32 n);
// The named effect of the effect, force or coating pack played at (x, y, z)
// without rotation; null when the pack has no such effect.
_EFFECT_PLAY_WORK* scp_effect_play(const char* name, f32 x, f32 y, f32 z);
_EFFECT_PLAY_WORK* scp_force_play(const char* name, f32 x, f32 y, f32 z);
_EFFECT_PLAY_WORK* scp_coating_play(const char* name, f32 x, f32 y, f32 z);
// Null does nothing. The fade stops the effect's sounds first.
void scp_effect_stop(_EFFECT_PLAY_WORK* eff);
void scp_effect_stop_fade(_EFFECT_PLAY_WORK* eff, s32 frame);
// Queues every sound group of the effect pack's effect `name`, in order,
// into sound slot `group` without waiting; nothing for a missing name.
void scp_effect_load_se(s32 group, const char* name);
// The node `name` of obj's model: its index, dst its world position from
// the model's last pose; -1 (dst untouched) without a model or such a node.
s32 scp_get_null_pos(f32 dst[4], _OBJECT* obj, const char* name);
// Poses obj's model at its present frame: the blend when link and a blend
// runs, else the frame (int)(f + add) within the motion (f keeps its whole
// part). Without a model or a motion nothing, with a development line.
void scp_calc_null_pos(_OBJECT* obj, s32 add, s32 link);
