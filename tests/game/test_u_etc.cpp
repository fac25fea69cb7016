#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/vq_mtx.h"
#include "game/u_etc.h"
#include "sdk/os_time.h"

namespace {
class UEtc : public ::testing::Test {
 protected:
  void SetUp() override { InitMatrixSystem(); }
};
}  // namespace

TEST_F(UEtc, DirectionAngleBranches) {
  float ov[2];
  GetD2Ang(ov, 0.05f, 3.0f);  // x^2 below 0.01: straight along z
  EXPECT_EQ(ov[0], 1.570796f);
  EXPECT_EQ(ov[1], std::sqrt(9.0025f));
  struct Case {
    float x, z, theta;
  } cases[] = {
      {0.0f, -2.0f, -1.570796f},
      {-3.0f, 0.05f, 3.141592f},
      {3.0f, 0.0f, 0.0f},
      {1.0f, 2.0f, 1.570796f - std::acos(2.0f / std::sqrt(5.0f))},  // |z| > |x|
      {-1.0f, -2.0f, 1.570796f + std::acos(-2.0f / std::sqrt(5.0f))},
      {2.0f, -1.0f, -std::acos(2.0f / std::sqrt(5.0f))},  // |x| > |z|, z < 0
  };
  for (const Case& c : cases) {
    GetD2Ang(ov, c.x, c.z);
    EXPECT_EQ(ov[0], c.theta) << c.x << "," << c.z;
  }
}

TEST_F(UEtc, PointToPointAnglesUseTheOddConstants) {
  const float o[3] = {0, 0, 0};
  struct Case {
    float x, z;
    s32 angle;
  } cases[] = {
      {0, 5, 0},         // +z
      {5, 0, 16383},     // +x: not 16384
      {-5, 0, -16384},   // -x
      {0, -5, 32766},    // -z: not 32768
      {5, 5, 8192},
      {-5, -5, -24576},
  };
  for (const Case& c : cases) {
    const float a[3] = {c.x + 1, 7, c.z - 2}, b[3] = {1, -3, -2};
    EXPECT_EQ(CalcP2PAng(a, b), c.angle) << c.x << "," << c.z;
    EXPECT_EQ(CalcP2PAng2(c.x, c.z, 0, 0), c.angle);
  }
  // The turn from the direction pos - tgt to rot; rot itself when they coincide.
  const float t[3] = {0, 0, 10};
  EXPECT_EQ(CalcP2PTurn(o, o, 1234), 1234);
  EXPECT_EQ(CalcP2PTurn(t, o, 32766), 0);  // pos - tgt points along -z (32766)
  EXPECT_EQ(CalcP2PTurn(t, o, 0), -32766);
  EXPECT_EQ(CalcP2PTurn(t, o, 32766 + 65536), 0);
}

