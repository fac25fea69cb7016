/*
 * Keeps a stack of 4x4 matrices and applies transforms, products, inverses and projections to its
 * top level through pCurMatrix, next to helpers for vectors, angles, quaternions and splines.
 * InitMatrixSystem has to run first, since it fills the sine table behind RotateX, RotateY and
 * RotateZ and loads a unit matrix into the lowest level. The 3x4 operations change only the upper
 * three rows, so the last row stays as the latest full copy or 4x4 product left it. The screen
 * functions use all four rows and expect the caller to have built the world-to-clip matrix in the
 * current level.
 */
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Mtx44 CpuMatrixStack[kMatrixStackDepth];
MtxPtr pCurMatrix = CpuMatrixStack[0];
const Mtx44 UnitMatrixData = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
float SinTbl[kSinTblSize];
Mtx44 gProjectionMatrix2D;
Mtx44 ViewClipMatrix;
float g_near_z;
float g_far_z;

namespace {
constexpr float kPi = 3.14159265358979f;

[[noreturn]] void stack_fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Lets plain float arrays go to the SDK's vector functions; this rests on Vec being three floats
// in a row.
Vec* as_vec(float* v) { return reinterpret_cast<Vec*>(v); }
const Vec* as_vec(const float* v) { return reinterpret_cast<const Vec*>(v); }

// cur := cur x R for a rotation R with zero translation.
void rotate_trig(char axis, float s, float c) {
  // The sine table has one step for 8 angle units, so angles 0 to 7 give the same matrix; 16384
  // reads index 2048, where the sine is 1.
  Mtx r;
  PSMTXRotTrig(r, axis, s, c);
  PSMTXConcat(pCurMatrix, r, pCurMatrix);
}

void rotate_rad(char axis, float rad) {
  if (rad == 0.0f) return;
  Mtx r;
  PSMTXRotRad(r, axis, rad);
  PSMTXConcat(pCurMatrix, r, pCurMatrix);
}

// A diagonal matrix on the right only scales columns, so no full product is needed. Column 3, the
// translation, and row 3 keep their values.
void scale_columns(float x, float y, float z) {
  const float f[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    if (f[c] == 1.0f) continue;
    for (int r = 0; r < 3; ++r) pCurMatrix[r][c] *= f[c];
  }
}

// (X, Y, Z, W) of the current matrix applied to (p, 1), all four rows.
void clip_coords(float o[4], const float p[3]) { ApplyCurMatrix44(o, p); }

// A point exactly on a boundary counts as inside. With a negative W both tests of an axis can
// hold: X = 0 and W = -1 set bits 1 and 2 together.
u32 clip_bits(const float o[4]) {
  const float x = o[0], y = o[1], z = o[2], w = o[3];
  u32 bits = 0;
  if (x > w) bits |= 1;
  if (x < -w) bits |= 2;
  if (y > w) bits |= 4;
  if (y < -w) bits |= 8;
  if (z > w) bits |= 16;
  if (z < -w) bits |= 32;
  return bits;
}

// Maps X/W from -1..1 to 0..10240, which is 640 pixels of 16 steps; the centre gives 5120. Y is
// turned over, so Y/W = 1 lands on row 0.
void screen_xy(s32 out[2], const float o[4]) {
  out[0] = f2i_sat(16.0f * (320.0f * (1.0f + o[0] / o[3])));
  out[1] = f2i_sat(16.0f * (240.0f * (1.0f - o[1] / o[3])));
}

// s is 2 divided by the squared length of the quaternion, which makes the result a pure rotation.
// With s = 2, x = y = 0 and z = w = 0.7071, wz and zz are 1, so m[0][1] = 1, m[1][0] = -1 and the
// point (1, 0, 0) goes to (0, -1, 0).
void quat_matrix(Mtx44 m, float s, float x, float y, float z, float w) {
  float xx = s * x * x, yy = s * y * y, zz = s * z * z;
  float xy = s * x * y, xz = s * x * z, yz = s * y * z;
  float wx = s * w * x, wy = s * w * y, wz = s * w * z;
  m[0][0] = 1.0f - (yy + zz); m[0][1] = xy + wz; m[0][2] = xz - wy; m[0][3] = 0.0f;
  m[1][0] = xy - wz; m[1][1] = 1.0f - (xx + zz); m[1][2] = yz + wx; m[1][3] = 0.0f;
  m[2][0] = xz + wy; m[2][1] = yz - wx; m[2][2] = 1.0f - (xx + yy); m[2][3] = 0.0f;
  m[3][0] = 0.0f; m[3][1] = 0.0f; m[3][2] = 0.0f; m[3][3] = 1.0f;
}
}  // namespace

