// Floor and wall queries of field objects on the installed attribute map,
// and the slide along a wall that was hit.
#include <algorithm>
#include <cmath>
#include "engine/vq_mtx.h"
#include "game/fy_atb_impl.h"
#include "game/obj.h"

namespace {
constexpr f32 kTwoPi = 6.2831855f;
f32 sq(f32 v) { return v * v; }
f32 cross(f32 ux, f32 uz, f32 wx, f32 wz) { return ux * wz - uz * wx; }
}  // namespace

// A full turn is 65536 units, and the mask wraps negative angles: -pi/2 gives -16384, which
// becomes 49152.
s32 atb_rad_to_ang(f32 rad) { return f2i_sat(65536.0f * rad / kTwoPi) & 0xFFFF; }

// Gives the shorter way round, from 0 to 32767, whatever the order of the arguments: for 65000 and
// 100, d is 64900 and the result 635.
s32 atb_ang_diff(s32 a, s32 b) {
  const s32 d = std::abs((a & 0xFFFF) - (b & 0xFFFF));
  return d <= 32767 ? d : 65535 - d;
}

// Tests the point against the edges b-a, a-c and c-b in the xz plane. Points on an edge count as
// inside, and only one winding works: a (1,0), b (0,0), c (0,-1) contains (0.25,-0.25), with
// products -0.25, -0.5 and -0.25.
bool atb_tri_inside(const _ATB_HD* hd, const _ATB_POL& p, f32 x, f32 z) {
  const _ATB_VRT& a = hd->p_vrt[p.v0];
  const _ATB_VRT& b = hd->p_vrt[p.v1];
  const _ATB_VRT& c = hd->p_vrt[p.v2];
  return cross(a.x - b.x, a.z - b.z, x - b.x, z - b.z) <= 0.0f &&
         cross(c.x - a.x, c.z - a.z, x - a.x, z - a.z) <= 0.0f &&
         cross(b.x - c.x, b.z - c.z, x - c.x, z - c.z) <= 0.0f;
}

u16* get_atb_index_p(const _ATB_HD* hd, f32 x, f32 z) {
  if (!hd) return nullptr;
  const s32 cx = f2i_sat((x - hd->x_base_pos) * hd->x_rcp_size);
  const s32 cz = f2i_sat((z - hd->z_base_pos) * hd->z_rcp_size);
  // Must precede the map read, which has no bounds check of its own. Cells are stored row by row:
  // cx 3, cz 2 with x_max 10 is cell 23.
  if (cx < 0 || cx >= hd->x_max || cz < 0 || cz >= hd->z_max) return nullptr;
  const u16 c = hd->p_mas[cx + cz * hd->x_max];
  return c == ATB_CELL_EMPTY ? nullptr : hd->p_idx + c;
}

_ATB_POL* obj_update_height(_OBJECT* obj) {
  const _ATB_HD* hd = g_atb_hd;
  const u16* list = get_atb_index_p(hd, obj->pos[0], obj->pos[2]);
  if (!list) {
    // Off the grid or in an empty cell the height stays as it was. If a list exists but no
    // triangle matches, atb_index also keeps its old value.
    obj->atb_index = -1;
    return nullptr;
  }
  f32 best = 65536.0f;
  _ATB_POL* chosen = nullptr;
  for (; *list != ATB_CELL_EMPTY; ++list) {
    _ATB_POL& p = hd->p_pol[*list];
    if (!atb_tri_inside(hd, p, obj->pos[0], obj->pos[2])) continue;
    const _ATB_VRT& v = hd->p_vrt[p.v0];
    const _ATB_VRT& n = hd->p_nml[p.n0];
    if (n.y == 0.0f) continue;  // a wall-like normal has no height to give
    // Vertical distance from a point 10 below pos[1] in value to the triangle's plane.
    const f32 d = (n.x * (v.x - obj->pos[0]) + n.y * (v.y - (obj->pos[1] - 10.0f)) + n.z * (v.z - obj->pos[2])) / n.y;
    // The nearest surface wins, above or below, and on a tie the later triangle in the list.
    if (std::fabs(d) <= std::fabs(best)) {
      best = d;
      obj->atb_index = *list;
      chosen = &p;
    }
  }
  // Puts the object on the plane: at height 50 over a flat floor at 30, best is 30 - 40 = -10, and
  // 50 - 10 - 10 = 30.
  if (chosen) obj->pos[1] = obj->pos[1] + best - 10.0f;
  return chosen;
}

namespace {
// The triangle the floor queries read: atb_index, or triangle 0 when it is
// not a triangle; null when there is no grid or it has no triangles.
const _ATB_POL* walk_triangle(const _OBJECT* obj) {
  const _ATB_HD* hd = g_atb_hd;
  if (!hd || hd->n_pol <= 0) return nullptr;
  const s32 i = obj->atb_index < 0 || obj->atb_index >= hd->n_pol ? 0 : obj->atb_index;
  return &hd->p_pol[i];
}
void put3(f32* d, const _ATB_VRT& v) {
  d[0] = v.x;
  d[1] = v.y;
  d[2] = v.z;
}
}  // namespace

