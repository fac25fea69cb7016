// The module's own copy of the scripts' motion set-up: the module's calls
// reach it (or the scene's own), the main program's calls keep the main
// program's copy.
#include <cstdio>
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kLookMotion = 166, kSeatMotion = 107;
constexpr s32 kLookTurnMin = 800, kLookFrames = 15;
}  // namespace

SCP_LIB void scp_set_motion_init(_OBJECT* obj, s32 mot, s32 eye, s32 shadow) {
  if (!obj) return;
  if (eye == -1) eye = scp_get_motdef_eye_close(mot);
  if (shadow == -1) shadow = scp_get_motdef_shadow_off(mot);
  if (eye) scp_obj_eye(obj, 2);
  if (shadow) scp_obj_shadow(obj, 0);
  if (mot == kLookMotion && obj->mdl) {
    const s32 ry = obj->mdl->head_rot[1], rx = obj->mdl->head_rot[0];
    printf("ry=%d\n", ry);
    if (ry >= kLookTurnMin || ry <= -kLookTurnMin) {
      head_rotate2(obj->mdl, kLookFrames, 360.0f * static_cast<f32>(rx) / 65536.0f, 0.0f, 0.0f);
      scp_obj_turn2(obj, static_cast<s32>(static_cast<u32>(obj->rot[1]) + static_cast<u32>(ry)), kLookFrames);
    }
  }
  if (mot == kSeatMotion) scp_seat_shrink(obj);
}
