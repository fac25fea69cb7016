/*
 * Checks the engine's maths: table sine and cosine, the matrix stack, products, inverses,
 * projections, angles, quaternions and splines. Many matrix calls name no matrix; they work on the
 * top of one global stack, called cur in the comments. The tests load or build cur, transform it
 * and read it back through GetCurMatrixPtr or GetCurMatrix. Results are compared bit for bit where
 * two routes must do the same arithmetic or memory must stay untouched, and with a tolerance where
 * rounding is expected. Integer angles have 65536 units to the turn, while the functions ending in
 * Rad take radians.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include "engine/vq_mtx.h"

namespace {
class VqMtx : public ::testing::Test {
 protected:
  // Every test starts from a freshly set up stack, whatever the one before it pushed or loaded.
  void SetUp() override { InitMatrixSystem(); }
};

// Stricter than comparing floats: 0.0 and -0.0 differ here although == calls them equal.
bool same_bits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

void expect_mtx_near(const Mtx44 a, const Mtx44 b, float tol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[r][c], b[r][c], tol) << "element " << r << "," << c;
}
}  // namespace

TEST_F(VqMtx, SineTableIndexRule) {
  // One turn is 8192 entries, so a quarter is 2048. The table runs a quarter turn further, which
  // lets the cosine be read at sine index + 2048 without wrapping.
  EXPECT_EQ(SinTbl[0], 0.0f);
  EXPECT_EQ(SinTbl[2048], 1.0f);
  EXPECT_EQ(SinTbl[6144], -1.0f);
  EXPECT_EQ(SinTbl[10240], 1.0f);  // the extra entry past a turn and a quarter
  // Half a turn is compared with a tolerance because pi is not exact in floating point, so its
  // sine need not come out as zero.
  EXPECT_LT(std::fabs(SinTbl[4096]), 1e-6f);
  for (int i : {1, 100, 1000, 3000, 5000, 9999})
    EXPECT_NEAR(SinTbl[i], std::sin(2.0 * M_PI * i / 8192.0), 2e-7) << i;

  // The index is the low 16 bits of the angle divided by 8, rounded down. 7 gives 0 and 8 gives 1;
  // 16384 gives 2048; -8 has the low bits 65528 and gives 8191. Whole turns drop out, so 0x10000
  // is 0 again.
  struct Case {
    s32 angle;
    int sin_idx;
  } cases[] = {{0, 0},           {7, 0},         {8, 1},          {16384, 2048},
               {32768, 4096},    {65535, 8191},  {0x10000, 0},    {0x10000 + 16384, 2048},
               {-8, 8191},       {-16384, 6144}, {0x7FFFFFFF, 8191}};
  for (const Case& c : cases) {
    EXPECT_EQ(sin_index(c.angle), c.sin_idx) << c.angle;
    EXPECT_EQ(vq_sin(c.angle), SinTbl[c.sin_idx]) << c.angle;
    EXPECT_EQ(vq_cos(c.angle), SinTbl[c.sin_idx + 2048]) << c.angle;
  }
  // The cosine of a quarter turn is entry 2048 + 2048 = 4096.
  EXPECT_EQ(vq_cos(16384), SinTbl[4096]);
  EXPECT_EQ(sin_index(65535) + 2048, 10239);  // the last entry is never read by an angle
}

TEST_F(VqMtx, StackPushCopiesPopRestoresClearResets) {
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[0]);
  TranslateXYZ(1, 2, 3);
  Mtx44 level0;
  GetCurMatrix(level0);
  PushMatrix();
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[1]);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), level0, sizeof level0));
  // Levels 1 and 2 are changed on purpose; after two pops level 0 must still have the bits saved
  // before the first push.
  RotateY(5000);
  PushMatrix();
  UnitCurMatrix();
  PopMatrix();
  PopMatrix();
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), level0, sizeof level0));
  // The stack is at level 0 here, so depth - 1 pushes reach the last level without running past
  // it.
  for (int i = 0; i < kMatrixStackDepth - 1; ++i) PushMatrix();  // all 64 levels
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[kMatrixStackDepth - 1]);
  // One call leaves the deepest level for level 0 and loads the identity there; no matching pops
  // are needed.
  ClearMatrix();
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[0]);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), UnitMatrixData, sizeof(Mtx44)));
}

TEST_F(VqMtx, TransformsApplyToPointsBeforeTheExistingOnes) {
  // cur = T(10, 0, 0) x Ry(90 degrees): (1, 0, 0) turns to (0, 0, -1), then moves.
  TranslateXYZ(10, 0, 0);
  RotateY(16384);
  const float p[3] = {1, 0, 0};
  float q[3];
  ApplyCurMatrix(q, p);
  EXPECT_NEAR(q[0], 10.0f, 1e-6f);
  EXPECT_NEAR(q[1], 0.0f, 1e-6f);
  EXPECT_NEAR(q[2], -1.0f, 1e-6f);
  // The 3x3 form uses just the rotation and scale part, so x is about 0 where the full transform
  // gave 10.
  ApplyCurMatrix33(q, p);  // no translation
  EXPECT_NEAR(q[0], 0.0f, 1e-6f);

  UnitCurMatrix();
  ScaleXYZ(2, 3, 4);
  // The point (1, 0, 0) is moved to (2, 1, 1) first and then scaled by (2, 3, 4), which gives (4,
  // 3, 4).
  TranslateXYZ(1, 1, 1);  // translation scaled by what came before
  ApplyCurMatrix(q, p);
  EXPECT_EQ(q[0], 4.0f);
  EXPECT_EQ(q[1], 3.0f);
  EXPECT_EQ(q[2], 4.0f);
  const float s[3] = {2, 3, 4};
  ScaleR(s);  // undoes the scale of the linear part
  ApplyCurMatrix33(q, p);
  EXPECT_EQ(q[0], 1.0f);

  UnitCurMatrix();
  const s32 r[3] = {1000, 2000, 3000};
  // RotateXYZ must equal Z, then Y, then X applied to cur, so a point is turned about x first. The
  // bits are compared, so changing the order of the arithmetic fails as well.
  RotateXYZ(r);
  Mtx44 a;
  GetCurMatrix(a);
  UnitCurMatrix();
  RotateZ(3000);
  RotateY(2000);
  RotateX(1000);
  EXPECT_TRUE(same_bits(a, GetCurMatrixPtr(), sizeof a));
}

TEST_F(VqMtx, NeutralTransformsLeaveTheMatrixBitIdentical) {
  TranslateXYZ(0.1f, 0.2f, 0.3f);
  RotateYRad(0.3f);
  // An unusual value in row 3 shows whether an operation rewrites that row.
  GetCurMatrixPtr()[3][0] = 0.5f;  // row 3 is never touched by 3x4 operations
  Mtx44 before;
  GetCurMatrix(before);
  const float one[3] = {1, 1, 1};
  // Scales of one and angles of zero, -0.0 included, must leave cur exactly as it is. A rotation
  // that is multiplied out anyway could alter bits through rounding or the sign of a zero.
  Scale(one);
  ScaleR(one);
  RotateXRad(0.0f);
  RotateYRad(-0.0f);
  RotateZRad(0.0f);
  EXPECT_TRUE(same_bits(before, GetCurMatrixPtr(), sizeof before));
  SetCurScale(one);
  EXPECT_TRUE(same_bits(before, GetCurMatrixPtr(), sizeof before));
  // A rotation that does change the matrix must still leave row 3 alone.
  RotateX(100);
  EXPECT_EQ(GetCurMatrixPtr()[3][0], 0.5f);
}

TEST_F(VqMtx, ScaleOfTheCurrentMatrix) {
  ScaleXYZ(2, 3, 4);
  RotateY(12345);
  float v[3];
  GetCurScale(v);
  // Row lengths: the rotation mixes columns, so only row 1 keeps its factor.
  EXPECT_NEAR(v[1], 3.0f, 1e-6f);
  Mtx44 m;
  // The scale of a matrix passed in and the scale of cur must agree to the last bit.
  GetCurMatrix2(m);
  float w[3];
  GetMatrixScale(w, m);
  EXPECT_TRUE(same_bits(v, w, sizeof v));
}

TEST_F(VqMtx, InverseOfAKnownMatrixAndOfASingularOne) {
  TranslateXYZ(5, -6, 7);
  RotateY(9000);
  RotateX(-3000);
  ScaleXYZ(2, 0.5f, 3);
  Mtx44 m, inv;
  GetCurMatrix(m);
  // The inverse goes to a separate matrix here, while InverseCurMatrix below replaces cur itself.
  InverseCurMatrix2(inv);
  EXPECT_TRUE(same_bits(m, GetCurMatrixPtr(), sizeof m));  // cur unchanged
  // Multiplying cur by its inverse should give the identity; only rounding is left, hence the
  // tolerance.
  MulCurMatrix(inv);
  Mtx44 id;
  PSMTX44Identity(id);
  expect_mtx_near(GetCurMatrixPtr(), id, 2e-6f);

  SetCurMatrix(m);
  InverseCurMatrix();
  // 48 bytes are three rows of four floats, the part that 3x4 operations work on.
  EXPECT_TRUE(same_bits(inv, GetCurMatrixPtr(), 48));  // rows 0 to 2

  // A matrix without an inverse is left as it was.
  const Mtx44 flat = {{1, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}};
  // The second row of the 3x3 part is all zero, so the determinant is 0 and no inverse exists.
  SetCurMatrix(flat);
  InverseCurMatrix();
  EXPECT_TRUE(same_bits(flat, GetCurMatrixPtr(), sizeof flat));
  InvXposeCurMatirx();
  EXPECT_TRUE(same_bits(flat, GetCurMatrixPtr(), sizeof flat));
  // The 7 is a marker: a failed inversion must not write to the destination either.
  Mtx44 dst = {{7}};
  InverseCurMatrix2(dst);
  EXPECT_EQ(dst[0][0], 7.0f);
}

TEST_F(VqMtx, ProductOrders) {
  // Row 3 of b is not 0 0 0 1, so treating it as such changes the result. Row 0 of the full
  // product a x b is (2, 6, 1, 1), but (2, 6, 0, 1) with an implied last row. That is why the 3x4
  // and 4x4 calls each have their own reference.
  const Mtx44 a = {{1, 2, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}};
  const Mtx44 b = {{2, 0, 0, 0}, {0, 3, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 1}};
  Mtx44 ab, ba, ab44, ba44;
  MulMatrix(ab, a, b);
  MulMatrix(ba, b, a);
  PSMTX44Concat(a, b, ab44);
  PSMTX44Concat(b, a, ba44);
  SetCurMatrix(a);
  MulCurMatrix(b);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), ab, 48));
  SetCurMatrix(a);
  // The R forms put the argument on the left: cur becomes b x a instead of a x b.
  MulCurMatrixR(b);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), ba, 48));
  SetCurMatrix(a);
  MulCurMatrix44(b);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), ab44, sizeof ab44));
  SetCurMatrix(a);
  MulCurMatrix44R(b);
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), ba44, sizeof ba44));
  SetCurMatrix2(a);
  Mtx44 d;
  std::memcpy(d, b, sizeof d);
  // Source and destination are the same matrix here, so the product must not overwrite elements it
  // still has to read.
  MulCurMatrixR2(d, d);  // dst := m x cur with dst = m
  EXPECT_TRUE(same_bits(d, ba, 48));
  EXPECT_TRUE(same_bits(GetCurMatrixPtr(), a, sizeof a));
  MulCurMatrixR2_44(d, b);
  EXPECT_TRUE(same_bits(d, ba44, sizeof d));
}

TEST_F(VqMtx, ScreenProjectionOfKnownPoints) {
  // Identity as world-to-clip: clip coordinates are the point itself, W = 1.
  struct Case {
    float p[3];
    // Screen positions in 1/16 pixels. With W = 1, x is 5120 + 5120 x and y is 3840 - 3840 y, so
    // 0.5 gives 7680 and 1920. Points outside the view are still converted, not clamped: y = -2
    // gives 11520.
    s32 x, y;
    // One bit for each side the point is beyond: 1 for x > W, 2 for x < -W, 4 and 8 for y and 16
    // and 32 for z in the same way. The point (2, 2, 2) sets 1, 4 and 16.
    u32 bits;
  } cases[] = {
      {{0, 0, 0}, 5120, 3840, 0},        // the screen centre in 1/16 pixels
      {{0.5f, 0.5f, 0}, 7680, 1920, 0},  // y grows downward
      {{-1, -1, 0}, 0, 7680, 0},         // on the edges: strict compares
      {{2, 0, 0}, 15360, 3840, 1},
      {{-2, 0, 0}, -5120, 3840, 2},
      {{0, 2, 0}, 5120, -3840, 4},
      {{0, -2, 0}, 5120, 11520, 8},
      {{0, 0, 2}, 5120, 3840, 16},
      {{0, 0, -2}, 5120, 3840, 32},
      {{2, 2, 2}, 15360, -3840, 1 | 4 | 16},
  };
  for (const Case& c : cases) {
    s32 o3[4], o2[3];
    EXPECT_EQ(CalcScreenPos3(o3, c.p), c.bits) << c.p[0] << "," << c.p[1] << "," << c.p[2];
    EXPECT_EQ(CalcScreenPos2(o2, c.p), c.bits);
    EXPECT_EQ(o3[0], c.x);
    EXPECT_EQ(o3[1], c.y);
    EXPECT_EQ(o2[0], c.x);
    EXPECT_EQ(o2[1], c.y);
  }
  const float centre[3] = {0, 0, 0};
  s32 o3[4], o2[3];
  CalcScreenPos3(o3, centre);
  CalcScreenPos2(o2, centre);
  EXPECT_EQ(o3[2], 8388607);
  EXPECT_EQ(o3[3], 16383);
  EXPECT_EQ(o2[2], 134217720);
  // W = 0 saturates instead of being undefined.
  const Mtx44 w0 = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
  // The last row is all zero, so W is 0 for every point.
  SetCurMatrix(w0);
  // x is 1/0 and saturates at the largest integer. y is -1 but is flipped for the screen, so it
  // saturates at the same positive end.
  const float p[3] = {1, -1, 0};
  CalcScreenPos3(o3, p);
  EXPECT_EQ(o3[0], 0x7fffffff);
  EXPECT_EQ(o3[1], 0x7fffffff);
  EXPECT_EQ(o3[2], 0);  // NaN (0/0) gives 0
}

TEST_F(VqMtx, PerspectiveDepthRangesAndTheTwoDimensionalProjection) {
  Mtx44 m;
  // Besides filling m, the call stores the near and far distances in globals and sets
  // ViewClipMatrix, which is read below.
  My_MTXPerspective(m, 90.0f, 1.0f, 10.0f, 1000.0f);
  EXPECT_EQ(g_near_z, 10.0f);
  EXPECT_EQ(g_far_z, 1000.0f);
  // Depth after the divide by W. The camera looks along -z, so points in front of it have a
  // negative z.
  auto depth = [](const Mtx44 p, float z) {
    const float v[3] = {0, 0, z};
    float o[4];
    ApplyMatrix44(o, p, v);
    return o[2] / o[3];
  };
  EXPECT_NEAR(depth(m, -10.0f), -1.0f, 1e-6f);  // platform form: near -1, far 0
  EXPECT_NEAR(depth(m, -1000.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(depth(ViewClipMatrix, -10.0f), -1.0f, 1e-5f);  // clip form: -W .. W
  EXPECT_NEAR(depth(ViewClipMatrix, -1000.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(m[0][0], 1.0f, 1e-6f);  // 90 degrees: cot 45 = 1
  // With this row W is -z, which is positive in front of the camera.
  EXPECT_EQ(m[3][2], -1.0f);
  EXPECT_EQ(m[3][3], 0.0f);

  const float corner[3] = {640, 480, 0};
  float o[4];
  // The bottom right corner (640, 480) must land on (1, -1), since y grows downward on the screen
  // and upward in clip space.
  ApplyMatrix44(o, gProjectionMatrix2D, corner);
  EXPECT_EQ(o[0], 1.0f);
  EXPECT_EQ(o[1], -1.0f);
  EXPECT_EQ(o[2], -1.0f);
  EXPECT_EQ(o[3], 1.0f);
}

TEST_F(VqMtx, AngleDifferences) {
  struct Case {
    // diff adds or subtracts one turn at most, while diff2 first reduces both angles to 16 bits.
    // From 0x20000 to 0 the first leaves -65536 and the second gives 0. For 5 to -5, diff2 sees
    // 65531 - 5 = 65526 and folds it to -10.
    s32 cur, target, diff, diff2;
  } cases[] = {
      {0, 40000, -25536, -25536},
      {40000, 0, 25536, 25536},
      {100, 100 + 32768, 32768, 32768},  // half a turn is not folded
      {100 + 32768, 100, -32768, -32768},
      {65535, 1, 2, 2},
      {0x12345, 0x2345, 0, 0},
      {0x10000, 0, 0, 0},
      {0x20000, 0, -131072 + 65536, 0},  // one fold only
      {5, -5, -10, 65526 - 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDiffAng(c.cur, c.target), c.diff) << c.cur << " " << c.target;
    EXPECT_EQ(GetDiffAng2(c.cur, c.target), c.diff2) << c.cur << " " << c.target;
  }
  EXPECT_FLOAT_EQ(RoundRad(3.0f * 3.14159265f), 3.14159265f);  // one step only
  // Exactly pi and -pi are both inside the range and stay as they are.
  EXPECT_EQ(RoundRad(3.14159265f), 3.14159265f);
  EXPECT_EQ(RoundRad(-3.14159265f), -3.14159265f);
  EXPECT_FLOAT_EQ(RoundRad(-4.0f), -4.0f + 6.2831853f);
}

TEST_F(VqMtx, RandomFloatsStayInTheirRange) {
  // Both ends of the range are allowed, so callers must cope with exactly 0, 1 or the given
  // limits.
  for (int i = 0; i < 1000; ++i) {
    float f = float_rand();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    float g = float_rand2(-2.0f, 3.0f);
    EXPECT_GE(g, -2.0f);
    EXPECT_LE(g, 3.0f);
  }
}

TEST_F(VqMtx, VectorHelpers) {
  const float a[4] = {1, 2, 3, 4}, b[4] = {3, 6, 7, 8};
  float d[4] = {0, 0, 0, 99};
  // Returns its destination and writes three components; the 99 in the fourth shows that it is
  // left alone.
  EXPECT_EQ(fVector3Lerp(d, a, b, 0.5f), d);
  EXPECT_EQ(d[0], 2.0f);
  EXPECT_EQ(d[3], 99.0f);
  // The fourth component takes part here: 4 + 0.25 x (8 - 4) = 5.
  fVector4Lerp(d, a, b, 0.25f);
  EXPECT_EQ(d[3], 5.0f);
  MulVector(d, a, b);
  EXPECT_EQ(d[2], 21.0f);
  EXPECT_EQ(InnerProduct(a, b), 3 + 12 + 21);
  const float o[3] = {0, 0, 0}, p[3] = {3, 12, 4};
  // The full distance is the root of 9 + 144 + 16 = 169. The XZ form leaves out y: the root of 9 +
  // 16 = 25.
  EXPECT_EQ(CalcDistance(o, p), 13.0f);
  EXPECT_EQ(CalcDistanceXZ(o, p), 5.0f);
  NormalizeXYZ(d, p);
  EXPECT_FLOAT_EQ(d[1], 12.0f / 13.0f);
}

TEST_F(VqMtx, PlaneLiesHalfAUnitBelowThePoints) {
  const float p0[3] = {0, 10, 0}, p1[3] = {0, 10, 5}, p2[3] = {5, 10, 0};
  float pl[4];
  PlaneABCD(pl, p0, p1, p2);
  EXPECT_EQ(pl[0], 0.0f);
  EXPECT_EQ(pl[2], 0.0f);
  // The next check divides by pl[1], so a zero has to stop the test here.
  ASSERT_NE(pl[1], 0.0f);
  EXPECT_FLOAT_EQ(-pl[3] / pl[1], 9.5f);  // y = 9.5 (y grows downward)
  const float q0[3] = {1, 2, 3}, q1[3] = {4, -1, 2}, q2[3] = {0, 5, -2};
  PlaneABCD(pl, q0, q1, q2);
  // Each point, with 0.5 taken from its y, must satisfy a x + b y + c z + d = 0. This covers a
  // slanted plane, where all three normal components count.
  for (const float* q : {q0, q1, q2})
    EXPECT_NEAR(pl[0] * q[0] + pl[1] * (q[1] - 0.5f) + pl[2] * q[2] + pl[3], 0.0f, 1e-4f);
}

TEST_F(VqMtx, QuaternionsToMatrices) {
  Mtx44 m;
  // A quaternion of length zero cannot be normalised, so it needs a case of its own.
  Quat2Matrix(m, 0, 0, 0, 0);  // s = 0: the identity
  EXPECT_TRUE(same_bits(m, UnitMatrixData, sizeof m));
  // Rows as the formulas give them: a quarter turn about z.
  const float h = std::sqrt(0.5f);
  UnitQuat2Matrix(m, 0, 0, h, h);
  const Mtx44 want = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  expect_mtx_near(m, want, 1e-6f);
  Mtx44 n;
  Quat2Matrix(n, 0, 0, 3 * h, 3 * h);  // normalised first
  expect_mtx_near(n, want, 1e-6f);
  // Without the division by the length, the usual 1 - 2 (y^2 + z^2) gives 1 - 2 x 4.5 = -8 where
  // the unit quaternion gives 0. Callers must pass a unit quaternion to this one.
  UnitQuat2Matrix(n, 0, 0, 3 * h, 3 * h);  // not normalised
  EXPECT_GT(std::fabs(n[0][0] - want[0][0]), 1.0f);
}

TEST_F(VqMtx, AnglesToQuaternion) {
  const float pi = 3.14159265f;
  struct Case {
    // 16384 is a quarter turn, and a quaternion holds half the angle, so the expected values are
    // the sine and cosine of pi / 4. -8192 is minus an eighth of a turn, hence pi / 8 with a
    // negative sine.
    s32 angle[3];
    float q[4];
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0, 1}},
      {{16384, 0, 0}, {std::sin(pi / 4), 0, 0, std::cos(pi / 4)}},
      {{0, 16384, 0}, {0, std::sin(pi / 4), 0, std::cos(pi / 4)}},  // y half angle negated
      {{0, 0, -8192}, {0, 0, -std::sin(pi / 8), std::cos(pi / 8)}},
  };
  for (const Case& c : cases) {
    float q[4];
    AngleToQuat(q, c.angle);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(q[k], c.q[k], 1e-6f) << k;
  }
  const s32 mixed[3] = {1234, -20000, 30000};
  float q[4];
  AngleToQuat(q, mixed);
  // Whatever the three angles are, the result must have length 1, because UnitQuat2Matrix does not
  // normalise.
  EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6f);
}

TEST_F(VqMtx, CardinalSplineEndsAndTheLastSegmentClamp) {
  // Exactly n keys on the heap, so a read past the array is caught by ASan.
  const int n = 4;
  auto pts = std::make_unique<float[][4]>(n);
  const float src[4][4] = {{0, 0, 0, 0}, {10, 5, -1, 1}, {20, 0, 3, 2}, {30, 8, 1, 3}};
  std::memcpy(pts.get(), src, sizeof src);
  float r[4];
  // t counts keys: its whole part picks the segment and the rest is the position s within it. At a
  // key the result must be that key bit for bit.
  CardinalSpline(r, pts.get(), n, 0.0f, 0.5f);
  EXPECT_TRUE(same_bits(r, src[0], sizeof r));
  CardinalSpline(r, pts.get(), n, 1.0f, 0.5f);  // start of a middle segment
  EXPECT_TRUE(same_bits(r, src[1], sizeof r));
  // Segment 2 runs from key 2 to key 3 and has no key after it, so its end tangent must not read a
  // fifth key.
  CardinalSpline(r, pts.get(), n, 2.999f, 0.5f);  // stays inside the last segment
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[k], src[3][k], 0.05f) << k;
  CardinalSpline(r, pts.get(), n, 3.0f, 0.5f);  // t = n - 1: the last key
  EXPECT_TRUE(same_bits(r, src[3], sizeof r));
  // Segment 0: start tangent P1 - P0 unscaled, end tangent a (P2 - P0);
  // at s = 0.5 the weights are 0.5, 0.5, 0.125, -0.125.
  CardinalSpline(r, pts.get(), n, 0.5f, 1.0f);
  // The x values are 0, 10 and 20, so the tangents are 10 and 1 x 20, and the result is 5 + 1.25 -
  // 2.5 = 3.75.
  EXPECT_EQ(r[0], 0.5f * 10 + 0.125f * 10 - 0.125f * 20);
  CardinalSpline(r, pts.get(), n, 0.5f, 0.5f);
  // With a = 0.5 the end tangent is 10 as well; the two tangent terms cancel and leave the
  // midpoint 5.
  EXPECT_EQ(r[0], 5.0f);

  auto two = std::make_unique<float[][4]>(2);
  std::memcpy(two.get(), src, 2 * sizeof src[0]);
  // With two keys both tangents are P1 - P0 and cancel at s = 0.5. P0 is zero, so half of P1
  // remains.
  CardinalSpline(r, two.get(), 2, 0.5f, 0.5f);  // one segment: both end tangents
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r[k], src[1][k] * 0.5f) << k;
  CardinalSpline(r, two.get(), 2, 1.0f, 0.5f);
  EXPECT_TRUE(same_bits(r, src[1], sizeof r));
}