// ---- stack and current matrix ----

void InitMatrixSystem() {
  // Top 0 and bottom 480 put y = 0 at the upper edge, so 2D coordinates are pixels with y
  // downward.
  C_MTXOrtho(gProjectionMatrix2D, 0.0f, 480.0f, 0.0f, 640.0f, 0.0f, -16777215.0f);
  for (int i = 0; i < kSinTblSize; ++i) {
    // The argument is formed in single precision, the sine rounded to it.
    float arg = ((static_cast<float>(2 * i)) * kPi) / 8192.0f;
    SinTbl[i] = static_cast<float>(std::sin(static_cast<double>(arg)));
  }
  ClearMatrix();
}

// Drops all pushed levels at once, so a PopMatrix for an earlier PushMatrix must not follow.
void ClearMatrix() {
  pCurMatrix = CpuMatrixStack[0];
  UnitCurMatrix();
}

void UnitCurMatrix() { PSMTX44Copy(UnitMatrixData, pCurMatrix); }
void SetCurMatrix(const Mtx44 m) { PSMTX44Copy(m, pCurMatrix); }
void SetCurMatrix2(const Mtx44 m) { SetCurMatrix(m); }
void GetCurMatrix(Mtx44 out) { PSMTX44Copy(pCurMatrix, out); }
void GetCurMatrix2(Mtx44 out) { GetCurMatrix(out); }
MtxPtr GetCurMatrixPtr() { return pCurMatrix; }

// Callers keep their nesting within the 64 levels; a checked build stops
// loudly instead of writing past the stack.
void PushMatrix() {
#if GH_CHECKED
  // The lowest level is in use from the start, so 63 pushes fit and the 64th stops here.
  if (pCurMatrix + 4 > CpuMatrixStack[kMatrixStackDepth - 1]) stack_fault("PushMatrix: stack full");
#endif
  // pCurMatrix points at rows of four floats, so one level is a step of 4. The new level starts as
  // a copy, and later transforms build on the parent without changing it.
  PSMTX44Copy(pCurMatrix, pCurMatrix + 4);
  pCurMatrix += 4;
}

void PopMatrix() {
#if GH_CHECKED
  if (pCurMatrix == CpuMatrixStack[0]) stack_fault("PopMatrix: stack empty");
#endif
  pCurMatrix -= 4;
}

void GetMatrixScale(float v[3], const Mtx44 mtx) {
  for (int i = 0; i < 3; ++i)
    v[i] = std::sqrt(mtx[i][0] * mtx[i][0] + mtx[i][1] * mtx[i][1] + mtx[i][2] * mtx[i][2]);
}

void GetCurScale(float v[3]) { GetMatrixScale(v, pCurMatrix); }
void SetCurScale(const float v[3]) {}

// ---- transforms ----

void RotateX(s32 a) { rotate_trig('x', vq_sin(a), vq_cos(a)); }
void RotateY(s32 a) { rotate_trig('y', vq_sin(a), vq_cos(a)); }
void RotateZ(s32 a) { rotate_trig('z', vq_sin(a), vq_cos(a)); }

// Since each turn multiplies on the right, calling z, y, x means that a point is turned about x
// first and about z last. Another call order gives another orientation.
void RotateXYZ(const s32 r[3]) {
  RotateZ(r[2]);
  RotateY(r[1]);
  RotateX(r[0]);
}

void RotateXRad(float rad) { rotate_rad('x', rad); }
void RotateYRad(float rad) { rotate_rad('y', rad); }
void RotateZRad(float rad) { rotate_rad('z', rad); }

void TranslateXYZ(float x, float y, float z) {
  Mtx t;
  PSMTXTrans(t, x, y, z);
  PSMTXConcat(pCurMatrix, t, pCurMatrix);
}

void Translate(const float v[3]) { TranslateXYZ(v[0], v[1], v[2]); }
void ScaleXYZ(float x, float y, float z) { scale_columns(x, y, z); }
void Scale(const float v[3]) { scale_columns(v[0], v[1], v[2]); }
// Undoes a Scale with the same factors if nothing was multiplied in between. No factor may be 0,
// because each one is a divisor.
void ScaleR(const float v[3]) { scale_columns(1.0f / v[0], 1.0f / v[1], 1.0f / v[2]); }

