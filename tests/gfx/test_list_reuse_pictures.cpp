// Draws in display lists reuse the vertices of an earlier frame only while
// nothing they were made from has changed: vertex data rewritten through
// the big-endian accessors, a list recorded again, a block freed and
// loaded again at the same address, an indexed array written, or other
// matrices draw anew. The same bytes at another address (a list copied
// into the next frame's packet buffer) reuse them.
#include <vector>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "gfx_harness.h"

using namespace gfxtest;

namespace {
constexpr u32 kReuseRed = 0xE03010FFu, kGreen = 0x20C040FFu, kBlack = 0x000000FFu;
constexpr u32 kVertexBytes = 16;  // f32 x, y, z and RGBA8 colour
constexpr u32 kListBytes = 96;

class ListReuseGfx : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
  }
  // A list of one quad over (x, y) .. (x + 100, y + 100) into buf.
  static u32 record(u8* buf, f32 x, f32 y, u32 rgba) {
    GXBeginDisplayList(buf, kListBytes);
    GXBegin(GX_QUADS, GX_VTXFMT1, 4);
    const f32 xs[4] = {x, x + 100, x + 100, x}, ys[4] = {y, y, y + 100, y + 100};
    for (int k = 0; k < 4; ++k) {
      GXPosition3f32(xs[k], ys[k], 0);
      GXColor1u32(rgba);
    }
    return GXEndDisplayList();
  }
  // The x of vertex k in a list made by record (after the draw's 3 bytes).
  static u8* vertex_x(u8* list, int k) { return list + 3 + kVertexBytes * u32(k); }
  const GLPicture& frame(const u8* list, u32 size) {
    GXCallDisplayList(list, size);
    return finish();
  }
};
}  // namespace

// An unchanged list is drawn from its earlier vertices; positions moved
// through the accessors between two frames move the quad in the second.
TEST_F(ListReuseGfx, VertexDataChangedThroughTheAccessorsIsDrawnAnew) {
  u8* list = game_alloc(kListBytes);
  const u32 size = record(list, 100, 100, kReuseRed);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  const u64 reused = gl_render_stats().draws_reused;
  const GLPicture& again = frame(list, size);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  EXPECT_EQ(pixel(again, 150, 150), kReuseRed);
  for (int k = 0; k < 4; ++k) store_bef32(vertex_x(list, k), load_bef32(vertex_x(list, k)) + 300);
  const GLPicture& moved = frame(list, size);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  EXPECT_EQ(pixel(moved, 150, 150), kBlack);
  EXPECT_EQ(pixel(moved, 450, 150), kReuseRed);
}

// A list recorded again at the same address draws what it holds now.
TEST_F(ListReuseGfx, AListRecordedAgainDrawsItsNewContent) {
  u8* list = game_alloc(kListBytes);
  u32 size = record(list, 100, 100, kReuseRed);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  size = record(list, 100, 100, kGreen);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kGreen);
}

// A model's block freed and its file loaded again into the same address
// (bytes copied in, as a file read leaves them) draws the new content.
TEST_F(ListReuseGfx, AFreedAndReloadedImageAtTheSameAddressDrawsItsNewContent) {
  _HeapInfo* heap = vq_heap_init(game_alloc(1 << 20), 1 << 20);
  ASSERT_NE(heap, nullptr);
  vq_heap_set_current(heap);
  std::vector<u8> red(kListBytes), green(kListBytes);
  const u32 size = record(red.data(), 100, 100, kReuseRed);
  ASSERT_EQ(record(green.data(), 100, 100, kGreen), size);
  u8* image = static_cast<u8*>(_vq_malloc(kListBytes));
  std::memcpy(image, red.data(), size);
  EXPECT_EQ(pixel(frame(image, size), 150, 150), kReuseRed);
  EXPECT_EQ(pixel(frame(image, size), 150, 150), kReuseRed);
  _vq_free(image);
  u8* again = static_cast<u8*>(_vq_malloc(kListBytes));
  ASSERT_EQ(again, image);
  std::memcpy(again, green.data(), size);
  EXPECT_EQ(pixel(frame(again, size), 150, 150), kGreen);
  vq_heap_reset_current();
}

