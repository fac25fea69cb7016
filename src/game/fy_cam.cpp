// The camera's view of the attribute map: the height of the camera surface
// and the camera walls the line of sight must not cross.
#include <cmath>
#include "game/fy_atb.h"
#include "game/u_etc.h"

namespace {
// A camera height beyond this (or not a number) comes from a damaged map.
constexpr f32 kSurfaceBound = 100000.0f;
}  // namespace

f32 camera_get_atb_ud(const _ATB_HD* atb, f32 cx, f32 cy, f32 cz) {
  const u16* list = get_atb_index_p(atb, cx, cz);
  if (!list) return 0.0f;
  for (; *list != ATB_CELL_EMPTY; ++list) {
    const _ATB_POL& p = atb->p_pol[*list];
    if (!atb_tri_inside(atb, p, cx, cz)) continue;
    const _ATB_VRT& v = atb->p_vrt[p.v0];
    const _ATB_VRT& n = atb->p_nml[p.n0];
    if (n.y == 0.0f) continue;  // no height on a wall-like normal
    const f32 h = (n.x * (v.x - cx) + n.y * (v.y - cy) + n.z * (v.z - cz)) / n.y;
    return std::fabs(h) <= kSurfaceBound ? h : 0.0f;  // damaged numbers: no surface
  }
  return 0.0f;
}

void camera_set_atb_xyz(f32 dst[3], const f32 src[3]) {
  const f32 x = src[0], y = src[1], z = src[2];
  dst[0] = x;
  dst[1] = y;
  dst[2] = z;
  if (g_atb_hd_cam) dst[1] = y + camera_get_atb_ud(g_atb_hd_cam, x, y, z);
}

void _llp(f32 dst[3], const f32 a[4], const f32 b[4]) { line_intersectional(dst, a, b); }

s32 line_hit(f32 x0, f32 z0, f32 sx, f32 sz, f32 rx, f32 rz, f32 nx, f32 nz) {
  const f32 a[4] = {x0, z0, sx, sz};
  const f32 b[4] = {rx, rz, nx, nz};
  return line_hit_check(a, b);
}

_ATB_KAB* check_cam_stop_sub(f32 dst[4], const f32 from[3], const f32 eye[4], _ATB_KAB* walls, s32 n) {
  if (n <= 0 || !walls) return nullptr;
  const f32 sight[4] = {from[0], from[2], eye[0], eye[2]};
  for (int i = 0; i < 4; ++i) dst[i] = eye[i];
  const s32 h = atb_rad_to_ang(std::atan2(eye[0] - from[0], eye[2] - from[2]));
  f32 best = 1048576.0f;
  _ATB_KAB* res = nullptr;
  for (s32 i = 0; i < n; ++i) {
    _ATB_KAB& w = walls[i];
    if (atb_ang_diff(h, w.angle) >= 0x4100) continue;
    if (!line_hit(sight[0], sight[1], sight[2], sight[3], w.x0, w.z0, w.x1, w.z1)) continue;
    const f32 wall[4] = {w.x0, w.z0, w.x1, w.z1};
    f32 p[3];
    _llp(p, sight, wall);
    const f32 d = (p[0] - sight[0]) * (p[0] - sight[0]) + (p[2] - sight[1]) * (p[2] - sight[1]);
    if (d < best) {
      dst[0] = p[0];
      dst[2] = p[2];
      best = d;
      res = &w;
    }
  }
  return res;
}

_ATB_KAB* check_camera_wall(f32 dst[4], const f32 from[3], const f32 eye[4]) {
  if (!g_atb_hd_ckb) return nullptr;
  return check_cam_stop_sub(dst, from, eye, g_atb_hd_ckb->p_kab, g_atb_hd_ckb->n_kab);
}
