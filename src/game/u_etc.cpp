/*
 * Turns world positions, boxes and paths into small results such as 16-bit angles, launch vectors,
 * depths, screen rectangles and name parts. Angles start in GetD2Ang as radians, become 16-bit
 * values in dir_angle, and are then folded or compared with an object's rotation. The box routines
 * share one set of sample points and project them under a temporarily replaced current matrix.
 * Results go to caller-supplied buffers. The one state kept between calls is the timer's start
 * tick, so cpu_timer_start must come before cpu_timer_get2.
 */
#include "game/u_etc.h"
#include "engine/vq_fs.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/vq_cam.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "sdk/os_time.h"

float zero_vector[4] = {0.0f, 0.0f, 0.0f, 1.0f};
s32 zero_ivector[4] = {0, 0, 0, 1};
float one_vector[4] = {1.0f, 1.0f, 1.0f, 1.0f};
u32 cpu_timer_st;

namespace {
// Single-precision constants as the routines were written.
constexpr float kHalfPi = 1.570796f;
constexpr float kPi = 3.141592f;
constexpr float kRadToAng = 10430.378f;  // 65536 / 2 pi

// The 16-bit angle of the direction (x, z): 0 along +z, 16383 along +x.
s32 dir_angle(float x, float z) {
  float ov[2];
  GetD2Ang(ov, x, z);
  // GetD2Ang measures from +x toward +z, so the sign is flipped and a quarter turn added: (1, 0)
  // has th = 0 and gives 0x3FFF.
  return f2i_sat(-kRadToAng * ov[0]) + 0x3FFF;
}

s32 p2p_angle(float x, float z) {
  s32 a = dir_angle(x, z);
  // Folds the upper part of dir_angle's range into the signed half turn: (-10, -1) gives about
  // 48111, which becomes about -17425.
  return a > 32768 ? a - 65536 : a;
}

bool same_point(const float a[3], const float b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Adds as unsigned because signed overflow is undefined in C++; dropping the carry out of 32 bits
// leaves a 16-bit angle unchanged.
s32 wrap_add(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }

bool is_sep(char c) { return c == '/' || c == '\\'; }

void copy4(float dst[4], const float src[4]) { std::memmove(dst, src, 4 * sizeof(float)); }

// The unit vector from st to ed (zero when they coincide), for the launch vectors.
void launch_dir(float u[3], const float st[3], const float ed[3]) {
  const float d[3] = {ed[0] - st[0], ed[1] - st[1], ed[2] - st[2]};
  _NormalizeXYZ(u, d);
}
}  // namespace

// ---- files ----

// Existence test through the file layer: quiet, no file record kept.
s32 file_chk(const char* name) { return FsOpen(name, FS_OPEN_QUIET | FS_OPEN_EXISTS) ? 1 : 0; }

namespace {
// The 15 points of a model's depth test: the 8 box corners, the 6 face
// centres and the position. The first 8 are the corners of the screen rectangle.
void bbox_points(float pts[15][3], const float m[3], const float M[3], const float pos[3]) {
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose max or min for x, y and z: i = 5 is (M.x, m.y, M.z).
    pts[i][0] = (i & 4) ? M[0] : m[0];
    pts[i][1] = (i & 2) ? M[1] : m[1];
    pts[i][2] = (i & 1) ? M[2] : m[2];
  }
  const float c[3] = {(m[0] + M[0]) * 0.5f, (m[1] + M[1]) * 0.5f, (m[2] + M[2]) * 0.5f};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float* p = pts[8 + axis * 2 + side];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[axis] = side ? M[axis] : m[axis];
    }
  // Without a position, point 14 stays unset, so a caller passing null must read the earlier
  // points only.
  if (pos) {
    pts[14][0] = pos[0];
    pts[14][1] = pos[1];
    pts[14][2] = pos[2];
  }
}
}  // namespace