// The same list under another matrix is drawn with it (the list drawn
// twice a frame, as a model and its shadow, keeps both).
TEST_F(ListReuseGfx, TheSameListUnderAnotherMatrixIsDrawnWithIt) {
  u8* list = game_alloc(kListBytes);
  const u32 size = record(list, 100, 100, kReuseRed);
  for (int round = 0; round < 2; ++round) {
    Mtx m;
    identity(m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXCallDisplayList(list, size);
    m[1][3] = 200;
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXCallDisplayList(list, size);
    const GLPicture& p = finish();
    EXPECT_EQ(pixel(p, 150, 150), kReuseRed) << round;
    EXPECT_EQ(pixel(p, 150, 350), kReuseRed) << round;
  }
  EXPECT_EQ(gl_render_stats().draws_reused, 2u);
}

// Only the matrices a draw reads decide its reuse: a matrix changed in a
// slot it does not use keeps its vertices; made current, it moves the quad.
TEST_F(ListReuseGfx, OnlyTheMatricesADrawReadsDecideItsReuse) {
  u8* list = game_alloc(kListBytes);
  const u32 size = record(list, 100, 100, kReuseRed);
  Mtx m;
  identity(m);
  GXLoadPosMtxImm(m, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  const u64 reused = gl_render_stats().draws_reused;
  m[1][3] = 200;
  GXLoadPosMtxImm(m, GX_PNMTX1);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  GXSetCurrentMtx(GX_PNMTX1);
  const GLPicture& moved = frame(list, size);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  EXPECT_EQ(pixel(moved, 150, 150), kBlack);
  EXPECT_EQ(pixel(moved, 150, 350), kReuseRed);
  GXSetCurrentMtx(GX_PNMTX0);
}

// The same list copied to another address each frame (the two packet
// buffers a frame's objects are recorded into in turn) is drawn from the
// vertices the first copy gave.
TEST_F(ListReuseGfx, TheSameBytesAtAnotherAddressReuseTheirVertices) {
  u8* buffers[2] = {game_alloc(kListBytes), game_alloc(kListBytes)};
  std::vector<u8> made(kListBytes);
  const u32 size = record(made.data(), 100, 100, kReuseRed);
  const u64 reused = gl_render_stats().draws_reused;
  for (int round = 0; round < 4; ++round) {
    u8* list = buffers[round % 2];
    std::memcpy(list, made.data(), size);
    gh_mark_written(list, size);
    EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed) << round;
  }
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 3);
}

// A list whose positions are indexed keeps its bytes while the array they
// index is rewritten: the quad is drawn where the array now puts it.
TEST_F(ListReuseGfx, AnIndexedArrayWrittenIsDrawnAnew) {
  GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
  u8* array = game_alloc(4 * 12);
  const f32 xs[4] = {100, 200, 200, 100}, ys[4] = {100, 100, 200, 200};
  for (int k = 0; k < 4; ++k) {
    store_bef32(array + 12 * k, xs[k]);
    store_bef32(array + 12 * k + 4, ys[k]);
    store_bef32(array + 12 * k + 8, 0);
  }
  GXSetArray(GX_VA_POS, array, 12);
  u8* list = game_alloc(kListBytes);
  GXBeginDisplayList(list, kListBytes);
  GXBegin(GX_QUADS, GX_VTXFMT1, 4);
  for (u8 k = 0; k < 4; ++k) {
    GXPosition1x8(k);
    GXColor1u32(kReuseRed);
  }
  const u32 size = GXEndDisplayList();
  ASSERT_GT(size, 0u);
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  const u64 reused = gl_render_stats().draws_reused;
  EXPECT_EQ(pixel(frame(list, size), 150, 150), kReuseRed);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  for (int k = 0; k < 4; ++k) store_bef32(array + 12 * k, xs[k] + 300);
  const GLPicture& moved = frame(list, size);
  EXPECT_EQ(gl_render_stats().draws_reused, reused + 1);
  EXPECT_EQ(pixel(moved, 150, 150), kBlack);
  EXPECT_EQ(pixel(moved, 450, 150), kReuseRed);
}
