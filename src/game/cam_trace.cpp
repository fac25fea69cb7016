// The field follow camera's step: keeps its distance behind the player,
// turns on the pad within the field's limits, looks up and down on the
// vertical stick, smooths, and keeps the line of sight off camera walls.
#include <algorithm>
#include <cmath>
#include "engine/vq_cam.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "ui/n_message.h"

namespace {
constexpr f32 AT_HEI_VAL = -3.186f;
constexpr f32 TRACE2_CAM_DIS_FREE = 0.4555f;
constexpr f32 TRACE2_CAM_LOOK_UP_MIN = 31.377f;
constexpr f32 LOOK_UP_VAL = -0.607f;
constexpr f32 LOOK_DOWN_VAL = -5.364f;
constexpr f32 kEyeUp = 5.97716f;      // height of the low eye's direction
constexpr f32 kEyeLow = 27.2889f;     // distance of the low eye
constexpr f32 kEyeCatchUp = 0.479f;   // share of the distance error mended a step
constexpr u32 kCameraLockSwitch = 3841;
constexpr u32 kTurnBackBit = 0x100000;
// Camera values of a field beyond this (or not numbers) are damaged.
constexpr f32 kEtcBound = 100000.0f;

f32 xz_len(f32 x, f32 z) { return std::sqrt(x * x + z * z); }

// A file limit: -1 becomes 0 (locked), 0 becomes -1 (no limit).
f32 turn_limit(f32 v) { return v == -1.0f ? 0.0f : v == 0.0f ? -1.0f : v; }

// p turned about the centre o by the 16-bit angle r in XZ.
void turn_about(f32 dst[3], const f32 p[3], const f32 o[3], s32 r) {
  const f32 s = vq_sin(r), c = vq_cos(r);
  const f32 x = p[0] - o[0], z = p[2] - o[2];
  dst[0] = o[0] + x * c - z * s;
  dst[1] = p[1];
  dst[2] = o[2] + x * s + z * c;
}

// The unit XZ direction from o to p; behind the object's facing when the
// two meet in XZ.
void xz_dir(f32* dx, f32* dz, const f32 p[3], const f32 o[3], const _OBJECT* obj) {
  const f32 x = p[0] - o[0], z = p[2] - o[2], d = xz_len(x, z);
  if (d > 0.0f) {
    *dx = x / d, *dz = z / d;
  } else {
    *dx = vq_sin(obj->rot[1]), *dz = vq_cos(obj->rot[1]);
  }
}

f32 toward(f32 v, f32 goal, f32 step) { return v < goal ? std::min(v + step, goal) : std::max(v - step, goal); }

// The field's camera values the step divides by and adds: all numbers and
// within the bound, else the camera stays (one development line a field).
bool etc_usable(const _FLD_ETC* e) {
  for (f32 v : {e->fov, e->height, e->dist, e->limit_l, e->limit_r, e->limit_u})
    if (!(std::fabs(v) <= kEtcBound)) {
      static const _FLD_ETC* told;
      if (told != e) debug_print_addf("camera: field camera values refused (%g %g %g %g %g %g)", double(e->fov),
                                      double(e->height), double(e->dist), double(e->limit_l), double(e->limit_r),
                                      double(e->limit_u));
      told = e;
      return false;
    }
  return true;
}

bool wall_in_height(const _ATB_KAB* k, f32 y) { return k && k->y1 <= y && y <= k->y0; }

// Ends a turn that met a limit: a step turn locks for a while.
void stop_turn(_TRACE_CAMERA* w) {
  if (w->proc == 1) {
    w->proc = 3;
    w->time2 = 0;
  } else {
    w->proc = 0;
  }
}

// Step 7: the turn of this frame in 16-bit units.
s32 pad_turn(_TRACE_CAMERA* w, const f32 look[3], const f32 at[3], u32 trg, u32 on, s32 arx) {
  const _OBJECT* obj = w->cam.obj;
  const bool back = (MPadData[0].trg & kTurnBackBit) != 0;
  if (back && (w->proc == 1 || w->proc <= 0)) {
    const s32 g = GetDiffAng2(obj->rot[1], CalcP2PAng(look, at));
    if (static_cast<s64>(g) * g >= 2560000) {
      w->rot = 0;
      w->rot_end = g;
      w->rot_add = std::clamp(g, -1600, 1600);
      w->proc = 2;
    }
    return 0;
  }
  if (w->proc == 3) {
    if (++w->time2 > 8) w->proc = 0;
    return 0;
  }
  if (w->proc == 1 || w->proc == 2 || w->proc == 4) {
    w->rot += w->rot_add;
    if (w->rot_add < 0 ? w->rot < w->rot_end : w->rot > w->rot_end) {
      w->proc = 0;
      return w->rot_add + w->rot_end - w->rot;
    }
    return w->rot_add;
  }
  if (trg & 0x40000 || trg & 0x80000) {
    const s32 side = trg & 0x40000 ? 1 : -1;
    w->proc = 1;
    w->rot_end = side * 0x1FFF;
    w->rot = w->rot_add = side * 0x640;
    return w->rot_add;
  }
  if (on & 0x10000) return 0x320;
  if (on & 0x20000) return -0x320;
  if (arx * arx > 0x400) return f2i_sat(6.25f * static_cast<f32>(arx));
  return 0;
}

// Step 8: keeps the viewing direction within -R ... L.
s32 limit_turn(_TRACE_CAMERA* w, const f32 look[3], s32 r, f32 lim_l, f32 lim_r) {
  const f32* pos = w->cam.obj->pos;
  f32 lookn[3];
  turn_about(lookn, look, pos, r);
  const s32 a = CalcP2PAng(pos, lookn);
  const s32 L = f2i_sat(65536.0f * lim_l / 360.0f), R = f2i_sat(65536.0f * lim_r / 360.0f);
  if (lim_l >= 0.0f && a > L) {
    stop_turn(w);
    return r + GetDiffAng2(L, a);
  }
  if (lim_r >= 0.0f && a < -R) {
    stop_turn(w);
    return r + GetDiffAng2(-R, a);
  }
  return r;
}

// Step 10: the vertical stick moves the eye up and down.
void vertical_stick(_TRACE_CAMERA* w, s32 ary, f32 limit_u) {
  const bool held = ary * ary > 0x400;
  const f32 sign = ary < 0 ? -1.0f : 1.0f;
  if (w->flag & 0x2) {
    w->valf2 = held ? std::clamp(w->valf2 + 0.1f * sign, -1.0f, 1.0f) : 0.82f * w->valf2;
    return;
  }
  if (held) {
    w->valf += sign * (0.04f + 0.04f * std::fabs(w->valf));
    w->valf2 += sign * (0.08f + 0.08f * std::fabs(w->valf2));
  } else {
    w->valf *= 0.8131f;
    w->valf2 *= 0.8131f;
  }
  w->valf = std::clamp(w->valf, 0.0f, 1.0f);
  w->valf2 = std::clamp(w->valf2, -1.0f, 1.0f);
  if (w->valf2 > 0.0f) {
    w->shift[1] = w->valf2 * TRACE2_CAM_LOOK_UP_MIN;
    w->at_height = w->valf2 * (LOOK_DOWN_VAL + LOOK_UP_VAL);
  } else {
    w->at_height = 0.0f;
    w->shift[1] = w->valf2 * limit_u;
  }
}
}  // namespace

