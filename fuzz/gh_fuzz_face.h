// The head and eye programs, inert, for the fuzz targets that set up and
// release models: they run from the program lists, which these targets do
// not have, and read nothing of the image but the texture names the texture
// unit checks.
#pragma once
#include "engine/vq_face.h"

void set_eye_anime(_PS2_MODEL*, s32) {}
void del_face_anime(_PS2_MODEL*) {}
