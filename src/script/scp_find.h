// Finding objects by name, party place or character id, the drawing and
// collision switches of objects, and movies in the middle of an event
// (exported to scene modules; script/scp_find.cpp). Only the movie holds
// the calling task. See docs/objects.md ("Finding objects").
#pragma once
#include "base/types.h"

struct _OBJECT;

// The oldest live object whose character entry is named `name`; objects
// without an entry, or whose entry has no name, are never found.
_OBJECT* scp_find_object(const char* name);
// Party member n (0 the leader obj, up to 3) along the chain; null when obj
// is not the leader or the chain ends first.
_OBJECT* scp_find_object_party(_OBJECT* obj, s32 n);
// The party member of character id, by its place among the filled party
// slots; null when no slot holds it.
_OBJECT* scp_find_object_pc_id(s32 id);

// Each sets its stat bit when sw is non-zero, else clears it.
void scp_obj_visible(_OBJECT* obj, s32 sw);   // 0x1
void scp_obj_outline(_OBJECT* obj, s32 sw);   // 0x80000
void scp_obj_shadow(_OBJECT* obj, s32 sw);    // 0x20
void scp_obj_floor(_OBJECT* obj, s32 sw);     // 0x4
void scp_obj_wall(_OBJECT* obj, s32 sw);      // 0x2
void scp_obj_chit(_OBJECT* obj, s32 sw);      // 0x8
// The visible bit of party members 1 to 3; the leader is left alone.
void scp_obj_visible_party(_OBJECT* obj, s32 sw);
// The object's draw distance (0 or less: the map's).
void scp_obj_far_fadeout(_OBJECT* obj, f32 distance);

// Plays a movie full screen with every object hidden, every other script
// paused and the map undrawn. skip non-zero: a new press of the decide
// button (one made before the call does not count) stops it, and the call
// answers 1. opt 0x2 fades in over 30 frames; 0x4 fades out from 32 frames
// before the end. opt 0 restores the scene afterwards; any other opt leaves
// that to the caller.
s32 scp_movie_play(const char* name, s32 skip, s32 opt);