s32 calc_bbox_z(const Mtx44 clip, const float bmin[3], const float bmax[3], const float pos[3], s32 opt) {
  float pts[15][3];
  bbox_points(pts, bmin, bmax, pos);
  s32 depth[15];
  bool counts[15];
  PushMatrix();
  // CalcScreenPos3 projects through the current matrix, so the caller's matrix is pushed first and
  // restored after the loop.
  SetCurMatrix(clip);
  for (int i = 0; i < 15; ++i) {
    s32 out[4];
    counts[i] = (CalcScreenPos3(out, pts[i]) & 0x30) == 0;  // within near and far
    depth[i] = out[3];
  }
  PopMatrix();
  // opt 0 takes the greatest depth value among the points in range, or 0 when none is. Other
  // values prefer the position's own depth and fall back to the mean.
  if (opt == 0) {
    bool any = false;
    s32 best = 0;
    for (int i = 0; i < 15; ++i)
      if (counts[i] && (!any || depth[i] > best)) {
        best = depth[i];
        any = true;
      }
    return best;
  }
  if (counts[14]) return depth[14];
  // Summed in 64 bits so that up to 15 large depths cannot overflow; the division drops the
  // fraction.
  s64 sum = 0;
  s32 n = 0;
  for (int i = 0; i < 15; ++i)
    if (counts[i]) {
      sum += depth[i];
      ++n;
    }
  return n == 0 ? 0 : static_cast<s32>(sum / n);
}

s32 calc_bbox_fill_rect(s32 dst[4], const Mtx44 clip, const float bmin[3], const float bmax[3], bool hidden) {
  if (hidden) {
    std::fill(dst, dst + 4, 0);
    return 1;
  }
  float pts[15][3];
  bbox_points(pts, bmin, bmax, nullptr);
  s32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool behind = false;
  PushMatrix();
  SetCurMatrix(clip);
  for (int i = 0; i < 8; ++i) {
    s32 out[4];
    u32 bits = CalcScreenPos3(out, pts[i]);
    // Coordinates are in sixteenths of a pixel, so 10240 x 7680 is 640 x 480. A corner flagged as
    // outside an edge is pinned to that edge before it enters the minimum and maximum.
    if (bits & 2) out[0] = 0;
    if (bits & 1) out[0] = 10240;
    if (bits & 8) out[1] = 7680;
    if (bits & 4) out[1] = 0;
    if (bits & 0x20) behind = true;
    if (i == 0) {
      x0 = x1 = out[0];
      y0 = y1 = out[1];
    } else {
      x0 = std::min(x0, out[0]);
      x1 = std::max(x1, out[0]);
      y0 = std::min(y0, out[1]);
      y1 = std::max(y1, out[1]);
    }
  }
  PopMatrix();
  if (behind) {  // the box reaches behind the camera: the whole screen
    x0 = 0;
    y0 = 0;
    x1 = 10240;
    y1 = 7680;
  }
  // Converts to pixels and widens by 8 on each side, within the screen: x from 1600 to 3200
  // becomes 92 to 208.
  x0 = std::max(x0 / 16 - 8, 0);
  y0 = std::max(y0 / 16 - 8, 0);
  x1 = std::min(x1 / 16 + 8, 640);
  y1 = std::min(y1 / 16 + 8, 480);
  if (x0 > 640 || y0 > 480 || x1 <= 0 || y1 <= 0) {
    std::fill(dst, dst + 4, 0);
    return 2;
  }
  dst[0] = x0;
  dst[1] = y0;
  dst[2] = x1;
  dst[3] = y1;
  return 0;
}

// ---- angles and directions ----

void GetD2Ang(float ov[2], float x, float z) {
  ov[0] = 0.0f;
  const float len = std::sqrt(x * x + z * z);
  ov[1] = len;
  float th;
  // An x shorter than 0.1 counts as zero. Testing it first also sends the zero vector here, so the
  // divisions by len below are not reached with len = 0.
  if (x * x < 0.01f)
    th = z < 0.0f ? -kHalfPi : kHalfPi;
  else if (z * z < 0.01f)
    th = x < 0.0f ? kPi : 0.0f;
  else if (x * x > z * z)
    th = z > 0.0f ? std::acos(x / len) : -std::acos(x / len);
  else
    th = x > 0.0f ? kHalfPi - std::acos(z / len) : kHalfPi + std::acos(z / len);
  // The angle is not folded to one turn: it runs from about -pi to 3/2 pi, the upper end for
  // directions near -z with x negative.
  ov[0] = th;
}

// The direction runs from b toward a; swapping the arguments turns the result by half a turn.
s32 CalcP2PAng(const float a[3], const float b[3]) { return p2p_angle(a[0] - b[0], a[2] - b[2]); }
s32 CalcP2PAng2(float x0, float z0, float x1, float z1) { return p2p_angle(x0 - x1, z0 - z1); }

