/*
 * Plain scalar arithmetic for matrices, vectors and quaternions, with no state kept between calls.
 * The 3x4 and 4x4 identity and copy calls share helpers that take a row count, and both inverses
 * rest on one cofactor routine that reports a singular matrix. Where a result overlaps its input,
 * the code finishes reading first, through a local matrix, a copied vector or a temporary, and
 * only then writes. A change that writes straight into the destination would break callers that
 * pass the same object twice.
 */
#include "sdk/mtx.h"
#include <cmath>
#include <cstring>

namespace {
void identity_rows(MtxPtr m, int rows) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void copy_rows(const float (*src)[4], MtxPtr dst, int rows) {
  // memmove rather than memcpy, as the two matrices may overlap in part.
  if (src != dst) std::memmove(dst, src, rows * sizeof(float[4]));
}
}  // namespace

void PSMTXIdentity(Mtx m) { identity_rows(m, 3); }
void PSMTXCopy(const Mtx src, Mtx dst) { copy_rows(src, dst, 3); }

void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab) {
  Mtx t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c)
      t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    // The unstored fourth row of b is (0 0 0 1), so a's translation enters column 3 alone.
    t[r][3] += a[r][3];
  }
  std::memcpy(ab, t, sizeof t);
}

namespace {
// Cofactor inverse of the upper-left 3x3: out[r][c] for r, c < 3, or false
// when the determinant is exactly zero.
bool inverse33(const Mtx m, float out[3][3]) {
  // These three cofactors serve twice: they expand the determinant down column 0 and, once scaled,
  // form the first row of the inverse.
  float c00 = m[1][1] * m[2][2] - m[2][1] * m[1][2];
  float c01 = m[2][1] * m[0][2] - m[0][1] * m[2][2];
  float c02 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  float det = m[0][0] * c00 + m[1][0] * c01 + m[2][0] * c02;
  // Only an exact zero is refused. A uniform scale of 0.001 has a determinant near 1e-9 and is
  // still inverted.
  if (det == 0.0f) return false;
  float inv = 1.0f / det;
  out[0][0] = c00 * inv;
  out[0][1] = c01 * inv;
  out[0][2] = c02 * inv;
  out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
  out[1][1] = (m[0][0] * m[2][2] - m[2][0] * m[0][2]) * inv;
  out[1][2] = (m[1][0] * m[0][2] - m[0][0] * m[1][2]) * inv;
  out[2][0] = (m[1][0] * m[2][1] - m[2][0] * m[1][1]) * inv;
  out[2][1] = (m[2][0] * m[0][1] - m[0][0] * m[2][1]) * inv;
  out[2][2] = (m[0][0] * m[1][1] - m[1][0] * m[0][1]) * inv;
  return true;
}
}  // namespace

u32 PSMTXInverse(const Mtx m, Mtx inv) {
  float i3[3][3];
  if (!inverse33(m, i3)) return 0;
  float t[3];
  // Undoing p' = R p + T gives p = R^-1 p' - R^-1 T, so the new translation is the old one through
  // the inverse, negated. A scale of 2 with x translation 6 gives scale 0.5 and translation -3.
  for (int r = 0; r < 3; ++r)
    t[r] = -(i3[r][0] * m[0][3] + i3[r][1] * m[1][3] + i3[r][2] * m[2][3]);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) inv[r][c] = i3[r][c];
    inv[r][3] = t[r];
  }
  return 1;
}

u32 PSMTXInvXpose(const Mtx m, Mtx inv_x) {
  float i3[3][3];
  if (!inverse33(m, i3)) return 0;
  for (int r = 0; r < 3; ++r) {
    // Swapped indices do the transpose. A pure rotation comes back unchanged, while a scale of 2
    // along x becomes 0.5, which keeps normals perpendicular to their surface.
    for (int c = 0; c < 3; ++c) inv_x[r][c] = i3[c][r];
    inv_x[r][3] = 0.0f;
  }
  return 1;
}

