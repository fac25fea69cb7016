// Hide planes: which triangles can hide, boxes hidden behind them or seen
// beside them, degenerate triangles and the growth of the array.
#include <cmath>
#include <vector>
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"
#include "test_vq_gs_mdl_fixture.h"

using namespace mdltest;

namespace {
// Clip space is world space / 1000: the view holds |x|, |y|, |z| <= 1000.
// The triangle lies in z = 0 over x + y <= 1000 (x, y >= -500), facing +z.
const f32 kA[4] = {-500, -500, 0, 1}, kB[4] = {1500, -500, 0, 1}, kC[4] = {-500, 1500, 0, 1};

class Hide : public MdlTest {
 protected:
  void SetUp() override {
    MdlTest::SetUp();
    InitMatrixSystem();
    const Mtx44 clip = {{1e-3f, 0, 0, 0}, {0, 1e-3f, 0, 0}, {0, 0, 1e-3f, 0}, {0, 0, 0, 1}};
    PSMTX44Copy(clip, WorldClipMatrix);
    UnitCurMatrix();
    ClearHidePlane();
    flag_bit_clr(3915);
  }
  void TearDown() override { ClearHidePlane(); }
  static void camera(f32 x, f32 y, f32 z) {
    g_hide_cam_pos[0] = x, g_hide_cam_pos[1] = y, g_hide_cam_pos[2] = z, g_hide_cam_pos[3] = 1;
    BuildHidePlane();
  }
  static _PS2_BBOX box(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) { return {{x0, y0, z0, 0}, {x1, y1, z1, 0}}; }
};
}  // namespace

TEST_F(Hide, ABoxBehindATriangleIsHiddenOneCornerSeenBesideKeepsIt) {
  EXPECT_EQ(AddHideTriangle(kA, kB, kC), 1);
  camera(0, 0, 300);
  ASSERT_EQ(g_nhide_cur, 1);
  const _PS2_BBOX behind = box(-50, -50, -200, 50, 50, -100);
  EXPECT_EQ(BBoxClipTest(&behind), 8);
  f32 far[3] = {};
  EXPECT_EQ(BBoxClipAndHideTest(&behind, far), 0);
  EXPECT_FLOAT_EQ(far[2], -0.1f);
  // Only the corner (1400, 50, -100) sees the camera past the edge x + y = 1000.
  const _PS2_BBOX beside = box(-50, -150, -200, 1400, 50, -100);
  EXPECT_EQ(BBoxClipAndHideTest(&beside, nullptr), 1);  // crosses x = 1000
  const _PS2_BBOX inside = box(-50, -150, -200, 900, 50, -100);
  EXPECT_EQ(BBoxClipAndHideTest(&inside, nullptr), 0);
  // In front of the triangle: seen.
  const _PS2_BBOX front = box(-50, -50, 100, 50, 50, 200);
  EXPECT_EQ(BBoxClipAndHideTest(&front, nullptr), 8);
  // The model matrix moves the box behind it beside the triangle.
  TranslateXYZ(700, 700, 0);
  EXPECT_EQ(BBoxClipAndHideTest(&behind, nullptr), 8);
}

// Many triangles: the box is hidden by whichever triangle stands before it,
// the first, one in the middle or the last of an uneven count, and not by
// triangles elsewhere.
TEST_F(Hide, AnyOfManyTrianglesHidesTheBoxAndOnlyThoseBeforeIt) {
  const _PS2_BBOX behind = box(-50, -50, -200, 50, 50, -100);
  for (s32 count : {1, 4, 5, 6, 9}) {
    for (s32 at = 0; at < count; ++at) {
      ClearHidePlane();
      for (s32 i = 0; i < count; ++i) {
        if (i == at) {
          AddHideTriangle(kA, kB, kC);
          continue;
        }
        // Small triangles in the upper left, away from the box's lines of sight.
        const f32 x = -900.0f + 40.0f * f32(i);
        const f32 a[4] = {x, 800, 0, 1}, b[4] = {x + 30, 800, 0, 1}, c[4] = {x, 830, 0, 1};
        AddHideTriangle(a, b, c);
      }
      camera(0, 0, 300);
      ASSERT_EQ(g_nhide_cur, count);
      EXPECT_EQ(BBoxClipAndHideTest(&behind, nullptr), 0) << count << " " << at;
      // Without the one before the box nothing hides it.
      g_hide[at] = g_hide[at == 0 ? 1 % count : 0];
      if (count > 1) {
        camera(0, 0, 300);
        EXPECT_EQ(BBoxClipAndHideTest(&behind, nullptr), 8) << count << " " << at;
      }
    }
  }
}