TEST_F(UEtc, TargetSectors) {
  const float pos[3] = {0, 0, 0}, tgt[3] = {5, 0, 0};  // direction 16383
  struct Case {
    s32 d, opt, sector;
  } cases[] = {
      {0, 0, 1},      {0x1FFF, 0, 1},  {0x2000, 0, 3},  {0x5FFF, 0, 3},  {0x6000, 0, 0},
      {-0x1FFF, 0, 1}, {-0x2000, 0, 2}, {-0x5FFF, 0, 2}, {-0x6000, 0, 0}, {0x8000, 0, 0},
      {0x3FFF, 1, 1}, {0x4000, 1, 0},  {-0x4000, 1, 0}, {-0x3FFF, 1, 1},
      {0, 2, 3},      {0x7FFF, 2, 3},  {-1, 2, 2},      {0x8000, 7, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(calc_target_dir4(pos, tgt, 16383 + c.d, c.opt), c.sector) << "d " << c.d << " opt " << c.opt;
  EXPECT_EQ(calc_target_dir4(pos, pos, 0x3000, 0), 3);  // coincide: d is obj_rot
}

TEST_F(UEtc, VectorToRotationAndFloorTilt) {
  struct Case {
    float v[3];
    s32 rx, ry;
  } cases[] = {
      {{0, 0, 1}, 0, 0},
      // Single-precision atan2 of a quarter turn times 10430.378 lands just
      // above 16384, unlike the 1.570796 of the direction angles.
      {{1, 0, 0}, 0, 16384},
      {{0, -1, 0}, 16384, 0},  // y down: up is a positive pitch
      {{0, 0, -1}, 0, 32768},  // not wrapped to 16 bits
      {{-1, 0, 0}, 0, -16384},
      {{1, 0, 1}, 0, 8192},
  };
  for (const Case& c : cases) {
    s32 r[3] = {9, 9, 9};
    u_CalcVecRotate(r, c.v);
    EXPECT_EQ(r[0], c.rx);
    EXPECT_EQ(r[1], c.ry);
    EXPECT_EQ(r[2], 0);
  }
  float d[3] = {0, 42, 0};
  const float n[3] = {0.5f, -0.7f, -0.5f};
  floor_rxz(d, n);
  EXPECT_EQ(d[0], -std::asin(-0.5f));
  EXPECT_EQ(d[1], 42.0f);
  EXPECT_EQ(d[2], std::asin(0.5f));
}

TEST_F(UEtc, PositionsAheadOfAFacing) {
  // rot 0 faces -z: the step goes along the angle 32767.
  float d[4] = {0, 5, 0, 0};
  front_dir_pos(d, 0, 0, 10.0f);
  EXPECT_EQ(d[0], 10.0f * SinTbl[4095]);
  EXPECT_EQ(d[1], 5.0f);  // y untouched
  EXPECT_EQ(d[2], 10.0f * SinTbl[4095 + 2048]);
  EXPECT_EQ(d[3], 1.0f);
  EXPECT_NEAR(d[2], -10.0f, 1e-4f);
  front_dir_pos(d, 0x7FFFFFFF, 16384, 2.0f);  // wraps in 32 bits
  const s32 b = static_cast<s32>(0x7FFFFFFFu + 32767u + 16384u);
  EXPECT_EQ(d[0], 2.0f * vq_sin(b));

  const float src[3] = {1, 2, 3};
  float m[4];
  move_posi_calc(m, src, 16384, 4.0f);  // faces -x, moves along 49151
  EXPECT_EQ(m[0], 1.0f + 4.0f * vq_sin(49151));
  EXPECT_EQ(m[1], 2.0f);
  EXPECT_EQ(m[2], 3.0f + 4.0f * vq_cos(49151));
  EXPECT_EQ(m[3], 1.0f);
  EXPECT_NEAR(m[0], -3.0f, 1e-3f);
}

TEST_F(UEtc, VectorHelpers) {
  const float v[3] = {2, 3, 6};
  EXPECT_EQ(flen(v), 7.0f);
  float d[4] = {9, 9, 9, 9};
  _NormalizeXYZ(d, zero_vector);  // zero stays zero
  EXPECT_EQ(d[0], 0.0f);
  EXPECT_EQ(d[2], 0.0f);
  EXPECT_EQ(d[3], 9.0f);
  _NormalizeXYZ(d, v);
  EXPECT_FLOAT_EQ(d[2], 6.0f / 7.0f);

  const float a[4] = {0, 0, 0, 0}, b[4] = {10, 20, 30, 40};
  smooth_vector(d, a, b, 0.25f);
  EXPECT_EQ(d[1], 5.0f);
  EXPECT_EQ(d[3], 9.0f);
  smooth_vector4(d, a, b, 1.0f);
  EXPECT_EQ(d[3], 40.0f);

  const float st[3] = {1, 1, 1}, ed[3] = {4, 5, 1};  // 5 apart
  range_vector(d, st, ed, 10.0f);  // beyond ed
  EXPECT_FLOAT_EQ(d[0], 7.0f);
  EXPECT_FLOAT_EQ(d[1], 9.0f);
  range_vector(d, st, st, 10.0f);
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_EQ(one_vector[3], 1.0f);
  EXPECT_EQ(zero_ivector[3], 1);
}

TEST_F(UEtc, LaunchVectors) {
  const float st[3] = {0, 0, 0}, ed[3] = {30, 0, 40};
  float d[4];
  EXPECT_EQ(shot_vect_calc(d, st, ed, 5.0f), 10);  // T = 50 / 5
  EXPECT_FLOAT_EQ(d[0], 6.0f);
  EXPECT_FLOAT_EQ(d[1], 0.5f * (-0.154f * 10.0f));
  EXPECT_FLOAT_EQ(d[2], 8.0f);
  EXPECT_EQ(d[3], 1.0f);
  const float up[3] = {30, -20, 40};
  EXPECT_EQ(shot_vect_calc2(d, st, up, 5.0f), 10);  // XZ distance 50
  const float len = std::sqrt(30.0f * 30 + 20 * 20 + 40 * 40);
  EXPECT_FLOAT_EQ(d[0], 5.0f * (30.0f / len));
  EXPECT_FLOAT_EQ(d[1], -0.154f * 10.0f + -20.0f / 10.0f);
  EXPECT_EQ(d[3], 1.0f);
}

TEST_F(UEtc, TrailInsertAndDelete) {
  const int max = 4;
  auto fill = [](float vl[][4]) {
    for (int i = 0; i < max; ++i)
      for (int k = 0; k < 4; ++k) vl[i][k] = static_cast<float>(i * 10 + k);
  };
  float vl[max][4];
  const float v[4] = {-1, -2, -3, -4};
  struct Case {
    s32 n, ret;
    float first_kept;  // vl[1][0] after the push
    float last;        // vl[max - 1][0]
  } cases[] = {
      {0, 1, 10, 30},
      {1, 2, 0, 30},
      {max - 1, max - 1, 0, 20},  // shifts max - 1 entries, count stays max - 1
      {max, max - 1, 0, 20},
  };
  for (const Case& c : cases) {
    fill(vl);
    EXPECT_EQ(vec_insert0(vl, c.n, max, v), c.ret) << c.n;
    EXPECT_EQ(vl[0][0], -1.0f);
    EXPECT_EQ(vl[1][0], c.first_kept) << c.n;
    EXPECT_EQ(vl[max - 1][0], c.last) << c.n;
  }
  fill(vl);
  vec_insert(vl, 1, max, v);
  const float after_insert[max] = {0, -1, 10, 20};
  for (int i = 0; i < max; ++i) EXPECT_EQ(vl[i][0], after_insert[i]);
  fill(vl);
  vec_delete(vl, 1, max);
  const float after_delete[max] = {0, 20, 30, 30};  // the last entry stays
  for (int i = 0; i < max; ++i) EXPECT_EQ(vl[i][0], after_delete[i]);
  fill(vl);
  vec_delete(vl, max - 1, max);  // nothing
  for (int i = 0; i < max; ++i) EXPECT_EQ(vl[i][0], i * 10.0f);
}

TEST_F(UEtc, SegmentCrossing) {
  struct Case {
    float a[4], b[4];
    s32 hit;
  } cases[] = {
      {{0, 0, 10, 0}, {5, -1, 5, 1}, 1},    // plain crossing
      {{0, 0, 10, 0}, {10, -1, 10, 1}, 0},  // sight line ends exactly on the wall (e = d)
      {{0, 0, 10, 0}, {5, 0, 5, 3}, 1},     // through the wall's end point (c1 x c2 = 0)
      {{0, 0, 10, 0}, {5, 1, 5, 3}, 0},     // both ends on one side
      {{0, 0, 10, 0}, {0, 1, 10, 1}, 0},    // parallel
      {{0, 0, 10, 0}, {11, -1, 11, 1}, 0},  // the wall's line crosses beyond the end
      {{0, 0, 10, 10}, {0, 10, 10, 0}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line_hit_check(c.a, c.b), c.hit) << c.b[0] << "," << c.b[1] << " " << c.b[2] << "," << c.b[3];
}

TEST_F(UEtc, LineIntersection) {
  struct Case {
    float a[4], b[4];
    float x, z;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 10, 10, 0}, 5, 5},   // slopes
      {{3, 0, 3, 10}, {0, 2, 6, 8}, 3, 5},      // a runs along z
      {{0, 4, 10, 4}, {2, 0, 6, 8}, 4, 4},      // a runs along x
  };
  for (const Case& c : cases) {
    float d[3] = {0, 77, 0};
    line_intersectional(d, c.a, c.b);
    EXPECT_NEAR(d[0], c.x, 1e-4f);
    EXPECT_EQ(d[1], 77.0f);  // y untouched
    EXPECT_NEAR(d[2], c.z, 1e-4f);
  }
  // A second line parallel to the x axis: its slope becomes 0.000001 / dx.
  const float a[4] = {0, 0, 10, 10}, b[4] = {0, 3, 10, 3};
  float d[3];
  line_intersectional(d, a, b);
  EXPECT_TRUE(std::isfinite(d[0]) && std::isfinite(d[2]));
  EXPECT_NEAR(d[0], 3.0f, 1e-3f);
  EXPECT_NEAR(d[2], 3.0f, 1e-3f);
}

TEST_F(UEtc, PathComponents) {
  struct Case {
    const char* src;
    s32 n;
    const char* want;
  } cases[] = {
      {"map/w01/a02/l03", 0, "map"}, {"map/w01/a02/l03", 1, "w01"}, {"map/w01/a02/l03", 3, "l03"},
      {"map/w01/a02/l03", 4, ""},    {"map\\w01/x", 1, "w01"},      {"/abc", 0, ""},
      {"/abc", 1, "abc"},            {"", 0, ""},
  };
  for (const Case& c : cases) {
    char dst[32];
    std::memset(dst, 'x', sizeof dst);
    str_bet_get(dst, c.src, c.n);
    EXPECT_STREQ(dst, c.want) << c.src << " " << c.n;
  }
}

TEST_F(UEtc, LocalAndBaseNames) {
  struct Case {
    const char* src;
    const char* seps;
    const char* want;
  } cases[] = {
      {"/abc", "/", "/abc"},  // a separator at index 0 is not searched
      {"a/b.c", "/", "b.c"},  {"a/b\\c", "/\\", "c"}, {"abc", "/", "abc"},
      {"", "/", ""},          {"a/b/", "/", ""},      {"dir/file.ext", ".", "ext"},
  };
  for (const Case& c : cases) {
    char dst[32];
    local_name_get(dst, c.src, c.seps);
    EXPECT_STREQ(dst, c.want) << c.src;
  }
  struct Base {
    const char* src;
    const char* want;
  } bases[] = {{"a/b/c", "a/b/b"}, {"map/w01/a02/x.map", "map/w01/a02/a02"}, {"a/c", "a/a"}, {"abc", ""}};
  for (const Base& b : bases) {
    char dst[64];
    base_name_get(dst, b.src);
    EXPECT_STREQ(dst, b.want) << b.src;
  }
}

TEST_F(UEtc, FullWidthNumbers) {
  struct Case {
    s32 n;
    std::u16string want;
  } cases[] = {
      {0, u"\uFF10"},
      {7, u"\uFF17"},
      {1200, u"\uFF11\uFF12\uFF10\uFF10"},
      {2147483647, u"\uFF12\uFF11\uFF14\uFF17\uFF14\uFF18\uFF13\uFF16\uFF14\uFF17"},
  };
  for (const Case& c : cases) {
    char16_t dst[16];
    std::fill(std::begin(dst), std::end(dst), u'x');
    EXPECT_EQ(itoUTF16(dst, c.n), 0);
    EXPECT_EQ(std::u16string(dst), c.want) << c.n;
  }
}

TEST_F(UEtc, ModelScreenRectangle) {
  Mtx44 proj;
  My_MTXPerspective(proj, 90.0f, 640.0f / 480.0f, 1.0f, 1000.0f);  // camera at the origin looking down -z
  s32 r[4] = {1, 1, 1, 1};
  const float lo[3] = {-10, -10, -110}, hi[3] = {10, 10, -90};
  EXPECT_EQ(calc_bbox_fill_rect(r, ViewClipMatrix, lo, hi, true), 1);
  for (s32 v : r) EXPECT_EQ(v, 0);
  // A box in front: centred on the screen with an 8-pixel margin.
  EXPECT_EQ(calc_bbox_fill_rect(r, ViewClipMatrix, lo, hi, false), 0);
  EXPECT_NEAR(r[0] + r[2], 640, 1);  // symmetric up to truncation
  EXPECT_NEAR(r[1] + r[3], 480, 1);
  EXPECT_GT(r[0], 200);
  EXPECT_LT(r[0], 320 - 8);
  // A box around the camera plane: the whole screen.
  const float lo2[3] = {-5, -5, -5}, hi2[3] = {5, 5, 5};
  EXPECT_EQ(calc_bbox_fill_rect(r, ViewClipMatrix, lo2, hi2, false), 0);
  const s32 full[4] = {0, 0, 640, 480};
  EXPECT_EQ(std::memcmp(r, full, sizeof full), 0);
  EXPECT_EQ(GetCurMatrixPtr(), CpuMatrixStack[0]);
}

TEST_F(UEtc, ModelDepth) {
  Mtx44 proj;
  My_MTXPerspective(proj, 90.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
  auto depth_of = [](const float p[3]) {
    PushMatrix();
    SetCurMatrix(ViewClipMatrix);
    s32 o[4];
    CalcScreenPos3(o, p);
    PopMatrix();
    return o[3];
  };
  const float lo[3] = {-10, -10, -110}, hi[3] = {10, 10, -90}, pos[3] = {0, 0, -100};
  const float far_corner[3] = {-10, -10, -110};
  EXPECT_EQ(calc_bbox_z(ViewClipMatrix, lo, hi, pos, 0), depth_of(far_corner));  // the largest
  EXPECT_EQ(calc_bbox_z(ViewClipMatrix, lo, hi, pos, 1), depth_of(pos));
  // Position behind the camera: the average of the points within near and far.
  const float behind[3] = {0, 0, 5};
  const float lo2[3] = {-1, -1, -200}, hi2[3] = {1, 1, -100};
  const s32 avg = calc_bbox_z(ViewClipMatrix, lo2, hi2, behind, 1);
  EXPECT_GT(avg, depth_of(hi2));
  EXPECT_LT(avg, depth_of(lo2));
  // Nothing within the depth range: 0.
  const float lo3[3] = {-1, -1, 10}, hi3[3] = {1, 1, 20};
  EXPECT_EQ(calc_bbox_z(ViewClipMatrix, lo3, hi3, behind, 0), 0);
  EXPECT_EQ(calc_bbox_z(ViewClipMatrix, lo3, hi3, behind, 1), 0);
}

TEST_F(UEtc, MillisecondTimerOnTheOsClock) {
  cpu_timer_start();
  EXPECT_EQ(cpu_timer_get2(), 0);
  OSAdvanceTicksForTest(OSMillisecondsToTicks(666) + OSMillisecondsToTicks(1) - 1);
  EXPECT_EQ(cpu_timer_get2(), 666);  // whole milliseconds, truncated
  OSAdvanceTicksForTest(1);
  EXPECT_EQ(cpu_timer_get2(), 667);
  // Across the wrap of the 32-bit tick count.
  OSAdvanceTicksForTest(static_cast<OSTime>(0xFFFFFFFFu - OSGetTick()) - 100);
  cpu_timer_start();
  OSAdvanceTicksForTest(OSMillisecondsToTicks(1000));
  EXPECT_LT(OSGetTick(), cpu_timer_st);
  EXPECT_EQ(cpu_timer_get2(), 1000);
}
