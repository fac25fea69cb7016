// The press, field and target-moving choreographies (f006 … f213) and the
// steps they share: a combatant pressed flat a step at a time and springing
// back, the effect bound for the force's end while it still plays, and a
// node of an effect's model. See docs/forces.md.
#pragma once
#include "force/force.h"

// Frames a press or spring back takes from full height to flat.
inline constexpr f32 FORCE_PRESS_STEPS = 8.0f;

// One frame of the press on g, s its full scale: held down 30 frames;
// unless it guards everything (stat 0x8000) its object sinks an eighth of
// its standing height toward the floor, its height scale an eighth of
// 0.95 s.y toward 0.05 s.y, its width and depth a tenth of s over eight
// toward 1.1 s.
void force_press_step(_BTL_CHARA_STATE* g, const f32 s[4]);
// One frame of the spring back: ctrl 0x8000 cleared, then (unless g is an
// enemy that is down, outside an event) the press undone by one step.
void force_spring_back(_BTL_CHARA_STATE* g, const f32 s[4]);
// The bound end-back effect while it has not ended, else null.
_EFFECT_PLAY_WORK* force_bound_effect(_FORCE_WORK* w);
// World position of node `name` of p's models (w 1); (0, 0, 0) without p,
// a model or the node. True when found.
bool force_effect_node(const _EFFECT_PLAY_WORK* p, const char* name, f32 v[4]);
// Whether g is down: ctrl 0x4 or one of the fatal states.
bool force_target_down(const _BTL_CHARA_STATE* g);
// Whether the actor of t is on the enemy side.
bool force_enemy_actor(const _BTL_TGT_WORK* t);
// Entry n at the box point of node `name` of every target (on the floor,
// y 0, when asked), each bound in turn.
void force_play_each_box(_FORCE_WORK* w, s32 n, const char* name, bool floor);
// Plays force-pack entry n at pos (no rotation); null when missing.
_EFFECT_PLAY_WORK* force_play(s32 n, const f32 pos[4]);

void f006_func(_FORCE_WORK* w);
void f026_func(_FORCE_WORK* w);
void f040_func(_FORCE_WORK* w);
void f042_func(_FORCE_WORK* w);
void f052_func(_FORCE_WORK* w);
void f055_func(_FORCE_WORK* w);
void f194_func(_FORCE_WORK* w);
void f197_func(_FORCE_WORK* w);
void f210_func(_FORCE_WORK* w);
void f212_func(_FORCE_WORK* w);
void f213_func(_FORCE_WORK* w);
// Pass r of field id (26 or 140): the targets standing now listed into L
// (the action's force, item, charge and L's end words kept), their results
// computed when there are any; answers the count.
s32 force_field_pass(_FORCE_WORK* w, _BTL_TGT_WORK* L, s32 id, s32 r);
// Tests: force 26's count of started fields.
s32 f026_play_count();
