// Eye animation of a model's eye textures. So far only the calls model
// set-up and release make exist; src/engine/vq_face_stubs.cpp answers for them.
#pragma once
#include "engine/types.h"

struct _PS2_MODEL;

// -1: automatic blinking; n: the eye textures show image n.
void set_eye_anime(_PS2_MODEL* mdl, s32 anime);
// Ends the model's eye program, if any, and clears its `eye_anime`.
void del_eye_anime(_PS2_MODEL* mdl);