// ---- products and inverses ----

void MulMatrix(Mtx44 dst, const Mtx44 a, const Mtx44 b) { PSMTXConcat(a, b, dst); }
void MulCurMatrix(const Mtx44 m) { PSMTXConcat(pCurMatrix, m, pCurMatrix); }
// Needed when the last row of either matrix matters, as with a projection; the 3x4 form takes that
// row as 0, 0, 0, 1.
void MulCurMatrix44(const Mtx44 m) { PSMTX44Concat(pCurMatrix, m, pCurMatrix); }
void MulCurMatrixR(const Mtx44 m) { PSMTXConcat(m, pCurMatrix, pCurMatrix); }
void MulCurMatrix44R(const Mtx44 m) { PSMTX44Concat(m, pCurMatrix, pCurMatrix); }
// Writes three rows of dst only. A caller that goes on to use dst as a full 4x4 matrix has to set
// its last row itself.
void MulCurMatrixR2(Mtx44 dst, const Mtx44 m) { PSMTXConcat(m, pCurMatrix, dst); }
void MulCurMatrixR2_44(Mtx44 dst, const Mtx44 m) { PSMTX44Concat(m, pCurMatrix, dst); }
void InverseCurMatrix() { PSMTXInverse(pCurMatrix, pCurMatrix); }
void InverseCurMatrix2(Mtx44 dst) { PSMTXInverse(pCurMatrix, dst); }
void InvXposeCurMatirx() { PSMTXInvXpose(pCurMatrix, pCurMatrix); }

// ---- points and vectors ----

void ApplyMatrix(float dst[3], const Mtx44 m, const float src[3]) { PSMTXMultVec(m, as_vec(src), as_vec(dst)); }
void ApplyCurMatrix(float dst[3], const float src[3]) { ApplyMatrix(dst, pCurMatrix, src); }
void ApplyCurMatrixXYZ(float dst[3], const float src[3]) { ApplyMatrix(dst, pCurMatrix, src); }
// Leaves the translation out, which suits directions; positions need ApplyCurMatrix.
void ApplyCurMatrix33(float dst[3], const float src[3]) { PSMTXMultVecSR(pCurMatrix, as_vec(src), as_vec(dst)); }

