// The viewer's free camera, steered by GameCube pad 0.
#include "game/viewer_cam.h"
#include <cmath>
#include "engine/vq_cam.h"
#include "engine/vq_dbg.h"
#include "engine/vq_mtx.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "sdk/pad.h"

_CAMERA _gViewerCaemra;
_CAMERA* gViewerCaemra = &_gViewerCaemra;

void viewer_camera_init(_CAMERA* cam) {
  _CAMERA* c = cam ? cam : &_gViewerCaemra;
  camera_init(c);
  c->view[0] = 0.0f, c->view[1] = -20.0f, c->view[2] = -40.0f;
  c->rx = -0.261799f;
  c->near_z = 1.0f, c->far_z = 10000.0f;
  c->fov = 30.0f;
  c->projection = CalcCameraProjection(c->fov);
  c->base[0] = -42.0f, c->base[1] = -30.0f, c->base[2] = -1.0f;
  // Type 4, the viewer camera's type in the frame's camera step, so that the
  // step steers it (type 3 would make it a script camera without a script
  // record, which never moves).
  c->type = 4, c->stat = 0;
}

namespace {
// The eye on the orbit about base: (0, 0, -distance) turned by the angles
// (z, then y, then x).
void orbit(_CAMERA* c) {
  const f32 d = CalcDistance(c->view, c->base);
  PushMatrix();
  UnitCurMatrix();
  RotateZRad(c->rz);
  RotateYRad(c->ry);
  RotateXRad(c->rx);
  const f32 back[3] = {0.0f, 0.0f, -d};
  f32 off[3];
  ApplyCurMatrix33(off, back);
  PopMatrix();
  for (s32 i = 0; i < 3; ++i) c->view[i] = c->base[i] + off[i];
}

void steer(_CAMERA* c) {
  const _CN_DATA& p = CnData[0];
  const u32 on = p.cnt;
  f32 a = 0.00872665f, m = 0.5f;
  if (on & PAD_BUTTON_B) a *= 4.0f, m *= 10.0f;
  const bool up = on & PAD_BUTTON_UP, down = on & PAD_BUTTON_DOWN, left = on & PAD_BUTTON_LEFT,
             right = on & PAD_BUTTON_RIGHT;
  if ((flag_bit(DSW_VIEWER_ORBIT) || flag_bit(DSW_VIEWER_ORBIT2)) && (up || down || left || right)) {
    if (up) c->rx += a;
    if (down) c->rx -= a;
    if (left) c->ry -= a;
    if (right) c->ry += a;
    orbit(c);
    return;
  }
  if (on & PAD_BUTTON_Y) {
    if (up) c->fov -= m;
    if (down) c->fov += m;
    if (left) c->rz += a;
    if (right) c->rz -= a;
    return;
  }
  if (up) c->rx += a;
  if (down) c->rx -= a;
  if (left) c->ry -= a;
  if (right) c->ry += a;
  if (on & PAD_TRIGGER_L) c->view[1] -= m;
  if (on & PAD_TRIGGER_R) c->view[1] += m;
  const f32 s = std::sin(c->ry), co = std::cos(c->ry);
  if (p.aly < -64) c->view[0] += m * s, c->view[2] += m * co;
  else if (p.aly > 64) c->view[0] -= m * s, c->view[2] -= m * co;
  if (p.alx < -64) c->view[0] -= m * co, c->view[2] += m * s;
  else if (p.alx > 64) c->view[0] += m * co, c->view[2] -= m * s;
}
}  // namespace

void viewer_camera_move() {
  if (!gViewerCaemra) {
    gViewerCaemra = &_gViewerCaemra;
    viewer_camera_init(gViewerCaemra);
  }
  _CAMERA* c = gViewerCaemra;
  if (!dbg_menu_num() && !GameDebugMenu) steer(c);
  c->rx = RoundRad(c->rx), c->ry = RoundRad(c->ry), c->rz = RoundRad(c->rz);
  c->projection = CalcCameraProjection(c->fov);
  camera_calc_matrix(c);
}
