// STAND-IN for the head-and-eye unit until it is built: no eye program is
// made, so a model's eyes keep image 0.
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"

void set_eye_anime(_PS2_MODEL*, s32) {}
void del_eye_anime(_PS2_MODEL* mdl) {
  if (mdl) mdl->eye_anime = nullptr;
}
