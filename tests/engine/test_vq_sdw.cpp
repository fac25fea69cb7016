// The shadow queue and the projection onto a plane.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sdw.h"
#include "game/debug_print.h"

namespace {

// Gives each test a fresh heap and a model whose place, turn and scale are easy to tell apart. The
// queue hangs off the global ShadowBuf while its entries are blocks of the current heap, so
// TearDown empties it before the next heap_init.
class ShadowQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    // Starts both counters at zero so that the full-heap test can expect absolute line counts.
    err_print_buf_max = err_print_buf_cur = 0;
    mdl.pos[0] = 1, mdl.pos[1] = 2, mdl.pos[2] = 3, mdl.pos[3] = 1;
    mdl.rot[1] = 0x4000;
    mdl.scl[0] = mdl.scl[1] = mdl.scl[2] = 2;
  }
  void TearDown() override { DrawShadowReset(); }
  static s32 blocks() { return vq_heap_info(gCurHeap)->block_num; }
  _PS2_MODEL mdl{};
};

TEST_F(ShadowQueue, IntensityFollowsAlphaAndColourScale) {
  struct Case { f32 alpha, scale; s32 color; };
  // The colour is 128 * alpha * scale with the fraction cut off: 0.999 gives 127.87 and so 127,
  // not 128.
  for (const Case c : {Case{1.0f, 1.0f, 128}, Case{0.5f, 1.0f, 64}, Case{0.999f, 1.0f, 127}, Case{1.0f, 0.5f, 64}}) {
    ShadowColorScale = c.scale;
    DrawMdlShadow(&mdl, 0, c.alpha, nullptr);
    ASSERT_NE(ShadowBuf.next, nullptr);
    EXPECT_EQ(ShadowBuf.next->color, c.color) << c.alpha << " " << c.scale;
  }
  // The scale is a global that SetUp does not reset, so it is put back for the tests that follow.
  ShadowColorScale = 1.0f;
}

TEST_F(ShadowQueue, LightVectorIsTheCallersOnlyWithTypes40And80) {
  const f32 dir[4] = {0.5f, 0.8f, 0.1f, 0.0f};
  struct Case { s32 type; const f32* want; };
  for (const Case c : {Case{0x40, dir}, Case{0x80, dir}, Case{0, ShadowVector}, Case{0x100, ShadowVector}}) {
    DrawMdlShadow(&mdl, c.type, 1.0f, dir);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ShadowBuf.next->dir[i], c.want[i]) << c.type << " " << i;
  }
  EXPECT_EQ(ShadowVector[0], 0.0f);
  EXPECT_EQ(ShadowVector[1], 1.0f);
  EXPECT_EQ(ShadowVector[2], 0.0f);
  // Without a vector the default light.
  DrawMdlShadow(&mdl, 0x40, 1.0f, nullptr);
  EXPECT_EQ(ShadowBuf.next->dir[1], 1.0f);
}

TEST_F(ShadowQueue, EntriesCarryTheModelsPlaceNewestFirst) {
  DrawMdlShadow(&mdl, 0x4, 1.0f, nullptr);
  // The position given here replaces the model's, while turn and scale still come from the model.
  DrawMdlShadowPos(&mdl, 0x100, 1.0f, nullptr, 7, 8, 9);
  const _SHADOW_BUF* s = ShadowBuf.next;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, 0x100);
  EXPECT_EQ(s->pos[0], 7.0f);
  EXPECT_EQ(s->pos[1], 8.0f);
  EXPECT_EQ(s->pos[2], 9.0f);
  EXPECT_EQ(s->rot[1], 0x4000);
  EXPECT_EQ(s->scl[2], 2.0f);
  EXPECT_EQ(s->mdl, &mdl);
  s = s->next;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, 0x4);
  EXPECT_EQ(s->pos[0], 1.0f);
  EXPECT_EQ(s->pos[2], 3.0f);
  EXPECT_EQ(s->next, nullptr);
}

TEST_F(ShadowQueue, ResetFreesEveryEntry) {
  const s32 before = blocks();
  for (int i = 0; i < 5; ++i) DrawMdlShadow(&mdl, 0, 1.0f, nullptr);
  // Each queued shadow takes exactly one heap block, so a leaked entry would show in the count
  // after the reset.
  EXPECT_EQ(blocks(), before + 5);
  DrawShadowReset();
  EXPECT_EQ(ShadowBuf.next, nullptr);
  EXPECT_EQ(blocks(), before);
}