// The source is read into locals first, so dst may be the same array as src.
void ApplyMatrix44(float dst[4], const Mtx44 m, const float src[3]) {
  const float x = src[0], y = src[1], z = src[2];
  for (int r = 0; r < 4; ++r) dst[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
}

void ApplyCurMatrix44(float dst[4], const float src[3]) { ApplyMatrix44(dst, pCurMatrix, src); }

void MulVector(float dst[3], const float a[3], const float b[3]) {
  for (int i = 0; i < 3; ++i) dst[i] = a[i] * b[i];
}

float InnerProduct(const float a[3], const float b[3]) { return PSVECDotProduct(as_vec(a), as_vec(b)); }

// t is not clamped: values outside 0..1 run on past a or b. Each component depends only on its own
// index, so dst may be a or b.
float* fVector3Lerp(float dst[3], const float a[3], const float b[3], float t) {
  for (int i = 0; i < 3; ++i) dst[i] = a[i] + t * (b[i] - a[i]);
  return dst;
}

float* fVector4Lerp(float dst[4], const float a[4], const float b[4], float t) {
  for (int i = 0; i < 4; ++i) dst[i] = a[i] + t * (b[i] - a[i]);
  return dst;
}

void NormalizeXYZ(float dst[3], const float src[3]) { PSVECNormalize(as_vec(src), as_vec(dst)); }

float CalcDistance(const float a[3], const float b[3]) {
  return std::sqrt(PSVECSquareDistance(as_vec(a), as_vec(b)));
}

float CalcDistanceXZ(const float a[3], const float b[3]) {
  float dx = b[0] - a[0], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

// The normal is the cross product (p1 - p0) x (p2 - p0) and is not normalised: its length is twice
// the triangle's area, and it is zero for points on one line. Swapping two points flips all four
// signs. For (0,0,0), (0,0,1), (1,0,0) the result is 0, 1, 0, 0.5, the plane y = -0.5.
void PlaneABCD(float out[4], const float p0[3], const float p1[3], const float p2[3]) {
  // The plane lies half a unit below the points (y grows downward).
  const float x0 = p0[0], y0 = p0[1] - 0.5f, z0 = p0[2];
  const float x1 = p1[0], y1 = p1[1] - 0.5f, z1 = p1[2];
  const float x2 = p2[0], y2 = p2[1] - 0.5f, z2 = p2[2];
  out[0] = y0 * (z1 - z2) + y1 * (z2 - z0) + y2 * (z0 - z1);
  out[1] = z0 * (x1 - x2) + z1 * (x2 - x0) + z2 * (x0 - x1);
  out[2] = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
  out[3] = -(x0 * (y1 * z2 - y2 * z1) + x1 * (y2 * z0 - y0 * z2) + x2 * (y0 * z1 - y1 * z0));
}

// ---- angles and random numbers ----

float RoundRad(float r) {
  // Corrects by one turn only, so the input must lie within -3 pi..3 pi to end up in -pi..pi; 4.0
  // becomes about -2.283.
  if (r > kPi) return r - 2.0f * kPi;
  if (r < -kPi) return r + 2.0f * kPi;
  return r;
}

s32 GetDiffAng(s32 cur, s32 target) {
  // 32-bit wrap-around as the original computed it.
  auto add = [](s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); };
  // The shorter way round is found with at most one turn of correction, so both angles must come
  // from the same turn. From 60000 to 1000 the difference is -59000, and the second test turns it
  // into 6536. Angles exactly 32768 apart keep the sign of the plain difference.
  s32 d = add(target, -cur);
  if (target > add(cur, 32768)) return add(d, -65536);
  if (cur > add(target, 32768)) return add(d, 65536);
  return d;
}

// Masking both angles to 0..65535 first meets the one-turn condition of GetDiffAng for angles that
// have run on over several turns.
s32 GetDiffAng2(s32 cr, s32 tr) { return GetDiffAng(cr & 0xFFFF, tr & 0xFFFF); }

// The divisor is 32767, so a draw of 32767 gives exactly 1.0: the upper end is included.
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }

float float_rand2(float min, float max) {
  return min + (max - min) * (static_cast<float>(game_rand()) / 32767.0f);
}

// ---- screen projection ----

u32 ClipBits(const float o[4]) { return clip_bits(o); }

// The coordinates are worked out for points outside the view too, so the returned bits tell
// whether they are usable. Depth runs backwards: Z/W = 1 gives 0 and Z/W = -1 gives 16 * 16777215,
// which still fits in an s32.
u32 CalcScreenPos2(s32 out[3], const float p[3]) {
  float o[4];
  clip_coords(o, p);
  screen_xy(out, o);
  out[2] = f2i_sat(16.0f * (8388607.5f * (1.0f - o[2] / o[3])));
  return clip_bits(o);
}

u32 CalcScreenPos3(s32 out[4], const float p[3]) {
  float o[4];
  clip_coords(o, p);
  screen_xy(out, o);
  // Two depths from one value, in opposite directions: out[2] falls from 16777215 to 0 while
  // out[3] rises from 0 to 32767 as Z/W goes from -1 to 1.
  out[2] = f2i_sat(8388607.5f * (1.0f - o[2] / o[3]));
  out[3] = f2i_sat(16383.5f * (1.0f + o[2] / o[3]));
  return clip_bits(o);
}

// ---- quaternions ----

void Quat2Matrix(Mtx44 m, float x, float y, float z, float w) {
  // Any length is accepted, since n is divided out; an all-zero quaternion gets s = 0 and yields
  // the unit matrix. UnitQuat2Matrix skips this and needs length 1.
  float n = x * x + y * y + z * z + w * w;
  quat_matrix(m, n > 0.0f ? 2.0f / n : 0.0f, x, y, z, w);
}

void UnitQuat2Matrix(Mtx44 m, float x, float y, float z, float w) { quat_matrix(m, 2.0f, x, y, z, w); }

