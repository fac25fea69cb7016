// The wall overlay of the sample field seen from above through a fixed
// orthographic camera: white, magenta and the last wall's blue.
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_qlist.h"
#include "game/fy_atb.h"
#include "gfx_harness.h"
#include "tools/lib/atb_writer.h"

using namespace gfxtest;

namespace {
// Some pixel of the 7 x 7 square around (x, y) has the colour.
bool near_colour(const GLPicture& p, u32 x, u32 y, u32 rgba) {
  for (u32 j = y - 3; j <= y + 3; ++j)
    for (u32 i = x - 3; i <= x + 3; ++i)
      if (pixel(p, i, j) == rgba) return true;
  return false;
}
}  // namespace

TEST_F(Gfx, AttributeWallOverlayOfTheSampleField) {
  InitMatrixSystem();
  // One heap inside the harness's game memory serves the image and the packets.
  _HeapInfo* heap = vq_heap_init(game_alloc(4 << 20), 4 << 20);
  ASSERT_NE(heap, nullptr);
  gSmallHeap = gCurHeap = heap;
  const std::vector<u8> file = atb_sample_t01();
  auto* img = static_cast<u8*>(_vq_xmalloc(u32(file.size()), 0, heap));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  ASSERT_NE(g_atb_hd, nullptr);
  // A packet and the one list the overlay records into; the harness's FIFO runs them.
  FrameIndex = 0;
  WorkPktTop = WorkPkt = game_alloc(128 * 1024);
  WorkPktSize = 128 * 1024;
  init_qlist(&DrawPrimList);
  NormalPrim = CreatePrimList(16, 0);
  // Looking down on the field: view x = x - 65, view y = z - 5, view z = y - 100.
  const Mtx44 view = {{1, 0, 0, -65}, {0, 0, 1, -5}, {0, 1, 0, -100}, {0, 0, 0, 1}};
  std::memcpy(WorldViewMatrix, view, sizeof view);
  Mtx44 proj;
  ortho(proj, 75, -75, -100, 100, 0, 1000);
  GXSetProjection(proj, GX_ORTHOGRAPHIC);
  g_atb_last_wall = &g_atb_hd_kab->p_kab[1];  // the gate at x 20
  debug_draw_atb_stop(0.0f, 32768);
  debug_draw_cam_stop(0.0f, 32768);
  ASSERT_EQ(NormalPrim->cur - NormalPrim->top, 2);
  for (_PRIM_ENTRY* e = NormalPrim->top; e < NormalPrim->cur; ++e)
    GXCallDisplayList(from_addr32<void>(e->addr), e->size);
  const GLPicture& p = finish();
  // Screen x = (x + 35) * 640 / 200, y = (80 - z) * 480 / 150.
  auto sx = [](f32 x) { return u32((x + 35.0f) * 640.0f / 200.0f); };
  auto sy = [](f32 z) { return u32((80.0f - z) * 480.0f / 150.0f); };
  EXPECT_TRUE(near_colour(p, sx(80), sy(-30), 0xFF00FFFFu));  // south wall, facing away
  EXPECT_TRUE(near_colour(p, sx(20), sy(20), 0x8080FFFFu));   // the gate
  EXPECT_TRUE(near_colour(p, sx(-30), sy(30), 0xFFFFFFFFu));  // west wall
  EXPECT_TRUE(near_colour(p, sx(120), sy(20), 0xFFFFFFFFu)); // the low wall
  EXPECT_TRUE(near_colour(p, sx(80), sy(40), 0xFFFFFFFFu));  // north wall (its camera wall stands 40 beyond)
  EXPECT_EQ(pixel(p, sx(60), sy(20)), 0x000000FFu);
  expect_picture(p, "atb_walls", 0x8348a17b77b6fd83ull);
}
