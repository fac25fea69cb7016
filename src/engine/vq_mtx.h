// The engine's matrix stack and small maths library.
//
// Matrices are 16 floats, row-major, points as column vectors with the
// translation in column 3 (see sdk/mtx.h). Transforms of the current matrix
// multiply on the right (cur := cur x R), so the newest transform applies to
// points first. 16-bit angles: the low 16 bits of an int, 65536 to a turn.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

constexpr int kMatrixStackDepth = 64;
constexpr int kSinTblSize = 10241;

extern Mtx44 CpuMatrixStack[kMatrixStackDepth];
extern MtxPtr pCurMatrix;
extern const Mtx44 UnitMatrixData;
// sin(2 pi i / 8192) for i = 0 .. 10240: a turn and a quarter plus one, so a
// cosine is read at index + 2048 without wrapping. Filled by InitMatrixSystem;
// read-only afterwards (scene modules read it directly).
extern float SinTbl[kSinTblSize];
extern Mtx44 gProjectionMatrix2D;
extern Mtx44 ViewClipMatrix;  // clip projection (depth -W .. W) of the last perspective
extern float g_near_z;
extern float g_far_z;

// Table index of a 16-bit angle; sine at the index, cosine at index + 2048.
inline int sin_index(s32 a) { return (a >> 3) & 8191; }
inline float vq_sin(s32 a) { return SinTbl[sin_index(a)]; }
inline float vq_cos(s32 a) { return SinTbl[sin_index(a) + 2048]; }

// Stack and current matrix. Push and pop do not test the level: callers keep
// their nesting within 64 levels.
void InitMatrixSystem();
void ClearMatrix();
void UnitCurMatrix();
void SetCurMatrix(const Mtx44 m);
void SetCurMatrix2(const Mtx44 m);
void GetCurMatrix(Mtx44 out);
void GetCurMatrix2(Mtx44 out);
MtxPtr GetCurMatrixPtr();
void PushMatrix();
void PopMatrix();
void GetCurScale(float v[3]);
void GetMatrixScale(float v[3], const Mtx44 mtx);
void SetCurScale(const float v[3]);

// Transforms of the current matrix (3x4, cur := cur x R).
void RotateX(s32 angle);
void RotateY(s32 angle);
void RotateZ(s32 angle);
void RotateXYZ(const s32 r[3]);  // cur x Rz(r[2]) x Ry(r[1]) x Rx(r[0])
void RotateXRad(float rad);      // exactly 0.0 does nothing
void RotateYRad(float rad);
void RotateZRad(float rad);
void Translate(const float v[3]);
void TranslateXYZ(float x, float y, float z);
void Scale(const float v[3]);  // a factor of exactly 1.0 leaves its column alone
void ScaleXYZ(float x, float y, float z);
void ScaleR(const float v[3]);  // the same with 1 / v[i]

// Products and inverses.
void MulMatrix(Mtx44 dst, const Mtx44 a, const Mtx44 b);  // dst := a x b (3x4)
void MulCurMatrix(const Mtx44 m);                          // cur := cur x m (3x4)
void MulCurMatrix44(const Mtx44 m);                        // cur := cur x m (4x4)
void MulCurMatrixR(const Mtx44 m);                         // cur := m x cur (3x4)
void MulCurMatrix44R(const Mtx44 m);                       // cur := m x cur (4x4)
void MulCurMatrixR2(Mtx44 dst, const Mtx44 m);             // dst := m x cur (3x4)
void MulCurMatrixR2_44(Mtx44 dst, const Mtx44 m);          // dst := m x cur (4x4)
// Inverses of a singular matrix leave their destination as it was.
void InverseCurMatrix();
void InverseCurMatrix2(Mtx44 dst);
void InvXposeCurMatirx();

// Points and vectors.
void ApplyCurMatrix(float dst[3], const float src[3]);
void ApplyCurMatrixXYZ(float dst[3], const float src[3]);
void ApplyCurMatrix33(float dst[3], const float src[3]);
void ApplyMatrix(float dst[3], const Mtx44 m, const float src[3]);
void ApplyCurMatrix44(float dst[4], const float src[3]);
void ApplyMatrix44(float dst[4], const Mtx44 m, const float src[3]);
void MulVector(float dst[3], const float a[3], const float b[3]);
float InnerProduct(const float a[3], const float b[3]);
float* fVector3Lerp(float dst[3], const float a[3], const float b[3], float t);
float* fVector4Lerp(float dst[4], const float a[4], const float b[4], float t);
void NormalizeXYZ(float dst[3], const float src[3]);
float CalcDistance(const float a[3], const float b[3]);
float CalcDistanceXZ(const float a[3], const float b[3]);
void PlaneABCD(float out[4], const float p0[3], const float p1[3], const float p2[3]);

// Angles and random numbers.
float RoundRad(float r);
s32 GetDiffAng(s32 cur, s32 target);
s32 GetDiffAng2(s32 cr, s32 tr);
float float_rand();
float float_rand2(float min, float max);

// Screen projection with the current matrix as world-to-clip (4x4). x and y
// are 1/16 pixels of the 640x480 screen (y down); returns the clip bits
// 1 X>W, 2 X<-W, 4 Y>W, 8 Y<-W, 16 Z>W, 32 Z<-W (0 = inside).
u32 CalcScreenPos2(s32 out[3], const float p[3]);
u32 CalcScreenPos3(s32 out[4], const float p[3]);
// Those clip bits of a clip-space point (X, Y, Z, W).
u32 ClipBits(const float o[4]);

void Quat2Matrix(Mtx44 m, float x, float y, float z, float w);
void UnitQuat2Matrix(Mtx44 m, float x, float y, float z, float w);
void AngleToQuat(float qu[4], const s32 angle[3]);
// Hermite curve through n keys of 4 floats at position t (segment trunc(t),
// clamped to the first and last segment), tension a on the inner tangents.
void CardinalSpline(float res[4], const float points[][4], s32 n, float t, float a);
// Perspective projection (depth 0 .. -1) into m, its clip twin (depth -W .. W)
// into ViewClipMatrix; remembers nearz and farz.
void My_MTXPerspective(Mtx44 m, float fovy, float aspect, float nearz, float farz);
void LookAtMatrix(Mtx44 m, const float eye[4], const float look[4]);
