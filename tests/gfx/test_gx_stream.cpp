// The recorder and the stream walker, without a renderer: framing of
// display lists, FIFO hand-over, draw-sync tokens and malformed lists.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "base/byte_order.h"
#include "engine/endian.h"
#include "gfx_harness.h"
#include "host/gl_state.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"

namespace {
u8* game_buf(u32 n) { return gfxtest::game_alloc(n, 0xEE); }

struct Log : gxs::Visitor {
  std::vector<u8> states;
  std::vector<u32> draw_counts;
  std::vector<u8> draw_prims;
  void state(u8 cmd, const u32*, u32) override { states.push_back(cmd); }
  void draw(u8 prim, u32, u32 count, const u8*, u32, const gxs::VtxState&) override {
    draw_prims.push_back(prim);
    draw_counts.push_back(count);
  }
};

std::vector<u16> g_tokens;
void on_token(u16 t) { g_tokens.push_back(t); }

class Stream : public ::testing::Test {
 protected:
  void SetUp() override {
    GXHostResetForTest();
    GXHostSetRenderer(&log);
    fifo = game_buf(64 * 1024);
    GXInit(fifo, 64 * 1024);
    g_tokens.clear();
    GXSetDrawSyncCallback(on_token);
  }
  void TearDown() override {
    GXHostSetRenderer(nullptr);
    GXHostResetForTest();
  }
  void pos_desc() {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
  }
  Log log;
  u8* fifo = nullptr;
};
}  // namespace

TEST_F(Stream, DisplayListUsesFifoFramingPaddedTo32Bytes) {
  u8* dl = game_buf(256);
  GXBeginDisplayList(dl, 256);
  GXBegin(GX_TRIANGLES, GX_VTXFMT2, 1);
  GXPosition3f32(1.0f, -2.0f, 0.5f);
  const u32 size = GXEndDisplayList();
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(dl[0], 0x92);
  EXPECT_EQ(load_be16(dl + 1), 1u);
  EXPECT_EQ(load_bef32(dl + 3), 1.0f);
  EXPECT_EQ(load_bef32(dl + 7), -2.0f);
  EXPECT_EQ(load_bef32(dl + 11), 0.5f);
  for (u32 i = 15; i < 32; ++i) EXPECT_EQ(dl[i], 0x00) << i;  // NOP padding
  EXPECT_EQ(dl[32], 0xEE);                                     // nothing past the list
}

TEST_F(Stream, DisplayListThatDoesNotFitReturnsZero) {
  u8* dl = game_buf(64);
  GXBeginDisplayList(dl, 40);
  for (int i = 0; i < 4; ++i) GXPosition3f32(0, 0, 0);  // 48 bytes
  EXPECT_EQ(GXEndDisplayList(), 0u);
  EXPECT_EQ(dl[40], 0xEE);
  // Recording goes back to the FIFO afterwards.
  GXSetDrawSync(7);
  EXPECT_EQ(g_tokens, std::vector<u16>{7});
}

TEST_F(Stream, CalledListsRunInOrderAndNest) {
  pos_desc();
  u8* inner = game_buf(128);
  GXBeginDisplayList(inner, 128);
  GXBegin(GX_LINES, GX_VTXFMT2, 2);
  for (int i = 0; i < 2; ++i) GXPosition3f32(0, 0, 0);
  const u32 inner_size = GXEndDisplayList();
  u8* outer = game_buf(128);
  GXBeginDisplayList(outer, 128);
  GXBegin(GX_TRIANGLES, GX_VTXFMT2, 3);
  for (int i = 0; i < 3; ++i) GXPosition3f32(0, 0, 0);
  GXCallDisplayList(inner, inner_size);
  const u32 outer_size = GXEndDisplayList();
  GXCallDisplayList(outer, outer_size);
  GXCallDisplayList(inner, inner_size);
  GXSetDrawSync(0xFFFF);
  EXPECT_EQ(log.draw_prims, (std::vector<u8>{GX_TRIANGLES, GX_LINES, GX_LINES}));
  EXPECT_EQ(log.draw_counts, (std::vector<u32>{3, 2, 2}));
  EXPECT_EQ(g_tokens, std::vector<u16>{0xFFFF});
  EXPECT_EQ(GXReadDrawSync(), 0xFFFF);
}

