// Hide planes: triangles of the field that hide a box when the line of sight
// from each of its corners to the camera passes through one of them.
#include <cmath>
#include <cstring>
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

inline s32 segment_hits(const f32 qp[3], const f32 ab[3], const f32 ac[3], const f32 ap[3], const f32 n[3]) {
  const f32 d = dot3(qp, n);
  if (d <= 0.0f) return 0;
  const f32 t = dot3(ap, n);
  if (t < 0.0f || t > d) return 0;
  f32 e[3];
  cross3(e, qp, ap);
  const f32 v = dot3(ac, e);
  if (v < 0.0f || v > d) return 0;
  const f32 w = -dot3(ab, e);
  if (w < 0.0f || v + w > d) return 0;
  return 1;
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
  if (g_hide_cur) _vq_free(g_hide_cur);
  g_hide = nullptr;
  g_hide_cur = nullptr;
  g_nhide = g_nhide_cur = 0;
}

void BuildHidePlane() {
  if (g_hide_cur) _vq_free(g_hide_cur);
  g_hide_cur = nullptr;
  g_nhide_cur = 0;
  if (!is_enable_hide_wall() || g_nhide <= 0) return;
  g_hide_cur = static_cast<_HIDE_CUR*>(_vq_malloc(u32(g_nhide * sizeof(_HIDE_CUR))));
  if (!g_hide_cur) return;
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
}

s32 IntersectSegmentTriangle(const f32 qp[3], const f32 ab[3], const f32 ac[3], const f32 ap[3], const f32 n[3]) {
  return segment_hits(qp, ab, ac, ap, n);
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
    ApplyMatrix44(o, clip, corner[i]);
    const u32 bits = ClipBits(o);
    all &= bits;
    any |= bits;
    if (o[2] > zmax) zmax = o[2];
  }
  if (far) far[2] = zmax;
  if (all) return 0;
  if (g_nhide_cur > 0) {
    // Neighbouring corners are mostly hidden by the same triangle: each
    // search starts at the one that hid the corner before.
    bool every = true;
    s32 first = 0;
    for (int i = 0; i < 8 && every; ++i) {
      f32 w[3], qp[3];
      ApplyMatrix(w, model, corner[i]);
      for (int k = 0; k < 3; ++k) qp[k] = g_hide_cam_pos[k] - w[k];
      bool met = false;
      for (s32 j = 0, t = first; j < g_nhide_cur && !met; ++j, t = t + 1 < g_nhide_cur ? t + 1 : 0) {
        const _HIDE_CUR& h = g_hide_cur[t];
        if (segment_hits(qp, h.ab, h.ac, h.ap, h.n)) met = true, first = t;
      }
      every = met;
    }
    if (every) return 0;
  }
  return any ? 1 : 8;
}
