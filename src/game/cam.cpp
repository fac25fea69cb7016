#include "game/cam.h"
#include "game/game_env.h"

f32 ViewScreenMatrix[4][4];
_CAMERA* CurrentCamera;
f32 BillboardMatrixY[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
_CAMERA* CurrentCameraPush;

namespace {
_CAMERA* CamPush;
s32 free_cam;
constexpr u32 kFreeCameraSwitch = 3843;
}  // namespace

void camera_init(_CAMERA* cam) {
  cam->base[0] = cam->base[1] = cam->base[2] = -30.0f;
  cam->rx = cam->ry = cam->rz = 0.0f;
  cam->look[0] = 0.0f;
  cam->look[1] = -10.0f;
  cam->look[2] = 0.0f;
  cam->range = 40.0f;
  cam->limit = 999.0f;
  cam->type = 0;
  cam->stat = 0;
  cam->projection = 700.0f;
  cam->offset = -35.0f;
  cam->near_z = 1.0f;
  cam->far_z = 10000.0f;
  cam->other_work = nullptr;
}

void camera_push() {
  CamPush = CurrentCamera;
  free_cam = flag_bit(kFreeCameraSwitch);
  flag_bit_clr(kFreeCameraSwitch);
}

void camera_pop() {
  if (CurrentCamera) {
    CurrentCamera = CamPush;
    if (free_cam) flag_bit_set(kFreeCameraSwitch);
  }
  free_cam = 0;
  CamPush = nullptr;
}