// Two FIFOs: what the processor records in one frame runs when that FIFO
// is handed to the graphics side at the next frame's start.
TEST_F(Stream, SplitFifosRunWhenHandedOver) {
  GXFifoObj a, b;
  GXInitFifoBase(&a, game_buf(4096), 4096);
  GXInitFifoBase(&b, game_buf(4096), 4096);
  GXSetCPUFifo(&a);
  GXSetGPFifo(&b);
  GXSetDrawSync(1);
  GXFlush();
  EXPECT_TRUE(g_tokens.empty());
  // Next frame: a goes to the graphics side, the processor records into b.
  GXFifoObj* filled = GXGetCPUFifo();
  GXSetGPFifo(filled);
  GXSetCPUFifo(&b);
  EXPECT_EQ(g_tokens, std::vector<u16>{1});
  GXSetDrawSync(2);
  GXSetGPFifo(GXGetCPUFifo());
  GXSetCPUFifo(&a);
  EXPECT_EQ(g_tokens, (std::vector<u16>{1, 2}));
  EXPECT_EQ(a.wptr, 0u);  // a was run and emptied before it was reused
}

TEST_F(Stream, VertexSizeFollowsDescriptorAndFormat) {
  gxs::VtxState vs;
  vs.desc[GX_VA_PNMTXIDX] = GX_DIRECT;
  vs.desc[GX_VA_POS] = GX_DIRECT;
  vs.desc[GX_VA_NRM] = GX_INDEX16;
  vs.desc[GX_VA_CLR0] = GX_DIRECT;
  vs.desc[GX_VA_TEX0] = GX_INDEX8;
  vs.desc[GX_VA_TEX1] = GX_DIRECT;
  vs.fmt[3][GX_VA_POS] = {GX_POS_XYZ, GX_S16, 4};
  vs.fmt[3][GX_VA_CLR0] = {GX_CLR_RGB, GX_RGB565, 0};
  vs.fmt[3][GX_VA_TEX1] = {GX_TEX_ST, GX_F32, 0};
  EXPECT_EQ(gxs::vertex_size(vs, 3), 1u + 6 + 2 + 2 + 1 + 8);
  // The engine's format 3: position f32 x3, normal f32 x3, st s16 x2 = 28 bytes.
  gxs::VtxState e;
  e.desc[GX_VA_POS] = e.desc[GX_VA_NRM] = e.desc[GX_VA_TEX0] = GX_DIRECT;
  e.fmt[3][GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
  e.fmt[3][GX_VA_NRM] = {GX_NRM_XYZ, GX_F32, 0};
  e.fmt[3][GX_VA_TEX0] = {GX_TEX_ST, GX_S16, 12};
  EXPECT_EQ(gxs::vertex_size(e, 3), 28u);
}

// Malformed lists stop at the bad command with a development line; what
// came before has run, nothing after it runs.
TEST_F(Stream, MalformedListsStopAtTheFault) {
  pos_desc();
  GXSetDrawSync(1);  // the vertex layout reaches the graphics side
  log.draw_counts.clear();
  struct Case {
    const char* name;
    std::vector<u8> bytes;
  };
  const u32 outside = 0x10000000;  // below game memory
  const Case cases[] = {
      {"unknown opcode", {0x92, 0x00, 0x00, 0x13, 0x92, 0x00, 0x00}},
      {"count past the end", {0x92, 0x00, 0x00, 0x92, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"call outside game memory",
       {0x92, 0x00, 0x00, 0x40, u8(outside >> 24), 0, 0, 0, 0, 0, 0, 32, 0x92, 0x00, 0x00}},
      {"state past the end", {0x92, 0x00, 0x00, 0x70, gxs::kZMode, 0x00, 0x0C, 0, 0, 0, 1}},
      {"unknown state command", {0x92, 0x00, 0x00, 0x70, 0xEE, 0x00, 0x00, 0x92, 0x00, 0x00}},
      {"call cut short", {0x92, 0x00, 0x00, 0x40, 0x48}},
  };
  for (const Case& c : cases) {
    // Count-0 draws do not reach the visitor: give the first draw one vertex.
    std::vector<u8> b = c.bytes;
    b.insert(b.begin(), {0x92, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    u8* dl = game_buf(u32(b.size()));
    std::memcpy(dl, b.data(), b.size());
    log.draw_counts.clear();
    const u32 lines = gxs::dev_line_count();
    GXCallDisplayList(dl, u32(b.size()));
    GXSetDrawSync(9);
    EXPECT_EQ(gxs::dev_line_count(), lines + 1) << c.name;
    EXPECT_EQ(log.draw_counts, std::vector<u32>{1}) << c.name;
  }
  // The FIFO run stops at the first bad list: the tokens behind it did not arrive.
  EXPECT_EQ(g_tokens, std::vector<u16>{1});
}

// An index beyond the array a draw was given drops that draw with a
// development line instead of reading past the array.
TEST(StreamVertices, IndexOutsideItsArrayIsRefused) {
  glr::State s;
  glr::reset(s);
  u8* arr = game_buf(32);
  s.array[GX_VA_POS] = glr::Array{addr32(arr), 12, 24};  // two positions
  gxs::VtxState vs;
  vs.desc[GX_VA_POS] = GX_INDEX8;
  vs.fmt[0][GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
  std::vector<glr::OutVertex> out;
  const u8 good[3] = {0, 1, 1}, bad[3] = {0, 1, 2};
  EXPECT_TRUE(glr::build_vertices(s, 0, 3, good, vs, out));
  const u32 lines = gxs::dev_line_count();
  EXPECT_FALSE(glr::build_vertices(s, 0, 3, bad, vs, out));
  EXPECT_EQ(gxs::dev_line_count(), lines + 1);
  // Without a size the array must still lie in game memory.
  s.array[GX_VA_POS] = glr::Array{0x10000000, 12, 0};
  EXPECT_FALSE(glr::build_vertices(s, 0, 3, good, vs, out));
}

// Vertices are lit several at a time: each comes out bit for bit as it
// does drawn alone, whatever its place in the draw (counts that leave
// groups short), with its own colour as material and ambient, a light at
// its very place, one behind a spot and colour and alpha lit apart.
TEST(StreamVertices, EachVertexIsLitAsItIsAlone) {
  glr::State s;
  glr::reset(s);
  for (int m = 0; m < 10; ++m) s.pos_mtx[m][0] = s.pos_mtx[m][5] = s.pos_mtx[m][10] = 1;
  for (int m = 0; m < 10; ++m) s.nrm_mtx[m][0] = s.nrm_mtx[m][4] = s.nrm_mtx[m][8] = 1;
  s.proj[0] = s.proj[5] = s.proj[10] = 1;
  s.proj[11] = -1;
  s.num_chans = 2;
  s.chan[0] = glr::Chan{1, 1, 1, 2, 1, 0b011};  // spot and plain light, vertex colour
  s.chan[2] = glr::Chan{1, 0, 0, 1, 0, 0b100};  // alpha: specular
  s.chan[1] = glr::Chan{1, 0, 1, 2, 2, 0b110};
  s.chan[3] = glr::Chan{0, 0, 0, 0, 2, 0};
  s.amb[0][0] = 0.1f; s.amb[0][3] = 0.2f; s.mat[0][3] = 0.9f; s.amb[1][1] = 0.3f;
  s.light[0] = glr::Light{{0, 1, 0}, {0, 0.6f, 0.8f}, {0.2f, 0.5f, 0.3f}, {1, 0.1f, 0.01f}, {1, 0.5f, 0.25f, 1}};
  s.light[1] = glr::Light{{2, -1, 3}, {}, {1, 0, 0}, {1, 0, 0}, {0.3f, 0.7f, 0.9f, 0.5f}};
  s.light[2] = glr::Light{{-1, 2, 5}, {0.3f, 0.3f, 0.9f}, {0.1f, 0.6f, 0.3f}, {0.5f, 0.25f, 0.25f}, {0.8f, 0.8f, 0.2f, 0.7f}};
  s.num_texgens = 2;  // both lit channels read, as coordinates
  s.texgen[0] = glr::TexGen{1, 19, 60};
  s.texgen[1] = glr::TexGen{1, 20, 60};
  gxs::VtxState vs;
  vs.desc[GX_VA_POS] = vs.desc[GX_VA_NRM] = vs.desc[GX_VA_CLR0] = GX_DIRECT;
  vs.fmt[0][GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
  vs.fmt[0][GX_VA_NRM] = {GX_NRM_XYZ, GX_F32, 0};
  vs.fmt[0][GX_VA_CLR0] = {GX_CLR_RGBA, GX_RGBA8, 0};
  constexpr u32 kSize = 28, kCount = 7;
  std::vector<u8> data(kSize * kCount);
  for (u32 n = 0; n < kCount; ++n) {
    u8* v = &data[n * kSize];
    // Vertex 2 lies on light 0, vertex 4 behind its spot.
    const f32 pos[3] = {n == 2 ? 0 : 0.3f * f32(n) - 1, n == 2 ? 1 : n == 4 ? 3 : 0.1f * f32(n), n == 2 ? 0 : -2.5f};
    const f32 nrm[3] = {0.6f - 0.1f * f32(n), 0.8f, 0.05f * f32(n)};
    for (int k = 0; k < 3; ++k) store_bef32(v + 4 * k, pos[k]);
    for (int k = 0; k < 3; ++k) store_bef32(v + 12 + 4 * k, nrm[k]);
    for (int k = 0; k < 4; ++k) v[24 + k] = u8(40 * n + 50 * k + 7);
  }
  for (u32 count = 1; count <= kCount; ++count) {
    std::vector<glr::OutVertex> all, one;
    ASSERT_TRUE(glr::build_vertices(s, 0, count, data.data(), vs, all));
    ASSERT_EQ(all.size(), count);
    for (u32 n = 0; n < count; ++n) {
      ASSERT_TRUE(glr::build_vertices(s, 0, 1, &data[n * kSize], vs, one));
      EXPECT_EQ(std::memcmp(all[n].pos, one[0].pos, sizeof one[0].pos), 0) << count << " " << n;
      EXPECT_EQ(std::memcmp(all[n].c, one[0].c, sizeof one[0].c), 0) << count << " " << n;
      EXPECT_EQ(std::memcmp(all[n].tc, one[0].tc, 2 * sizeof one[0].tc[0]), 0) << count << " " << n;
    }
  }
  // Lit at all: the vertices differ, and the one on the light is finite.
  std::vector<glr::OutVertex> out;
  ASSERT_TRUE(glr::build_vertices(s, 0, kCount, data.data(), vs, out));
  EXPECT_NE(std::memcmp(out[0].c, out[1].c, sizeof out[0].c), 0);
  for (f32 x : out[2].c[0]) EXPECT_TRUE(std::isfinite(x));
}

// A full FIFO runs its whole commands on the graphics side and takes the
// rest, as the hardware drains its FIFO while the processor writes. A draw
// the end of the FIFO cuts short waits for its last vertices and runs
// whole; the order of everything holds and nothing is dropped.
TEST_F(Stream, FullFifoRunsWhatItHoldsEarlyAndTakesTheRest) {
  pos_desc();
  GXFifoObj small;
  GXInitFifoBase(&small, game_buf(128), 128);
  GXSetCPUFifo(&small);  // the graphics side runs what GXInit's FIFO held
  log.states.clear();
  const u32 lines = gxs::dev_line_count();
  for (int i = 0; i < 10; ++i) GXSetCullMode(GX_CULL_NONE);  // 80 of 128 bytes
  EXPECT_TRUE(log.states.empty());
  const f32 p[7] = {1, 1, 0, 1, 0, -1, 0};
  GXSetProjectionv(p);  // 72 bytes: the ten run first
  EXPECT_EQ(log.states, std::vector<u8>(10, gxs::kCullMode));
  EXPECT_EQ(small.wptr, 72u);
  GXBegin(GX_POINTS, GX_VTXFMT2, 6);  // 3 + 6 x 12 bytes: the end cuts it
  for (int i = 0; i < 6; ++i) GXPosition3f32(f32(i), 0, 0);
  ASSERT_EQ(log.states.size(), 11u);
  EXPECT_EQ(log.states.back(), gxs::kProjection);
  EXPECT_TRUE(log.draw_counts.empty());  // the cut draw waited
  EXPECT_EQ(small.wptr, 75u);
  GXSetCullMode(GX_CULL_BACK);
  GXSetGPFifo(&small);
  GXDrawDone();
  EXPECT_EQ(log.draw_counts, std::vector<u32>{6});
  EXPECT_EQ(log.states.size(), 12u);
  EXPECT_EQ(log.states.back(), gxs::kCullMode);
  EXPECT_EQ(small.overflow, 0u);
  EXPECT_EQ(gxs::dev_line_count(), lines);
}

// Only a command larger than the whole FIFO overflows it: one line, and
// nothing more goes in, not even a command small enough for the room left,
// so that no command runs without the ones dropped before it. Once the FIFO
// has run, it takes commands again.
TEST_F(Stream, CommandLargerThanTheFifoDropsTheRestUntilItIsReset) {
  pos_desc();
  GXFifoObj small;
  GXInitFifoBase(&small, game_buf(64), 64);
  GXSetCPUFifo(&small);
  const u32 lines = gxs::dev_line_count();
  GXSetCullMode(GX_CULL_NONE);
  GXBegin(GX_POINTS, GX_VTXFMT2, 10);  // 123 bytes
  for (int i = 0; i < 10; ++i) GXPosition3f32(f32(i), 0, 0);
  EXPECT_EQ(small.overflow, 1u);
  EXPECT_EQ(gxs::dev_line_count(), lines + 1);
  const u32 at = small.wptr;
  GXSetCullMode(GX_CULL_BACK);  // would fit, but follows a dropped command
  EXPECT_EQ(small.wptr, at);
  GXSetGPFifo(&small);
  GXDrawDone();  // runs it and resets it
  EXPECT_EQ(small.overflow, 0u);
  EXPECT_TRUE(log.draw_counts.empty());
  GXSetCullMode(GX_CULL_BACK);
  EXPECT_EQ(small.wptr, 8u);
}

// The draw-sync token written into a full FIFO is dropped with the rest, yet
// whoever waits on it must not wait for ever: it is reached at once.
TEST_F(Stream, DrawSyncIntoAFullFifoIsStillReached) {
  static u16 reached;
  reached = 0;
  GXDrawSyncCallback old = GXSetDrawSyncCallback([](u16 t) { reached = t; });
  GXFifoObj small;
  GXInitFifoBase(&small, game_buf(64), 64);
  GXSetCPUFifo(&small);
  GXSetDrawSync(0x1234);
  EXPECT_EQ(reached, 0u);  // a FIFO with room carries it to the graphics side
  pos_desc();
  GXBegin(GX_POINTS, GX_VTXFMT2, 10);  // larger than the FIFO
  for (int i = 0; i < 10; ++i) GXPosition3f32(f32(i), 0, 0);
  ASSERT_EQ(small.overflow, 1u);
  GXSetDrawSync(0x5678);
  EXPECT_EQ(reached, 0x5678u);
  EXPECT_EQ(GXReadDrawSync(), 0x5678u);
  GXSetDrawSyncCallback(old);
}