s32 CalcP2PTurn(const float tgt[3], const float pos[3], s32 rot) {
  if (same_point(pos, tgt)) return rot;
  // Uses the direction from the target to pos, the reverse of calc_target_dir4, because objects
  // move opposite to their rotation.
  return GetDiffAng2(dir_angle(pos[0] - tgt[0], pos[2] - tgt[2]), rot);
}

s32 calc_target_dir4(const float pos[3], const float tgt[3], s32 obj_rot, s32 opt) {
  s32 d = same_point(pos, tgt) ? obj_rot : GetDiffAng2(dir_angle(tgt[0] - pos[0], tgt[2] - pos[2]), obj_rot);
  // opt 0 splits the circle into quarters centred on the object's rotation: d = 0x1000 gives 1,
  // 0x3000 gives 3, -0x3000 gives 2 and 0x7000 gives 0. opt 1 tests one half circle, and other
  // values tell the sign of d, 3 for zero or above and 2 below.
  if (opt == 0) {
    if (-0x2000 < d && d < 0x2000) return 1;
    if (0x2000 <= d && d < 0x6000) return 3;
    if (-0x6000 < d && d <= -0x2000) return 2;
    return 0;
  }
  if (opt == 1) return (-0x4000 < d && d < 0x4000) ? 1 : 0;
  return (0 <= d && d < 0x8000) ? 3 : 2;
}

void u_CalcVecRotate(s32 rot[3], const float v[3]) {
  const float h = std::sqrt(v[0] * v[0] + v[2] * v[2]);
  // Pitch is negated, so an upward y gives a negative angle: (0, 1, 1) gives about -8192 here and
  // a yaw of 0.
  rot[0] = f2i_sat(kRadToAng * -std::atan2(v[1], h));
  rot[1] = f2i_sat(kRadToAng * std::atan2(v[0], v[2]));
  rot[2] = 0;
}

void floor_rxz(float dst[3], const float n[3]) {
  // n must be a unit normal, since asin is undefined beyond 1. The results are radians, unlike the
  // 16-bit angles elsewhere, and dst[1] is left as it was.
  dst[0] = -std::asin(n[2]);
  dst[2] = std::asin(n[0]);
}

void front_dir_pos(float dst[4], s32 rot, s32 add, float len) {
  // Adding 32767 makes the half turn: with rot and add both 0 the offset is about -len along z.
  // dst[1] is not written.
  const s32 b = wrap_add(wrap_add(rot, 32767), add);
  dst[0] = len * vq_sin(b);
  dst[2] = len * vq_cos(b);
  dst[3] = 1.0f;
}

void move_posi_calc(float dst[4], const float src[3], s32 rot, float len) {
  const s32 b = wrap_add(rot, 32767);
  // All three are computed before dst is written, so dst may be src.
  const float x = src[0] + len * vq_sin(b), y = src[1], z = src[2] + len * vq_cos(b);
  dst[0] = x;
  dst[1] = y;
  dst[2] = z;
  dst[3] = 1.0f;
}

// ---- vectors ----