// Returns -1 and leaves v untouched without a triangle. The fourth element of each row is never
// written.
s32 obj_set_atb_walk(_OBJECT* obj, f32 v[3][4]) {
  const _ATB_POL* p = walk_triangle(obj);
  if (!p) return -1;
  put3(v[0], g_atb_hd->p_vrt[p->v0]);
  put3(v[1], g_atb_hd->p_vrt[p->v1]);
  put3(v[2], g_atb_hd->p_vrt[p->v2]);
  return 0;
}

s32 get_floor_triangle(f32 v[3][4], _OBJECT* obj) { return obj_set_atb_walk(obj, v); }

s32 obj_set_atb_walk_normal(_OBJECT* obj, f32 n[3]) {
  const _ATB_POL* p = walk_triangle(obj);
  if (!p) return -1;
  put3(n, g_atb_hd->p_nml[p->n0]);
  return 0;
}

s32 obj_get_floor_id(_OBJECT* obj) {
  const _ATB_HD* hd = g_atb_hd;
  if (!hd || hd->n_atb == 0 || obj->atb_index < 0) return 0;
  // Each max is an exclusive upper bound and the first match wins, so the order of entries
  // matters: with (10, 3) then (25, 7), triangle 10 gets 7.
  for (u32 i = 0; i < hd->n_atb; ++i)
    if (obj->atb_index < hd->p_atb[i].max) return hd->p_atb[i].val;
  return 0;
}

s32 obj_get_atb_auto_nml(_OBJECT* obj, f32 v[4]) {
  const _ATB_TBL_HD* srf = g_atb_hd_srf;
  const _ATB_TBL_HD* ato = g_atb_hd_ato;
  const s32 i = obj->atb_index;
  if (!srf || i < 0 || i >= srf->n_tbl || !ato) return 0;
  // The surface table has one word per triangle, directly after its head. The top three bits
  // select the kind, and the masked index picks a vector from the second table.
  const u16 word = reinterpret_cast<const u16*>(srf + 1)[i];
  const u32 k = word & ATB_SRF_AUTO_INDEX;
  if ((word & 0xE000) != ATB_SRF_AUTO || k >= ato->n_tbl) return 0;
  put3(v, reinterpret_cast<const _ATB_VRT*>(ato + 1)[k]);
  v[3] = 1.0f;
  return 1;
}

void obj_set_grid() {}

// ---- walls ----

_ATB_KAB* obj_check_atb_wall_sub(_OBJECT* obj, s32 h, _ATB_KAB* walls, s32 n) {
  const f32 px = obj->pos[0], pz = obj->pos[2];
  const s64 cy = s64(f2i_sat(obj->pos[1])) - 5;
  // Squared distances are compared, starting from the radius, so only walls nearer than r can hit.
  f32 best = obj->r * obj->r;
  _ATB_KAB* side = nullptr;
  _ATB_KAB* corner = nullptr;
  // A wall whose box lies farther than r (and a margin for rounding) cannot
  // be hit along its side or at an end: passed over before any division.
  const f32 reach = std::fabs(obj->r) + 1.0f + (std::fabs(px) + std::fabs(pz)) * 1e-5f;
  for (s32 i = 0; i < n; ++i) {
    _ATB_KAB& w = walls[i];
    const bool far_x = std::min(w.x0, w.x1) - px > reach || px - std::max(w.x0, w.x1) > reach;
    const bool far_z = std::min(w.z0, w.z1) - pz > reach || pz - std::max(w.z0, w.z1) > reach;
    if (far_x | far_z) continue;
    if ((w.atb_id & ATB_KAB_KIND_MASK) == ATB_KAB_OPEN) continue;
    if (cy < w.y1 || cy > w.y0) continue;
    // 0x5000 is 112.5 degrees; walls turned further from the heading are ignored.
    if (atb_ang_diff(h, w.angle) >= 0x5000) continue;
    const f32 dx = w.x1 - w.x0, dz = w.z1 - w.z0;
    // Position of the nearest point along the wall: for (0,0)-(10,0) and an object at (4,3), t =
    // 0.4 and d2 = 9. A wall of zero length gives NaN, fails the range test and falls through to
    // the end tests.
    const f32 t = ((px - w.x0) * dx + (pz - w.z0) * dz) / (dx * dx + dz * dz);
    if (t >= 0.0f && t <= 1.0f) {
      const f32 fx = w.x0 + t * dx, fz = w.z0 + t * dz;
      const f32 d2 = sq(fx - px) + sq(fz - pz);
      if (d2 < best) {
        if (atb_ang_diff(h, atb_rad_to_ang(std::atan2(fx - px, fz - pz))) < 0x5000) {
          side = &w;
          best = d2;
        }
        // Reached even when the direction test fails, so such a wall is not tried by its ends
        // either.
        continue;
      }
    }
    // Only the first end hit is kept, and it does not narrow best, so a later side hit can still
    // replace it.
    if (side || corner) continue;
    if (sq(w.x0 - px) + sq(w.z0 - pz) < best) {
      corner = &w;
      g_kab_status = 2;
    } else if (sq(w.x1 - px) + sq(w.z1 - pz) < best) {
      corner = &w;
      g_kab_status = 3;
    }
  }
  if (side) {
    // Overwrites the 2 or 3 an end hit may have left. Without any hit the old status remains.
    g_kab_status = 1;
    return side;
  }
  return corner;
}

