// The developer free camera: orbits a centre, turns or moves on the first
// GameCube pad, and shows where it is.
#include <cmath>
#include "engine/vq_dbg.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"

namespace {
constexpr u32 kLeft = 0x1, kRight = 0x2, kDown = 0x4, kUp = 0x8, kDirs = 0xF;
constexpr u32 kSlow = 0x20, kRise = 0x40, kOrbit = 0x500, kOnModel = 0x100, kTurn = 0x800;
constexpr f32 kAngleStep = 0.0349066f;  // 2 degrees
constexpr f32 kDeg = 57.29578f;
constexpr u32 kSpeedTextSwitch = 3849;
constexpr f32 kLevel = 1e-6f;  // a view ray flatter than this never meets the ground

// The viewing direction of a camera's angles (as camera_calc_direction
// derives them from a direction).
void forward(f32 dst[3], f32 rx, f32 ry) {
  dst[0] = std::cos(rx) * std::sin(ry);
  dst[1] = -std::sin(rx);
  dst[2] = std::cos(rx) * std::cos(ry);
}

// The orbit's centre: the followed model while A is held, else where the
// view ray meets the ground (the last such point when the ray is level).
void orbit_centre(f32 c[3], const _CAMERA& cam, u32 cnt) {
  const _PS2_MODEL* m = cam.obj ? cam.obj->mdl : nullptr;
  if (cnt & kOnModel && m) {
    c[0] = m->pos[0];
    c[1] = m->flag & 0x4 ? -m->pos[1] : -m->pos[2];
    c[2] = m->flag & 0x4 ? m->pos[2] : m->pos[1];
    return;
  }
  f32 f[3];
  forward(f, cam.rx, cam.ry);
  if (std::fabs(f[1]) > kLevel) {
    const f32 t = -cam.view[1] / f[1];
    old_pos[0] = cam.view[0] + t * f[0];
    old_pos[1] = 0.0f;
    old_pos[2] = cam.view[2] + t * f[2];
  }
  for (int i = 0; i < 3; ++i) c[i] = old_pos[i];
}

void orbit(_CAMERA& cam, u32 cnt, f32 a) {
  f32 c[3];
  orbit_centre(c, cam, cnt);
  const f32 d = std::sqrt((cam.view[0] - c[0]) * (cam.view[0] - c[0]) + (cam.view[1] - c[1]) * (cam.view[1] - c[1]) +
                          (cam.view[2] - c[2]) * (cam.view[2] - c[2]));
  if (cnt & kUp) cam.rx -= a;
  if (cnt & kDown) cam.rx += a;
  if (cnt & kLeft) cam.ry += a;
  if (cnt & kRight) cam.ry -= a;
  f32 f[3];
  forward(f, cam.rx, cam.ry);
  for (int i = 0; i < 3; ++i) cam.view[i] = c[i] - d * f[i];
}

void turn(_CAMERA& cam, u32 cnt, f32 a) {
  if (cnt & kUp) cam.rx += a;
  if (cnt & kDown) cam.rx -= a;
  if (cnt & kLeft) cam.ry -= a;
  if (cnt & kRight) cam.ry += a;
}

void move(_CAMERA& cam, u32 cnt, f32 s) {
  const f32 sy = s * std::sin(cam.ry), cy = s * std::cos(cam.ry);
  if (cnt & kUp) cam.view[0] += sy, cam.view[2] += cy;
  if (cnt & kDown) cam.view[0] -= sy, cam.view[2] -= cy;
  if (cnt & kLeft) cam.view[0] -= cy, cam.view[2] += sy;
  if (cnt & kRight) cam.view[0] += cy, cam.view[2] -= sy;
  if (cnt & kRise) cam.view[1] -= s;
}

void text(const _CAMERA& c) {
  db_printf(14, 16, "Camera");
  if (flag_bit(kSpeedTextSwitch)) db_printf(544, 72, "SPD:%03d", BattleSpeed);
  db_printf(14, 38, " X %.1f", double(c.view[0]));
  db_printf(14, 60, " Y %.1f", double(c.view[1]));
  db_printf(14, 82, " Z %.1f", double(c.view[2]));
  db_printf(14, 126, "RX %.1f", double(c.rx * kDeg));
  db_printf(14, 148, "RY %.1f", double(c.ry * kDeg));
  db_printf(14, 170, "RZ %.1f", double(c.rz * kDeg));
  db_printf(14, 214, "PJ %.1f", double(c.projection));
  db_printf(14, 236, "NZ %.1f", double(c.near_z));
  db_printf(14, 258, "FZ %.1f", double(c.far_z));
}
}  // namespace

void debug_camera_calc(_DEBUG_CAMERA* d) {
  _CAMERA& cam = d->cam;
  const u32 cnt = CnData[0].cnt;
  const f32 slow = cnt & kSlow ? 0.25f : 1.0f;
  if (cnt & kOrbit && cnt & kDirs) {
    orbit(cam, cnt, kAngleStep * slow);
  } else if (cnt & kTurn) {
    turn(cam, cnt, kAngleStep * slow);
  } else {
    move(cam, cnt, slow);
  }
  cam.rx = RoundRad(cam.rx);
  cam.ry = RoundRad(cam.ry);
  cam.rz = RoundRad(cam.rz);
  camera_calc_matrix(&cam);
  text(cam);
}