float flen(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void _NormalizeXYZ(float dst[3], const float src[3]) {
  // The length is taken before any write, which lets dst and src be the same vector.
  const float len = flen(src);
  if (len == 0.0f) {
    dst[0] = dst[1] = dst[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) dst[i] = src[i] / len;
}

void smooth_vector(float dst[3], const float a[3], const float b[3], float f) {
  // f = 0 gives a and f = 1 gives b; f is not clamped, so values outside that range extrapolate.
  for (int i = 0; i < 3; ++i) dst[i] = (1.0f - f) * a[i] + f * b[i];
}

void smooth_vector4(float dst[4], const float a[4], const float b[4], float f) {
  for (int i = 0; i < 4; ++i) dst[i] = (1.0f - f) * a[i] + f * b[i];
}

void range_vector(float dst[3], const float st[3], const float ed[3], float dis) {
  float u[3];
  launch_dir(u, st, ed);
  // dis is not limited to the distance between the points, so the result can pass ed; when st
  // equals ed it is st.
  for (int i = 0; i < 3; ++i) dst[i] = st[i] + dis * u[i];
}

s32 shot_vect_calc(float dst[4], const float st[3], const float ed[3], float speed) {
  const float t = CalcDistance(st, ed) / speed;
  float u[3];
  launch_dir(u, st, ed);
  dst[0] = 2.0f * speed * u[0];
  // The first term grows with the travel time, the second spreads the height difference over it.
  // For a level distance of 100 at speed 10, t is 10, y is -0.77 and the horizontal length is 20.
  dst[1] = 0.5f * (-0.154f * t + (ed[1] - st[1]) / t);
  dst[2] = 2.0f * speed * u[2];
  dst[3] = 1.0f;
  return f2i_sat(t);
}

s32 shot_vect_calc2(float dst[4], const float st[3], const float ed[3], float speed) {
  const float t = CalcDistanceXZ(st, ed) / speed;
  float u[3];
  launch_dir(u, st, ed);
  dst[0] = speed * u[0];
  // Time comes from the XZ distance here and nothing is halved or doubled: the same level shot
  // gives y = -1.54 and a horizontal length of 10.
  dst[1] = -0.154f * t + (ed[1] - st[1]) / t;
  dst[2] = speed * u[2];
  dst[3] = 1.0f;
  return f2i_sat(t);
}

s32 vec_insert0(float vl[][4], s32 n, s32 max, const float v[4]) {
  float keep[4];
  copy4(keep, v);  // v may be one of the trail's own entries
  if (n > 0) {
    const s32 c = std::min(n, max - 1);
    // Runs from the back so that each entry is copied before it is overwritten.
    for (s32 i = c; i >= 1; --i) copy4(vl[i], vl[i - 1]);
  }
  copy4(vl[0], keep);
  // The count stops at max - 1: with max = 4 and n = 3 the oldest entry moves to slot 3 and the
  // result stays 3.
  return std::min(n + 1, max - 1);
}

void vec_insert(float vl[][4], s32 idx, s32 max, const float v[4]) {
  float keep[4];
  copy4(keep, v);
  // Entries from idx on move up one slot and the one in the last slot is lost.
  for (s32 i = max - 1; i >= idx + 1; --i) copy4(vl[i], vl[i - 1]);
  copy4(vl[idx], keep);
}

void vec_delete(float vl[][4], s32 idx, s32 max) {
  if (idx >= max - 1) return;
  // The last slot keeps its old value, so the final two entries are equal afterwards.
  for (s32 i = idx; i <= max - 2; ++i) copy4(vl[i], vl[i + 1]);
}

// ---- 2D lines ----

void line_intersectional(float dst[3], const float a[4], const float b[4]) {
  const float x0 = a[0], z0 = a[1], x1 = a[2], z1 = a[3];
  const float x2 = b[0], z2 = b[1], x3 = b[2], z3 = b[3];
  float x, z;
  if (std::fabs(x1 - x0) < 0.0001f) {  // line a runs along z
    x = x0;
    // Absolute distances make the ratio non-negative, so the crossing is taken to lie from b's
    // first end toward its second. With a at x = 2 and b from (0, 0) to (4, 8), z is 4.
    z = z2 + (z3 - z2) * std::fabs(x0 - x2) / std::fabs(x3 - x2);
  } else if (std::fabs(z1 - z0) < 0.0001f) {  // line a runs along x
    z = z0;
    x = x2 + (x3 - x2) * std::fabs(z0 - z2) / std::fabs(z3 - z2);
  } else {
    const float m1 = (z1 - z0) / (x1 - x0);
    float dx = x3 - x2, dz = z3 - z2;
    // Keeps the slope division finite when b runs exactly along an axis.
    if (dx == 0.0f) dx = 0.000001f;
    if (dz == 0.0f) dz = 0.000001f;
    const float m2 = dz / dx;
    const float c1 = z0 - m1 * x0;
    const float c2 = z2 - m2 * x2;
    // Solves z = m1 * x + c1 and z = m2 * x + c2: slopes 1 and -1 with offsets 0 and 4 meet at z =
    // 2.
    z = (c1 * m2 - c2 * m1) / (m2 - m1);
    x = m1 == 0.0f ? (z - c2) / m2 : (z - c1) / m1;
  }
  dst[0] = x;
  dst[2] = z;
}

s32 line_hit_check(const float a[4], const float b[4]) {
  const float x0 = a[0], z0 = a[1], sx = a[2], sz = a[3];
  const float rx = b[0], rz = b[1], nx = b[2], nz = b[3];
  const float c1 = (rx - x0) * (sz - z0) - (rz - z0) * (sx - x0);
  const float c2 = (nx - x0) * (sz - z0) - (nz - z0) * (sx - x0);
  if (c1 * c2 > 0.0f) return 0;  // both ends strictly on one side
  const float d = (sz - z0) * (nx - rx) - (sx - x0) * (nz - rz);
  const float e = (rz - z0) * (nx - rx) - (rx - x0) * (nz - rz);
  // e / d is the crossing's place along a, compared without dividing, hence the two signs. For a
  // from (0, 0) to (4, 0) and b from (2, -1) to (2, 1), d = -8 and e = -4: halfway, a hit.
  // Parallel lines have d = 0 and fail the last test. a's own ends do not count, while an end of b
  // touching a does.
  if (d > 0.0f) return (0.0f < e && e < d) ? 1 : 0;
  return (d < e && e < 0.0f) ? 1 : 0;
}

// ---- timer ----

void cpu_timer_start() { cpu_timer_st = OSGetTick(); }

// Unsigned tick difference: right across the wrap of the 32-bit tick count.
s32 cpu_timer_get2() {
  constexpr u32 kTicksPerMs = static_cast<u32>(OS_TIMER_CLOCK / 1000);
  // Partial milliseconds are dropped, and a span longer than a full wrap of the tick count loses
  // the whole wraps.
  return static_cast<s32>((OSGetTick() - cpu_timer_st) / kTicksPerMs);
}

// ---- path names and text ----

void str_bet_get(char* dst, const char* src, s32 n) {
  // Component n counts from 0: "a/b/c" with n = 1 gives "b". Adjacent separators enclose an empty
  // component.
  const char* p = src;
  for (s32 k = 0; k < n; ++k) {
    while (*p && !is_sep(*p)) ++p;
    if (!*p) {  // fewer than n separators
      dst[0] = '\0';
      return;
    }
    ++p;
  }
  size_t len = 0;
  while (p[len] && !is_sep(p[len])) ++len;
  std::memmove(dst, p, len);
  dst[len] = '\0';
}

void local_name_get(char* dst, const char* src, const char* seps) {
  const size_t len = std::strlen(src);
  for (size_t i = len; i-- > 1;) {  // index 0 is never taken as a separator
    if (std::strchr(seps, src[i])) {
      // len - i bytes cover the tail and its terminator: for "ab_cd" split at '_', i is 2 and 3
      // bytes move.
      std::memmove(dst, src + i + 1, len - i);
      return;
    }
  }
  std::memmove(dst, src, len + 1);
}

// The directory part with the folder's name appended: "a/b/c" gives "a/b/b".
// With one '/' the folder is the first component ("a/c" gives "a/a"); with
// none the result is empty.
void base_name_get(char* dst, const char* src) {
  const char* last = std::strrchr(src, '/');
  if (!last) {
    dst[0] = '\0';
    return;
  }
  const char* folder = src;
  // Finds the start of the component before the last '/'; a backslash is not a separator here.
  for (const char* p = src; p < last; ++p)
    if (*p == '/') folder = p + 1;
  const size_t head = static_cast<size_t>(last - src) + 1;
  const size_t name = static_cast<size_t>(last - folder);
  std::memmove(dst, src, head);
  std::memmove(dst + head, folder, name);
  dst[head + name] = '\0';
}

// Full-width digits (U+FF10 .. U+FF19). Negative numbers are not passed by
// any caller; they are written as 0.
s32 itoUTF16(char16_t* dst, s32 n) {
  u32 v = n < 0 ? 0u : static_cast<u32>(n);
  char16_t tmp[10];
  int len = 0;
  do {
    // The low four bits of 0xFF10 are zero, so OR adds the digit. Digits come out lowest first and
    // are reversed below; the loop runs at least once, so 0 gives one digit.
    tmp[len++] = static_cast<char16_t>((v % 10) | 0xFF10);
    v /= 10;
  } while (v != 0);
  for (int i = 0; i < len; ++i) dst[i] = tmp[len - 1 - i];
  dst[len] = 0;
  return 0;
}
