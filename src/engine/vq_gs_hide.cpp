// Hide planes: triangles of the field that hide a box when the line of sight
// from each of its corners to the camera passes through one of them.
#include <cmath>
#include <cstring>
#include <xmmintrin.h>
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"

_HIDE_PLANE* g_hide;
s32 g_nhide;
_HIDE_CUR* g_hide_cur;
s32 g_nhide_cur;
f32 g_hide_cam_pos[4];

namespace {
constexpr s32 kHideGrow = 32;
constexpr f32 kHideNear = 100.0f;  // the camera this far in front of a plane, at least
constexpr u32 kHideWallFlag = 3915;

void sub3(f32 d[4], const f32 a[3], const f32 b[3]) {
  for (int i = 0; i < 3; ++i) d[i] = a[i] - b[i];
  d[3] = 0.0f;
}
void cross3(f32 d[3], const f32 a[3], const f32 b[3]) {
  d[0] = a[1] * b[2] - a[2] * b[1];
  d[1] = a[2] * b[0] - a[0] * b[2];
  d[2] = a[0] * b[1] - a[1] * b[0];
}
f32 dot3(const f32 a[3], const f32 b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The current triangles four at a time, component by component, kept
// behind g_hide_cur in its block for the hide test. Lanes past the last
// triangle are zero and never taken.
typedef f32 v4f __attribute__((vector_size(16)));
typedef s32 v4i __attribute__((vector_size(16)));
struct HideQuad {
  v4f ab[3], ac[3], ap[3], n[3];
  v4f t;  // ap.n, which does not depend on the segment
};
HideQuad* s_quad;
s32 s_nquad;

// The division-free segment-triangle test for the four triangles of q: a
// bit per triangle whose front side the segment qp (from a corner towards
// the camera) meets. Each lane forms the same products in the same order as
// d := qp.n, t := ap.n, e := qp x ap, v := ac.e, w := -(ab.e) and misses
// when d <= 0, t < 0 or > d, v < 0 or > d, w < 0 or v + w > d.
inline u32 quad_hits(const v4f qp[3], const HideQuad& q) {
  const v4f zero = {};
  const v4f d = qp[0] * q.n[0] + qp[1] * q.n[1] + qp[2] * q.n[2];
  const v4f t = q.t;
  const v4f e0 = qp[1] * q.ap[2] - qp[2] * q.ap[1];
  const v4f e1 = qp[2] * q.ap[0] - qp[0] * q.ap[2];
  const v4f e2 = qp[0] * q.ap[1] - qp[1] * q.ap[0];
  const v4f v = q.ac[0] * e0 + q.ac[1] * e1 + q.ac[2] * e2;
  const v4f w = -(q.ab[0] * e0 + q.ab[1] * e1 + q.ab[2] * e2);
  const v4i miss = (d <= zero) | (t < zero) | (t > d) | (v < zero) | (v > d) | (w < zero) | (v + w > d);
  return ~u32(_mm_movemask_ps((__m128)miss)) & 0xFu;
}

// Triangle lane of a quad from its vectors.
void set_lane(HideQuad& q, int lane, const f32 ab[3], const f32 ac[3], const f32 ap[3], const f32 n[3]) {
  for (int k = 0; k < 3; ++k) {
    q.ab[k][lane] = ab[k];
    q.ac[k][lane] = ac[k];
    q.ap[k][lane] = ap[k];
    q.n[k][lane] = n[k];
  }
  q.t[lane] = dot3(ap, n);
}

// Rows 0 .. rows-1 of m applied to (p, 1), summed as ApplyMatrix44 does.
template <int rows>
inline void transform(f32* out, const Mtx44 m, const f32 p[3]) {
  for (int r = 0; r < rows; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
}

// ClipBits without branches.
inline u32 clip_bits(const f32 o[4]) {
  const f32 w = o[3];
  return u32(o[0] > w) | u32(o[0] < -w) << 1 | u32(o[1] > w) << 2 | u32(o[1] < -w) << 3 | u32(o[2] > w) << 4 |
         u32(o[2] < -w) << 5;
}

void free_current() {
  if (g_hide_cur) _vq_free(g_hide_cur);
  g_hide_cur = nullptr;
  g_nhide_cur = 0;
  s_quad = nullptr;
  s_nquad = 0;
}
}  // namespace

s32 is_enable_hide_wall() { return flag_bit(kHideWallFlag) ? 0 : 1; }

s32 AddHideTriangle(const f32 a[4], const f32 b[4], const f32 c[4]) {
  if (g_nhide % kHideGrow == 0) {
    auto* grown = static_cast<_HIDE_PLANE*>(_vq_malloc(u32((g_nhide + kHideGrow) * sizeof(_HIDE_PLANE))));
    if (!grown) {
      fs_dev_line("AddHideTriangle: no room for hide triangle %d", g_nhide);
      return g_nhide;
    }
    if (g_hide) {
      std::memcpy(static_cast<void*>(grown), g_hide, size_t(g_nhide) * sizeof(_HIDE_PLANE));
      _vq_free(g_hide);
    }
    g_hide = grown;
  }
  _HIDE_PLANE& h = g_hide[g_nhide];
  std::memset(static_cast<void*>(&h), 0, sizeof h);
  for (int i = 0; i < 3; ++i) h.pos[0][i] = a[i], h.pos[1][i] = b[i], h.pos[2][i] = c[i];
  h.pos[0][3] = h.pos[1][3] = h.pos[2][3] = 1.0f;
  f32 ab[4], ac[4];
  sub3(ab, b, a);
  sub3(ac, c, a);
  cross3(h.n, ab, ac);
  const f32 len = std::sqrt(dot3(h.n, h.n));
  // A degenerate triangle keeps a zero normal: no camera is ever in front of it.
  if (len > 0.0f)
    for (int i = 0; i < 3; ++i) h.nn[i] = h.n[i] / len;
  h.nn[3] = dot3(h.nn, a);
  return ++g_nhide;
}

void ClearHidePlane() {
  if (g_hide) _vq_free(g_hide);
  g_hide = nullptr;
  g_nhide = 0;
  free_current();
}

void BuildHidePlane() {
  free_current();
  if (!is_enable_hide_wall() || g_nhide <= 0) return;
  // The records, then their quads (32-byte aligned, as the block is).
  const u64 records = (u64(g_nhide) * sizeof(_HIDE_CUR) + 31) & ~u64(31);
  const u64 quads = u64((g_nhide + 3) / 4) * sizeof(HideQuad);
  auto* block = static_cast<u8*>(_vq_malloc(u32(records + quads)));
  if (!block) return;
  g_hide_cur = reinterpret_cast<_HIDE_CUR*>(block);
  for (s32 i = 0; i < g_nhide; ++i) {
    const _HIDE_PLANE& h = g_hide[i];
    if (!(dot3(g_hide_cam_pos, h.nn) - h.nn[3] > kHideNear)) continue;
    f32 c[3][4];
    u32 all = ~0u;
    for (int k = 0; k < 3; ++k) {
      ApplyMatrix44(c[k], WorldClipMatrix, h.pos[k]);
      all &= ClipBits(c[k]);
    }
    if (all) continue;
    if ((c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) - (c[2][0] - c[0][0]) * (c[1][1] - c[0][1]) < 0.0f) continue;
    _HIDE_CUR& k = g_hide_cur[g_nhide_cur++];
    sub3(k.ab, h.pos[1], h.pos[0]);
    sub3(k.ac, h.pos[2], h.pos[0]);
    sub3(k.ap, g_hide_cam_pos, h.pos[0]);
    std::memcpy(k.n, h.n, sizeof k.n);
    std::memcpy(k.nn, h.nn, sizeof k.nn);
    k.p = &h;
    k.flag = 0;
  }
  s_quad = reinterpret_cast<HideQuad*>(block + records);
  s_nquad = (g_nhide_cur + 3) / 4;
  std::memset(static_cast<void*>(s_quad), 0, size_t(s_nquad) * sizeof(HideQuad));
  for (s32 i = 0; i < g_nhide_cur; ++i) {
    const _HIDE_CUR& k = g_hide_cur[i];
    set_lane(s_quad[i / 4], i % 4, k.ab, k.ac, k.ap, k.n);
  }
}

s32 IntersectSegmentTriangle(const f32 qp[3], const f32 ab[3], const f32 ac[3], const f32 ap[3], const f32 n[3]) {
  HideQuad q{};
  set_lane(q, 0, ab, ac, ap, n);
  const v4f s[3] = {v4f{} + qp[0], v4f{} + qp[1], v4f{} + qp[2]};
  return s32(quad_hits(s, q) & 1);
}

s32 BBoxClipAndHideTest(const _PS2_BBOX* bbox, f32* far) {
  Mtx44 model, clip;
  GetCurMatrix(model);
  PSMTX44Concat(WorldClipMatrix, model, clip);
  f32 corner[8][3];
  u32 all = ~0u, any = 0;
  f32 zmax = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    f32 o[4];
    bbox_corner(bbox, i, corner[i]);
    transform<4>(o, clip, corner[i]);
    const u32 bits = clip_bits(o);
    all &= bits;
    any |= bits;
    if (o[2] > zmax) zmax = o[2];
  }
  if (far) far[2] = zmax;
  if (all) return 0;
  if (s_nquad > 0) {
    // Hidden when every corner's line of sight meets a triangle. Neighbouring
    // corners are mostly hidden by the same triangles: each search starts at
    // the four that hid the corner before.
    const u32 last = g_nhide_cur % 4 ? (1u << (g_nhide_cur % 4)) - 1 : 0xF;
    s32 first = 0;
    for (int i = 0; i < 8; ++i) {
      f32 w[3];
      transform<3>(w, model, corner[i]);
      v4f qp[3];
      for (int k = 0; k < 3; ++k) qp[k] = v4f{} + (g_hide_cam_pos[k] - w[k]);
      bool met = false;
      for (s32 j = 0, t = first; j < s_nquad && !met; ++j, t = t + 1 < s_nquad ? t + 1 : 0) {
        if (quad_hits(qp, s_quad[t]) & (t + 1 < s_nquad ? 0xFu : last)) met = true, first = t;
      }
      if (!met) return any ? 1 : 8;
    }
    return 0;
  }
  return any ? 1 : 8;
}
