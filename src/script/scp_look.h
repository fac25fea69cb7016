// Heads, eyes and looks, and the body turns of an object (exported to scene
// modules; script/scp_look.cpp). Angles are 16-bit units (65536 a turn)
// except where a parameter says degrees. The head and eye calls start engine
// programs and return at once; the body turns hold the calling task.
// See docs/objects.md ("Heads and looks").
#pragma once
#include "base/types.h"
#include "script/scp_talk.h"

struct _OBJECT;

// The eyes of obj's model: -1 blinking, 0 open, 1 half closed, 2 closed.
// Nothing without a model (as for every head call below).
void scp_obj_eye(_OBJECT* obj, s32 anime);
// The head to an absolute angle in degrees over frame frames: axis 0 turns
// it sideways, any other axis tilts it. Sets scp_stat 0x800.
void scp_obj_head_rot(_OBJECT* obj, s32 angle, s32 frame, s32 axis);
// The head towards tgt_pos over 2 x frame frames; flag 1 takes the tilt
// from opt (degrees, positive up), any other flag aims it at the point.
void scp_obj_look_pos(_OBJECT* obj, const f32 tgt_pos[4], s32 flag, s32 frame, s32 opt);
// As scp_obj_look_pos towards tgt's turn point; a null tgt sends the head
// back over frame frames and clears scp_stat 0x800.
void scp_obj_look_obj(_OBJECT* obj, _OBJECT* tgt, s32 flag, s32 frame, s32 opt);
// The head back over frame frames, scp_stat 0x800 cleared. The third word
// is not read.
void scp_obj_look_off(_OBJECT* obj, s32 frame, s32 = 0);
// Turns the body towards pos, |turn| / opt units a frame, for opt + 1
// frames (opt below 1 counts as 1), in the turn motion when it turns at all;
// then the player stands in 101 and any other object is back in its motion.
void scp_obj_turn(_OBJECT* obj, const f32 pos[4], s32 opt);
// Turns the facing to rot over opt frames (the folded difference / opt a
// frame), then sets rot exactly; opt 0 or less sets it at once. The turn
// motion plays when the plain difference is a degree (182) or more.
void scp_obj_turn2(_OBJECT* obj, s32 rot, s32 opt);
