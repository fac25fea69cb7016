// Placing objects and the party, saving and testing motions, collision and
// talk zones, head heights, alpha fades and the fly-to-a-point of a picked
// object (exported to scene modules; script/scp_place.cpp). Only the fades
// (types 0, 1, 3, 4) and scp_obj_get_anim hold the calling task.
// See docs/objects.md ("Placement and fades").
#pragma once
#include "base/types.h"

struct _OBJECT;

// The motion scp_obj_set_motnum keeps for scp_obj_get_motnum, one slot for
// every object and script; 101 at the start and after every restore.
extern s32 stock_motnum;

// Puts the object at x, y, z (pos w kept) facing rot, which is stored as
// given. No floor fit, no collision test. A null object: nothing, with a
// development line (as for every operation below that needs one).
void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z);
// Lines the party up behind pos (x, y, z, facing as a float): member n
// 15 x n units behind, all facing the truncated w; color3 within 0..1
// becomes every member's alpha, other values leave the alphas alone.
// Nothing unless the player leads the party.
void scp_party_posi_row_ex(const f32 pos[4], f32 color3);
// Both collision radii (r, char_r) become radius.
void scp_obj_set_hit_range(_OBJECT* obj, f32 radius);
// The talk radius and talk angle.
void scp_obj_talk_set(_OBJECT* obj, f32 talk_r, f32 talk_a);
// Keeps the object's motion number in stock_motnum.
void scp_obj_set_motnum(_OBJECT* obj);
// Links the object to stock_motnum, then stock_motnum is 101 again.
void scp_obj_get_motnum(_OBJECT* obj);
// 1 when the object's current motion is mot, else 0.
s32 scp_obj_mot_check(_OBJECT* obj, s32 mot);
// The top of the head into dst x, y, z (w untouched): the node "Frame_a"
// with opt 0, else (or without that node) the top of the model's real
// bounding box above the feet, 2.8692 higher for the party characters 1, 2,
// 3, 120 and 141 on the hover board. 0 without a model (dst untouched).
s32 scp_obj_get_head_height(f32 dst[4], _OBJECT* obj, s32 opt);
// Type 0 fades obj out over value frames, 1 in; 2 sets the party members'
// alpha at once to value clamped to 0..1; 3 and 4 fade the members out and
// in. For the party types a non-null obj leaves the leader out. Each fade
// steps at the call and returns in the frame it reaches 0 or 1.
void scp_obj_set_alpha(_OBJECT* obj, s32 type, f32 value);
// Flies obj to pos at speed units a frame while it shrinks to nothing (opt
// 0) or grows to full size; 1 on arrival (at pos exactly, the final scale),
// 0 when it already stands there (horizontally). A speed of 0 or less
// arrives at once. Clears stat 0x8.
s32 scp_obj_get_anim(_OBJECT* obj, const f32 pos[4], f32 speed, s32 opt);