// Writes only the four turning elements over an identity; another axis letter leaves that
// identity. About z, sine 1 and cosine 0 take (1, 0, 0) to (0, 1, 0).
void PSMTXRotTrig(Mtx m, char axis, float s, float c) {
  PSMTXIdentity(m);
  switch (axis) {
    case 'x': case 'X':
      m[1][1] = c; m[1][2] = -s;
      m[2][1] = s; m[2][2] = c;
      break;
    case 'y': case 'Y':
      m[0][0] = c; m[0][2] = s;
      m[2][0] = -s; m[2][2] = c;
      break;
    case 'z': case 'Z':
      m[0][0] = c; m[0][1] = -s;
      m[1][0] = s; m[1][1] = c;
      break;
    default:
      break;
  }
}

void PSMTXRotRad(Mtx m, char axis, float rad) { PSMTXRotTrig(m, axis, std::sin(rad), std::cos(rad)); }

void PSMTXTrans(Mtx m, float x, float y, float z) {
  PSMTXIdentity(m);
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
}

void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst) {
  // The copy is needed when dst is src: dst->x is written before the y and z rows read their
  // input.
  Vec v = *src;
  dst->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3];
  dst->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3];
  dst->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3];
}

void PSMTXMultVecSR(const Mtx m, const Vec* src, Vec* dst) {
  Vec v = *src;
  dst->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z;
  dst->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z;
  dst->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z;
}

void PSMTX44Identity(Mtx44 m) { identity_rows(m, 4); }
void PSMTX44Copy(const Mtx44 src, Mtx44 dst) { copy_rows(src, dst, 4); }

void PSMTX44Concat(const Mtx44 a, const Mtx44 b, Mtx44 ab) {
  Mtx44 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
  std::memcpy(ab, t, sizeof t);
}

void C_MTXOrtho(Mtx44 m, float t, float b, float l, float r, float n, float f) {
  PSMTX44Identity(m);
  float w = 1.0f / (r - l);
  m[0][0] = 2.0f * w;
  m[0][3] = -(r + l) * w;
  float h = 1.0f / (t - b);
  m[1][1] = 2.0f * h;
  m[1][3] = -(t + b) * h;
  float d = 1.0f / (f - n);
  // The camera looks down negative z. With n = 0 and f = 100, a point at z = -25 gets 0.25 - 1 =
  // -0.75. Equal planes on an axis would divide by zero.
  m[2][2] = -1.0f * d;
  m[2][3] = -f * d;
}

void PSVECAdd(const Vec* a, const Vec* b, Vec* ab) { *ab = {a->x + b->x, a->y + b->y, a->z + b->z}; }
void PSVECSubtract(const Vec* a, const Vec* b, Vec* a_b) { *a_b = {a->x - b->x, a->y - b->y, a->z - b->z}; }
void PSVECScale(const Vec* src, Vec* dst, float s) { *dst = {src->x * s, src->y * s, src->z * s}; }

float PSVECDotProduct(const Vec* a, const Vec* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
float PSVECMag(const Vec* v) { return std::sqrt(PSVECDotProduct(v, v)); }

void PSVECNormalize(const Vec* src, Vec* unit) {
  float inv = 1.0f / PSVECMag(src);
  PSVECScale(src, unit, inv);
}

float PSVECSquareDistance(const Vec* a, const Vec* b) {
  Vec d;
  PSVECSubtract(a, b, &d);
  return PSVECDotProduct(&d, &d);
}

void C_QUATSlerp(const Quaternion* p, const Quaternion* q, Quaternion* r, float t) {
  constexpr float kEpsilon = 0.00001f;
  float cos_th = p->x * q->x + p->y * q->y + p->z * q->z + p->w * q->w;
  float sign = 1.0f;
  if (cos_th < 0.0f) {  // take the shorter arc
    cos_th = -cos_th;
    sign = -1.0f;
  }
  float tp, tq;
  // Near-equal inputs make sin_th approach 0, so the division is left to wider angles. A cosine
  // rounded slightly above 1 also takes the other branch and does not reach acos.
  if (cos_th <= 1.0f - kEpsilon) {
    float theta = std::acos(cos_th);
    float sin_th = std::sin(theta);
    tp = std::sin((1.0f - t) * theta) / sin_th;
    tq = std::sin(t * theta) / sin_th;
  } else {
    tp = 1.0f - t;
    tq = t;
  }
  // q and -q are the same rotation, so negating q's weight is enough to follow the shorter arc.
  tq *= sign;
  Quaternion out = {tp * p->x + tq * q->x, tp * p->y + tq * q->y, tp * p->z + tq * q->z,
                    tp * p->w + tq * q->w};
  *r = out;
}
