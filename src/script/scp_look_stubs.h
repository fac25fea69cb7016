// STAND-INS for the head, eye and turn operations of the scripts until their
// unit is built (script/scp_look_stubs.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;
// Eye image of the object's model: -1 automatic blinking, 0 open, 1 half
// closed, 2 closed.
void scp_obj_eye(_OBJECT* obj, s32 anime);
// Turns the object towards pos over opt + 1 frames.
void scp_obj_turn(_OBJECT* obj, f32* pos, s32 opt);
// Turns the object to facing rot over opt frames.
void scp_obj_turn2(_OBJECT* obj, s32 rot, s32 opt);
