/*
 * Checks the matrix, vector and quaternion routines against results worked out by hand. Where the
 * inputs make the arithmetic exact, results are compared with == or memcmp; where rounding enters,
 * a tolerance is used. Several tests pass a source as the destination too, so a routine that wrote
 * its result before it had read all its inputs would fail.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "sdk/mtx.h"

namespace {
void expect_mtx_near(const Mtx a, const Mtx b, float tol) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[r][c], b[r][c], tol) << "element " << r << "," << c;
}
}  // namespace

TEST(SdkMtx, InverseOfAKnownAffineMatrixIsExact) {
  // Scale by powers of two then translate: every element of the inverse is exact.
  Mtx m = {{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}};
  Mtx inv;
  ASSERT_EQ(PSMTXInverse(m, inv), 1u);
  // The last column is minus each translation over its scale: -1/2, -2/4 and -3/8.
  Mtx want = {{0.5f, 0, 0, -0.5f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.125f, -0.375f}};
  // A bytewise compare also tells -0.0 from 0.0, so the zeros must be positive.
  EXPECT_EQ(std::memcmp(inv, want, sizeof want), 0);
}

TEST(SdkMtx, InverseTimesMatrixIsIdentityAndAliasingWorks) {
  Mtx rot, trans, m;
  PSMTXRotRad(rot, 'y', 0.7f);
  PSMTXTrans(trans, 3, -4, 5);
  PSMTXConcat(trans, rot, m);
  m[0][0] *= 3.0f;  // not orthonormal any more
  Mtx inv, prod, id;
  PSMTXCopy(m, inv);
  ASSERT_EQ(PSMTXInverse(inv, inv), 1u);  // in place
  PSMTXConcat(m, inv, prod);
  PSMTXIdentity(id);
  expect_mtx_near(prod, id, 1e-6f);
  PSMTXConcat(inv, m, inv);  // destination is a source
  expect_mtx_near(inv, id, 1e-6f);
}

TEST(SdkMtx, SingularMatrixLeavesTheDestination) {
  Mtx m = {{1, 2, 3, 4}, {2, 4, 6, 5}, {0, 0, 1, 6}};  // rows 0 and 1 dependent
  Mtx dst = {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
  Mtx keep;
  std::memcpy(keep, dst, sizeof dst);
  // Row 1's linear part is twice row 0's, so the determinant is 0 whatever the translations are.
  // Both calls must answer 0 and write nothing to dst.
  EXPECT_EQ(PSMTXInverse(m, dst), 0u);
  EXPECT_EQ(PSMTXInvXpose(m, dst), 0u);
  EXPECT_EQ(std::memcmp(dst, keep, sizeof dst), 0);
}

TEST(SdkMtx, InverseTransposeHasZeroTranslation) {
  Mtx m = {{2, 0, 0, 7}, {0, 4, 1, 8}, {0, 0, 8, 9}};
  Mtx ix, inv;
  ASSERT_EQ(PSMTXInvXpose(m, ix), 1u);
  ASSERT_EQ(PSMTXInverse(m, inv), 1u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(ix[r][3], 0.0f);
    // The lone 1 in m[1][2] makes the matrix asymmetric, so a forgotten transpose would show here.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(ix[r][c], inv[c][r]);
  }
}

TEST(SdkMtx, ConcatLeavesRowThreeOfAFourByFourAlone) {
  Mtx44 a = {{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {5, 6, 7, 8}};
  Mtx44 b = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 1}, {9, 9, 9, 9}};
  // The 3x4 product takes b's last row as 0, 0, 0, 1 and ignores its nines: element [2][3] is 1 *
  // 1 + 3 = 4, where using them would give 28.
  PSMTXConcat(a, b, a);
  const float want[4][4] = {{2, 0, 0, 1}, {0, 2, 0, 2}, {0, 0, 2, 4}, {5, 6, 7, 8}};
  EXPECT_EQ(std::memcmp(a, want, sizeof want), 0);
  Mtx44 c = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  Mtx44 id;
  PSMTX44Identity(id);
  Mtx44 p;
  PSMTX44Concat(c, id, p);
  EXPECT_EQ(std::memcmp(p, c, sizeof c), 0);
  PSMTX44Concat(c, c, c);
  // Row 3 must use the old rows: 13 + 70 + 135 + 208 = 426. Written in place row by row, c[0][0]
  // would already be 90 instead of 1.
  EXPECT_EQ(c[3][0], 13 * 1 + 14 * 5 + 15 * 9 + 16 * 13);
}

TEST(SdkMtx, RotationsAreRightHandedForColumnVectors) {
  struct Case {
    char axis;
    Vec in, out;
  } cases[] = {
      {'x', {0, 1, 0}, {0, 0, 1}},
      {'y', {0, 0, 1}, {1, 0, 0}},
      {'z', {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Mtx m;
    // Sine 1 and cosine 0 are passed directly, so the quarter turn has no rounding and the results
    // can be compared exactly.
    PSMTXRotTrig(m, c.axis, 1.0f, 0.0f);
    Vec v;
    PSMTXMultVec(m, &c.in, &v);
    EXPECT_EQ(v.x, c.out.x) << c.axis;
    EXPECT_EQ(v.y, c.out.y) << c.axis;
    EXPECT_EQ(v.z, c.out.z) << c.axis;
  }
  Mtx m;
  PSMTXTrans(m, 1, 2, 3);
  Vec p = {1, 1, 1}, q;
  PSMTXMultVec(m, &p, &q);
  EXPECT_EQ(q.x, 2.0f);
  PSMTXMultVecSR(m, &p, &q);  // no translation
  EXPECT_EQ(q.x, 1.0f);
}

TEST(SdkMtx, OrthoMapsTheScreenToClipSpace) {
  Mtx44 m;
  // Top is 0 and bottom 480, so y flips: screen y 0 becomes +1 and 480 becomes -1. With the
  // negative far value, z from 0 to 16777215 maps to depth -1 to 0.
  C_MTXOrtho(m, 0, 480, 0, 640, 0, -16777215.0f);
  // Skips row 3 and the divide by w, as w stays 1 in an orthographic projection.
  auto clip = [&](float x, float y, float z, float out[3]) {
    for (int r = 0; r < 3; ++r) out[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
  };
  float o[3];
  clip(0, 0, 0, o);
  EXPECT_EQ(o[0], -1.0f);
  EXPECT_EQ(o[1], 1.0f);
  EXPECT_EQ(o[2], -1.0f);
  clip(640, 480, 16777215.0f, o);
  EXPECT_EQ(o[0], 1.0f);
  EXPECT_EQ(o[1], -1.0f);
  EXPECT_NEAR(o[2], 0.0f, 1e-6f);
  EXPECT_EQ(m[3][3], 1.0f);
}

TEST(SdkMtx, VectorHelpers) {
  Vec a = {3, 0, 4}, b = {0, 0, 0}, u;
  EXPECT_EQ(PSVECSquareDistance(&a, &b), 25.0f);
  PSVECNormalize(&a, &u);
  EXPECT_FLOAT_EQ(u.x, 0.6f);
  EXPECT_FLOAT_EQ(u.z, 0.8f);
  PSVECNormalize(&b, &u);  // the formula's own result for a zero vector
  EXPECT_TRUE(std::isnan(u.x));
}

TEST(SdkMtx, SlerpEndsShortArcAndNearlyEqualQuaternions) {
  // Both the sine and cosine of 45 degrees, since a quaternion holds half the rotation angle.
  const float h = std::sqrt(0.5f);
  Quaternion p = {0, 0, 0, 1}, q = {0, 0, h, h}, r;  // identity, 90 degrees about z
  C_QUATSlerp(&p, &q, &r, 0.0f);
  EXPECT_NEAR(r.w, 1.0f, 1e-6f);
  EXPECT_NEAR(r.z, 0.0f, 1e-6f);
  C_QUATSlerp(&p, &q, &r, 1.0f);
  EXPECT_NEAR(r.z, h, 1e-6f);
  EXPECT_NEAR(r.w, h, 1e-6f);
  C_QUATSlerp(&p, &q, &r, 0.5f);  // 45 degrees, still unit length
  // 0.3926991 is pi/8, half of the 45 degree rotation.
  EXPECT_NEAR(r.z, std::sin(0.3926991f), 1e-6f);
  EXPECT_NEAR(r.w, std::cos(0.3926991f), 1e-6f);
  // -q is the same rotation: the shorter arc ends at q again.
  Quaternion nq = {-q.x, -q.y, -q.z, -q.w};
  // The dot product of p and nq is negative. Without a sign flip the result would end at z = -h.
  C_QUATSlerp(&p, &nq, &r, 1.0f);
  EXPECT_NEAR(r.z, h, 1e-6f);
  EXPECT_NEAR(r.w, h, 1e-6f);
  // Nearly equal quaternions blend linearly instead of dividing by sin(~0).
  Quaternion a = {0, 0, 0, 1}, b = {0, 0, 0.001f, 0.9999995f};
  C_QUATSlerp(&a, &b, &r, 0.5f);
  EXPECT_TRUE(std::isfinite(r.w));
  EXPECT_FLOAT_EQ(r.z, 0.0005f);
  C_QUATSlerp(&a, &a, &r, 0.25f);  // identical: exactly a
  EXPECT_EQ(r.w, 1.0f);
}