TEST_F(ShadowQueue, FullHeapDropsTheShadowWithOneLinePerFrame) {
  // Fill the current heap.
  while (_vq_malloc(4096)) {}
  // The small requests use up the gaps too short for 4096 bytes, so that no room is left for a
  // queue entry.
  while (_vq_malloc(16)) {}
  FrameCount2 = 10;
  DrawMdlShadow(&mdl, 0, 1.0f, nullptr);
  // A second failure in the same frame adds no line; only a new FrameCount2 lets the next one
  // through.
  DrawMdlShadow(&mdl, 0, 1.0f, nullptr);
  EXPECT_EQ(ShadowBuf.next, nullptr);
  EXPECT_EQ(err_print_buf_max, 1);
  FrameCount2 = 11;
  DrawMdlShadow(&mdl, 0, 1.0f, nullptr);
  EXPECT_EQ(err_print_buf_max, 2);
}

// The projection onto p x + q y + r z = 1.
TEST(DropShadowMatrix, ProjectsOntoThePlane) {
  const f32 down[3] = {0, 1, 0}, slant[3] = {1, 1, 0}, along[3] = {1, 0, 0}, lamp[3] = {0, -10, 0};
  struct Case {
    // With point 0 the light is a direction, with point 1 the position of a lamp.
    const f32* light;
    s32 point;
    f32 p, q, r;
    f32 in[3], out[3];
  };
  // The plane is scaled to a right side of 1, so y = 5 is q = 0.2. In the last case the ray is (t,
  // -10 + 6t, 0); x + y = 2 gives t = 12/7 and y = 2/7.
  const Case cases[] = {
      // Straight down onto y = 5.
      {down, 0, 0, 0.2f, 0, {3, -7, 4}, {3, 5, 4}},
      {down, 0, 0, 0.2f, 0, {-1, 5, 2}, {-1, 5, 2}},
      // Slanted light: the point moves along (1, 1, 0) onto y = 5.
      {slant, 0, 0, 0.2f, 0, {3, -7, 4}, {15, 5, 4}},
      // Slanted plane x + y = 2 under a straight-down light.
      {down, 0, 0.5f, 0.5f, 0, {1, -4, 0}, {1, 1, 0}},
      // A lamp at (0, -10, 0) over y = 5: (2, 0, 1) lands at (3, 5, 1.5).
      {lamp, 1, 0, 0.2f, 0, {2, 0, 1}, {3, 5, 1.5f}},
      // A lamp at (0, -10, 0) over x + y = 2: (1, -4, 0) on the line from it.
      {lamp, 1, 0.5f, 0.5f, 0, {1, -4, 0}, {12.0f / 7, 2.0f / 7, 0}},
  };
  for (const Case& c : cases) {
    Mtx44 m;
    ASSERT_EQ(sceVu0DropShadowMatrix(m, c.light, c.point, c.p, c.q, c.r), 1);
    f32 h[4];
    ApplyMatrix44(h, m, c.in);
    // The result is homogeneous and is divided by its fourth component below.
    ASSERT_NE(h[3], 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h[i] / h[3], c.out[i], 1e-4f) << c.in[0] << " " << c.in[1] << " " << i;
    // On the plane.
    EXPECT_NEAR((c.p * h[0] + c.q * h[1] + c.r * h[2]) / h[3], 1.0f, 1e-4f);
  }
  // A parallel light along the plane: skipped, the matrix untouched.
  Mtx44 m{};
  // A marker that must survive the refused call. The light (1, 0, 0) times the plane (0, 0.2, 0)
  // sums to 0, so its rays never meet the plane.
  m[0][0] = 7;
  EXPECT_EQ(sceVu0DropShadowMatrix(m, along, 0, 0, 0.2f, 0), 0);
  EXPECT_EQ(m[0][0], 7.0f);
  EXPECT_EQ(sceVu0DropShadowMatrix(m, down, 0, 1, 0, 0), 0);
}

}  // namespace