TEST_F(Hide, ACameraWithin100UnitsOrBehindHidesNothing) {
  AddHideTriangle(kA, kB, kC);
  const _PS2_BBOX behind = box(-50, -50, -200, 50, 50, -100);
  struct Case {
    f32 z;
    s32 kept;
  } cases[] = {{300, 1}, {100.5f, 1}, {100, 0}, {50, 0}, {0, 0}, {-300, 0}};
  for (const Case& c : cases) {
    camera(0, 0, c.z);
    EXPECT_EQ(g_nhide_cur, c.kept) << c.z;
    if (!c.kept) {
      EXPECT_NE(BBoxClipAndHideTest(&behind, nullptr), 0) << c.z;
    }
  }
  // Turned away from the camera in clip space (b and c swapped): not kept.
  ClearHidePlane();
  AddHideTriangle(kA, kC, kB);
  camera(0, 0, -300);
  EXPECT_EQ(g_nhide_cur, 0);
  // The developer switch turns hide planes off.
  ClearHidePlane();
  AddHideTriangle(kA, kB, kC);
  flag_bit_set(3915);
  EXPECT_EQ(is_enable_hide_wall(), 0);
  camera(0, 0, 300);
  EXPECT_EQ(g_nhide_cur, 0);
}

TEST_F(Hide, ADegenerateTriangleHasAZeroNormalAndIsNeverKept) {
  const f32 b[4] = {500, 500, 0, 1};
  AddHideTriangle(kA, b, kA);
  AddHideTriangle(kA, b, b);
  for (s32 i = 0; i < 2; ++i)
    for (f32 v : g_hide[i].nn) EXPECT_EQ(v, 0.0f);
  for (f32 z : {-1e4f, -300.0f, 300.0f, 1e4f}) {
    camera(0, 0, z);
    EXPECT_EQ(g_nhide_cur, 0);
  }
}

TEST_F(Hide, TheArrayGrowsBy32AndAFailedGrowthDropsTheTriangle) {
  for (s32 i = 0; i < 33; ++i) {
    const f32 a[4] = {f32(i), 0, 0, 1};
    EXPECT_EQ(AddHideTriangle(a, kB, kC), i + 1);
  }
  for (s32 i = 0; i < 33; ++i) EXPECT_EQ(g_hide[i].pos[0][0], f32(i));
  EXPECT_FLOAT_EQ(g_hide[32].nn[2], 1.0f);
  while (g_nhide < 64) AddHideTriangle(kA, kB, kC);
  // Exhaust the heap: the 65th triangle needs room for 96.
  std::vector<void*> held;
  for (u32 size = 1u << 20; size >= 16; size /= 2)
    while (void* p = _vq_malloc(size)) held.push_back(p);
  err_print_buf_max = err_print_buf_cur = 0;
  EXPECT_EQ(AddHideTriangle(kA, kB, kC), 64);
  EXPECT_NE(last_dev_line().find("AddHideTriangle"), std::string::npos);
  EXPECT_EQ(g_hide[63].pos[1][0], 1500.0f);  // the array is untouched
  for (void* p : held) _vq_free(p);
  EXPECT_EQ(AddHideTriangle(kA, kB, kC), 65);
}

TEST(HideSegment, DivisionFreeSegmentTriangleTest) {
  // Triangle a = 0, ab = x, ac = y (n = +z); the camera at (0.25, 0.25, 1).
  const f32 ab[3] = {1, 0, 0}, ac[3] = {0, 1, 0}, n[3] = {0, 0, 1}, ap[3] = {0.25f, 0.25f, 1};
  struct Case {
    f32 p[3];
    s32 hit;
  } cases[] = {
      {{0.25f, 0.25f, -1}, 1},  // straight behind
      {{0.25f, 0.25f, 0.5f}, 0},  // in front: the segment ends before the plane
      {{3, 3, -1}, 0},            // beside, past the long edge
      {{-2, 0.25f, -1}, 0},       // beside, past ac
      {{0.25f, 0.25f, 2}, 0},     // beyond the camera
  };
  for (const Case& c : cases) {
    const f32 qp[3] = {ap[0] - c.p[0], ap[1] - c.p[1], ap[2] - c.p[2]};
    EXPECT_EQ(IntersectSegmentTriangle(qp, ab, ac, ap, n), c.hit) << c.p[0] << " " << c.p[1] << " " << c.p[2];
  }
}