// Builds the product qx * qy * qz of three single-axis quaternions, stored as x, y, z, w. The y
// half angle is negated here and the signs below make up for it, so change them together. An angle
// of 16384 has a half angle of pi/4: (16384, 0, 0) gives about (0.7071, 0, 0, 0.7071).
void AngleToQuat(float qu[4], const s32 angle[3]) {
  auto half = [](s32 a) { return ((2.0f * kPi * static_cast<float>(a)) / 65536.0f) * 0.5f; };
  const float hx = half(angle[0]), hy = -half(angle[1]), hz = half(angle[2]);
  const float cx = std::cos(hx), sx = std::sin(hx);
  const float cy = std::cos(hy), sy = std::sin(hy);
  const float cz = std::cos(hz), sz = std::sin(hz);
  const float cc = cz * cx, cs = cz * sx, sc = sz * cx, ss = sz * sx;
  qu[0] = cy * cs - sy * sc;
  qu[1] = -(cy * ss + sy * cc);
  qu[2] = cy * sc - sy * cs;
  qu[3] = cy * cc + sy * ss;
}

// ---- spline ----

void CardinalSpline(float res[4], const float points[][4], s32 n, float t, float a) {
  if (n < 2) {  // a single key: the curve is that point
    if (n == 1) std::memcpy(res, points[0], 4 * sizeof(float));
    return;
  }
  // t = n - 1 (the end of the last segment) would select segment n - 1 and
  // read one key past the array: the segment is clamped to the last one,
  // where s = 1 gives the last key.
  s32 i = f2i_sat(t);
  if (i > n - 2) i = n - 2;
  if (i < 0) i = 0;
  const float* p0 = points[i];
  const float* p1 = points[i + 1];
  // Because i is clamped but t is not, s leaves 0..1 when t is outside the keys, and the end
  // segment is then extended.
  const float s = t - static_cast<float>(i);
  float t0[4], t1[4];
  for (int k = 0; k < 4; ++k) {
    if (n == 2) {  // one segment: both ends are end tangents
      t0[k] = p1[k] - p0[k];
      t1[k] = p1[k] - p0[k];
    } else if (i == 0) {
      t0[k] = p1[k] - p0[k];
      t1[k] = a * (points[i + 2][k] - p0[k]);
    } else if (i == n - 2) {
      t0[k] = a * (p1[k] - points[i - 1][k]);
      t1[k] = p1[k] - p0[k];
    } else {
      t0[k] = a * (p1[k] - points[i - 1][k]);
      t1[k] = a * (points[i + 2][k] - p0[k]);
    }
  }
  // Hermite weights: h0 and h1 blend the two keys, h2 and h3 their tangents. At s = 0.5 they are
  // 0.5, 0.5, 0.125 and -0.125; at s = 0 only p0 is left, so the curve passes through the keys.
  const float s2 = s * s, s3 = s2 * s;
  const float h0 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h1 = -2.0f * s3 + 3.0f * s2;
  const float h2 = s3 - 2.0f * s2 + s;
  const float h3 = s3 - s2;
  for (int k = 0; k < 4; ++k) res[k] = h0 * p0[k] + h1 * p1[k] + h2 * t0[k] + h3 * t1[k];
}

// ---- projections ----

void My_MTXPerspective(Mtx44 m, float fovy, float aspect, float nearz, float farz) {
  g_near_z = nearz;
  g_far_z = farz;
  // fovy is the full vertical angle in degrees; f is the cotangent of its half. A zero fovy or
  // aspect, or nearz equal to farz, would divide by zero.
  const float half = (kPi * (0.5f * fovy)) / 180.0f;
  const float f = std::cos(half) / std::sin(half);
  const float k = 1.0f / (nearz - farz);
  std::memset(m, 0, sizeof(Mtx44));
  m[0][0] = f / aspect;
  m[1][1] = f;
  // With nearz = 1 and farz = 101, k is -0.01 and this row is -0.01, -1.01. A point at z = -1 gets
  // depth -1 and one at z = -101 gets 0.
  m[2][2] = k * nearz;
  m[2][3] = k * nearz * farz;
  m[3][2] = -1.0f;
  std::memset(ViewClipMatrix, 0, sizeof(Mtx44));
  ViewClipMatrix[0][0] = f / aspect;
  ViewClipMatrix[1][1] = f;
  // With the same planes this row is -1.02, -2.02, which gives -1 at the near plane and 1 at the
  // far one, the range the clip bits test.
  ViewClipMatrix[2][2] = k * (nearz + farz);
  ViewClipMatrix[2][3] = k * (2.0f * nearz * farz);
  ViewClipMatrix[3][2] = -1.0f;
}

void LookAtMatrix(Mtx44 m, const float eye[4], const float look[4]) {}