void trace_camera2_calc(_TRACE_CAMERA* w) {
  // 1. field, its camera values and the followed object
  _FLD_ENV* fld = CurrentFld ? CurrentFld->fld : nullptr;
  _OBJECT* obj = w->cam.obj;
  if (!fld || !fld->etc || !obj || !etc_usable(fld->etc)) return;
  _FLD_ETC* E = fld->etc;
  const f32 LOOK_UP = E->height;
  const f32 DIS_MIN = E->dist - TRACE2_CAM_DIS_FREE;
  const f32 DIS_MAX = E->dist + TRACE2_CAM_DIS_FREE;
  const f32 LOOK_UP_MAX = -E->limit_u;
  w->cam.projection = CalcCameraProjection(E->fov);

  // 2. pad
  const _MPAD_DATA& pad = MPadData[0];
  u32 trg = pad.trg, on = pad.cnt;
  s32 arx = pad.stick[1][2], ary = pad.stick[1][3];
  if (GameFlag & 0x400 || MessageSelecting() || GameFlag & 0x4000 || flag_bit(kCameraLockSwitch)) trg = on = 0, arx = ary = 0;
  ++w->time;

  // 3. target and eye
  f32 at[3] = {obj->pos[0], obj->pos[1] + w->at_height + AT_HEI_VAL, obj->pos[2]};
  f32 look[3] = {w->look1[0], w->look1[1], w->look1[2]};

  // 4., 5. limits, walking, free turning off
  const f32 lim_l = turn_limit(E->limit_l), lim_r = turn_limit(E->limit_r);
  const s32 walk = static_cast<s32>(FrameCtrlCount - static_cast<u32>(obj->move_frame)) <= 2 ||
                   xz_len(w->at1[0] - w->at2[0], w->at1[2] - w->at2[2]) > 0.1f;
  if (fld_get_yobi(fld, 3) != 0.0f) trg = on = 0, arx = 0;

  // 6. distance
  const f32 d = xz_len(look[0] - obj->pos[0], look[2] - obj->pos[2]);
  if (d > DIS_MAX || d < DIS_MIN) {
    const f32 want = d > DIS_MAX ? DIS_MAX : DIS_MIN;
    f32 dx, dz;
    xz_dir(&dx, &dz, look, obj->pos, obj);
    const f32 P[3] = {obj->pos[0] + dx * want, obj->pos[1], obj->pos[2] + dz * want};
    for (int i = 0; i < 3; ++i) look[i] += kEyeCatchUp * (P[i] - look[i]);
  }
  look[1] = at[1] - LOOK_UP;

  // 7. - 9. turn
  s32 r = 0;
  if (!(lim_l == 0.0f && lim_r == 0.0f)) r = pad_turn(w, look, at, trg, on, arx);
  r = limit_turn(w, look, r, lim_l, lim_r);
  const bool turned = r != 0;
  if (turned) turn_about(look, look, obj->pos, r);

  // 10., 11. vertical stick and the low eye
  vertical_stick(w, ary, E->limit_u);
  w->shift[1] = std::max(LOOK_UP_MAX, std::min(w->shift[1], TRACE2_CAM_LOOK_UP_MIN));
  look[1] += w->shift[1];
  f32 dv[3] = {look[0] - at[0], look[1] - at[1], look[2] - at[2]};
  const f32 dl = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
  f32 e[3];
  if (dl > 0.0f) {
    for (int i = 0; i < 3; ++i) e[i] = kEyeLow * dv[i] / dl;
  } else {
    e[0] = kEyeLow * vq_sin(obj->rot[1]), e[2] = kEyeLow * vq_cos(obj->rot[1]);
  }
  e[1] = kEyeUp;
  const f32 low = std::max(w->valf, 0.0f);
  for (int i = 0; i < 3; ++i) look[i] = at[i] + dv[i] + low * (e[i] - dv[i]);

  // 12. smoothing
  for (int i = 0; i < 3; ++i) w->at1[i] = at[i], w->look1[i] = look[i];
  smooth_vector(w->at2, w->at2, w->at1, 0.33f);
  smooth_vector(w->look2, w->look2, w->look1, w->proc > 0 ? 0.5f : 0.33f);

  // 13. camera surface and walls
  f32 c[4] = {0, 0, 0, 1};
  camera_set_atb_xyz(c, w->look2);
  f32 cross[4], crossB[4];
  _ATB_KAB* kab = check_camera_wall(cross, w->at2, c);
  _ATB_KAB* kabB = check_camera_wall(crossB, c, w->at2);
  if (!wall_in_height(kab, obj->pos[1])) kab = nullptr;
  if (!wall_in_height(kabB, obj->pos[1])) kabB = nullptr;
  const f32 pull = kab ? xz_len(c[0] - w->at2[0], c[2] - w->at2[2]) - xz_len(w->at2[0] - cross[0], w->at2[2] - cross[2]) : 0.0f;
  w->rot_smooth2 = 0;

  // 14. a wall turn
  bool wall_turn = false;
  if (kab) {
    const s32 eye_dir = CalcP2PAng(w->look2, w->at2);
    const s32 wall_dir = CalcP2PAng2(kab->x0, kab->z0, kab->x1, kab->z1);
    s32 t = GetDiffAng2(eye_dir, wall_dir + 0x3FFF);
    if (t > 0x3FFF) t -= 0x7FFF;
    if (t < -0x3FFF) t += 0x7FFF;
    const s32 u = t < 0 ? t + 0x3FFF : t - 0x3FFF;
    if (walk && (!turned || w->proc == 4 || kabB) && (std::abs(t) > 0x2AAA || kabB)) {
      wall_turn = true;
      w->proc = 4;
      w->rot = 0;
      const s32 n = (0x3FFF - std::abs(u)) / 2000 + 3;
      w->rot_end = std::clamp(-u, -3200, 3200);
      w->rot_add = w->rot_end / n;
      if (w->rot_add == 0) w->rot_add = w->rot_end < 0 ? -1 : 1;  // a zero step would never end
    }
  }

  // 15. the pull-in in front of a wall
  if (kab && !wall_turn) {
    const f32 step = kabB ? E->dist / 15.0f : E->dist;
    if (pull > w->dist_smooth) {
      if (w->proc != 4) w->dist_smooth = std::min(w->dist_smooth + step, pull);
    } else {
      w->dist_smooth = std::max(w->dist_smooth - step, pull);
    }
    if (!walk && kabB && w->dist_smooth != pull && w->proc != 4)
      for (int i = 0; i < 3; ++i) c[i] = w->prev_look2[i];
  } else if (!kab) {
    w->dist_smooth = toward(w->dist_smooth, 0.0f, 15.0f);
  }

  // 16. the eye pulled toward the target
  if (w->dist_smooth != 0.0f) {
    const f32 ox = c[0] - w->at2[0], oz = c[2] - w->at2[2], old = xz_len(ox, oz);
    const f32 now = old - w->dist_smooth;
    if (old > 0.0f) {
      c[0] = w->at2[0] + ox / old * now;
      c[2] = w->at2[2] + oz / old * now;
    }
    const f32 q = DIS_MIN > 0.0f ? std::max(now / DIS_MIN, 0.5f) : 1.0f;
    f32 s = 0.0f;
    if (w->shift[1] > 0.0f) {
      s = w->shift[1] / TRACE2_CAM_LOOK_UP_MIN;
    } else if (LOOK_UP_MAX != 0.0f) {
      s = w->shift[1] / LOOK_UP_MAX;
    }
    const f32 cs = vq_cos(f2i_sat(16383.75f * s));
    c[1] = w->at2[1] + (c[1] - w->at2[1]) * ((1.0f - cs) + cs * q);
    w->look2[0] = c[0];
    w->look2[2] = c[2];
  }

  // 17. view and target; the vertical look mode's second camera
  _CAMERA& cam = w->cam;
  for (int i = 0; i < 3; ++i) cam.view[i] = c[i], cam.base[i] = w->at2[i];
  if (w->flag & 0x2) {
    const f32 hd = xz_len(cam.view[0] - cam.base[0], cam.view[2] - cam.base[2]);
    for (int i = 0; i < 3; ++i) w->b_look[i] = cam.view[i];
    w->b_at[0] = cam.base[0];
    w->b_at[2] = cam.base[2];
    w->b_at[1] = w->valf2 < 0.0f ? std::max(cam.view[1] + hd, cam.base[1]) : std::min(cam.view[1] - 0.272f * hd, cam.base[1]);
    w->blend = std::fabs(w->valf2);
  }

  // 18. angles
  f32 from[3], to[3];
  for (int i = 0; i < 3; ++i) {
    if (w->flag & 0x1) {
      from[i] = cam.view[i] + w->blend * (w->b_look[i] - cam.view[i]);
      to[i] = cam.base[i] + w->blend * (w->b_at[i] - cam.base[i]) + cam.look[i];
    } else {
      from[i] = cam.view[i];
      to[i] = w->at2[i] + cam.look[i];
    }
  }
  const f32 dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
  cam.rx = -std::atan2(dy, xz_len(dx, dz));
  cam.ry = std::atan2(dx, dz);

  // 19. this frame's values for the next
  for (int i = 0; i < 3; ++i) {
    w->prev_look[i] = w->look1[i];
    w->prev_look2[i] = c[i];
    w->prev_at[i] = w->at1[i];
    w->prev_at2[i] = w->at2[i];
  }
}
