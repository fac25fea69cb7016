// Matrix and vector library of the platform stand-in: plain single-precision
// code with the element layout and results the engine relies on.
//
// Layout: row-major, points are column vectors (p' = M p), translation in
// column 3. A 3x4 matrix (Mtx) is the first three rows of a 4x4 one (Mtx44);
// both decay to float (*)[4], so a 4x4 matrix may be handed to a 3x4
// operation, which then reads and writes rows 0 to 2 only.
// Every operation accepts a destination that is also one of its sources.
#pragma once
#include "base/types.h"

typedef float Mtx[3][4];
typedef float Mtx44[4][4];
typedef float (*MtxPtr)[4];

struct Vec {
  float x, y, z;
};
struct Quaternion {
  float x, y, z, w;
};
static_assert(sizeof(Vec) == 12 && sizeof(Quaternion) == 16);

// 3x4 matrices.
void PSMTXIdentity(Mtx m);
void PSMTXCopy(const Mtx src, Mtx dst);
void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab);  // ab := a x b, row 3 taken as (0 0 0 1)
// Inverse of the affine transform; returns 0 and leaves inv untouched when
// the upper-left 3x3 is singular (determinant exactly 0), else 1.
u32 PSMTXInverse(const Mtx m, Mtx inv);
// Inverse transpose of the upper-left 3x3 with a zero translation column;
// the same singular rule as PSMTXInverse.
u32 PSMTXInvXpose(const Mtx m, Mtx inv_x);
// Rotation about axis 'x', 'y' or 'z' (either case), translation zero.
void PSMTXRotTrig(Mtx m, char axis, float sin_a, float cos_a);
void PSMTXRotRad(Mtx m, char axis, float rad);
void PSMTXTrans(Mtx m, float x, float y, float z);  // identity with translation
void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst);    // m . (src, 1)
void PSMTXMultVecSR(const Mtx m, const Vec* src, Vec* dst);  // upper-left 3x3 . src

// 4x4 matrices.
void PSMTX44Identity(Mtx44 m);
void PSMTX44Copy(const Mtx44 src, Mtx44 dst);
void PSMTX44Concat(const Mtx44 a, const Mtx44 b, Mtx44 ab);
// Orthographic projection, depth mapped to -1 (near) .. 0 (far) in clip space.
void C_MTXOrtho(Mtx44 m, float t, float b, float l, float r, float n, float f);

// Vectors.
void PSVECAdd(const Vec* a, const Vec* b, Vec* ab);
void PSVECSubtract(const Vec* a, const Vec* b, Vec* a_b);
void PSVECScale(const Vec* src, Vec* dst, float scale);
// src / |src|; a zero vector gives the IEEE result of that formula (NaN).
void PSVECNormalize(const Vec* src, Vec* unit);
float PSVECMag(const Vec* v);
float PSVECDotProduct(const Vec* a, const Vec* b);
float PSVECSquareDistance(const Vec* a, const Vec* b);

// Spherical interpolation from p (t = 0) to q (t = 1) along the shorter arc;
// nearly equal quaternions (cos of the angle above 1 - 0.00001) interpolate
// linearly. The result is not normalised.
void C_QUATSlerp(const Quaternion* p, const Quaternion* q, Quaternion* r, float t);