// The first chunk with a hit wins, even if a later one has a closer wall.
_ATB_KAB* atb_check_wall_list(_OBJECT* obj, s32 heading) {
  for (_ATB_KAB_HD* hd = g_atb_hd_kab; hd; hd = hd->next) {
    if (_ATB_KAB* w = obj_check_atb_wall_sub(obj, heading, hd->p_kab, hd->n_kab)) {
      g_atb_common_id = hd->id;
      return w;
    }
  }
  return nullptr;
}

_ATB_KAB* obj_check_atb_wall(_OBJECT* obj, f32 heading) { return atb_check_wall_list(obj, atb_rad_to_ang(heading)); }

// Adds half a turn to the object's rotation: 40000 becomes 72768, masked to 7232.
_ATB_KAB* obj_check_wall(_OBJECT* obj) { return atb_check_wall_list(obj, (obj->rot[1] + 32768) & 0xFFFF); }

// Slides the object from prev along wall k, and once more if that runs into a wall. Returns null
// when the way is free, otherwise the blocking wall. g_kab_status must still be the one set by the
// check that found k.
_ATB_KAB* obj_check_wall_smooth(_OBJECT* obj, _ATB_KAB* k, f32 prev[3], f32 heading) {
  if (!k) return nullptr;
  if ((k->atb_id & ATB_KAB_KIND_MASK) == ATB_KAB_EXIT) return k;
  _ATB_KAB* w = k;
  s32 s = g_kab_status;
  for (s32 pass = 0; pass < 2; ++pass) {
    f32 a;
    const bool marked = s == 1 && w == k;
    if (s == 1) {
      a = std::atan2(w->x1 - w->x0, w->z1 - w->z0);
    } else {
      const f32 ex = s == 2 ? w->x0 : w->x1, ez = s == 2 ? w->z0 : w->z1;
      // At a wall end there is no side to follow, so the slide runs at a right angle to the line
      // from prev to that end.
      a = RoundRad(std::atan2(ex - prev[0], ez - prev[2]) + 1.570796f);
    }
    // Of the two opposite slide directions, the one nearer the heading is taken. With diff = 2.0,
    // e is about 0.43 and a is turned by half a turn.
    const f32 diff = std::fabs(a - heading);
    f32 e;
    if (diff <= 3.141592f) {
      e = diff - 1.570796f;
      if (e > 0.0f) a += 3.141592f;
    } else {
      e = diff - 4.712388f;
      if (e < 0.0f) a -= 3.141592f;
    }
    const f32 dev = std::fabs(e);
    if (dev < 0.0174533f) {  // head-on: a half-unit step along the heading
      const s32 h = f2i_sat(65536.0f * heading / kTwoPi);
      obj->pos[0] = prev[0] + 0.5f * vq_sin(h);
      obj->pos[2] = prev[2] + 0.5f * vq_cos(h);
      return atb_check_wall_list(obj, atb_rad_to_ang(a));
    }
    // The second slide met the side of the original wall again, so it is turned a further 45
    // degrees.
    if (pass == 1 && marked) {
      const s32 g = GetDiffAng(f2i_sat(65536.0f * heading / kTwoPi), f2i_sat(65536.0f * a / kTwoPi));
      a = RoundRad(g < 0 ? a - 0.785398f : a + 0.785398f);
    }
    // The more head-on the contact, the shorter the slide: full speed when parallel to the wall,
    // about 27 percent for dev = 0.43.
    const f32 len = obj->speed * dev / 1.570796f;
    // Starts from prev again, so a second pass replaces the first slide instead of adding to it.
    obj->pos[0] = prev[0] + len * std::sin(a);
    obj->pos[2] = prev[2] + len * std::cos(a);
    _ATB_KAB* hit = atb_check_wall_list(obj, atb_rad_to_ang(a));
    if (!hit) return nullptr;
    w = hit;
    // The check just made has updated the status, which tells the next pass whether a side or an
    // end was hit.
    s = g_kab_status;
  }
  // Both slides were blocked; the object is left at the second slide's position.
  return w;
}
