// The shared texture table of the immediate drawing utilities.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "game/debug_print.h"
#include "game/u_effect.h"
#include "sdk/gx.h"
#include "engine/vq_pkt.h"
#include "sdk/gx_stream.h"
#include "../engine/test_vq_tex_record.h"
#include "tools/lib/tpl_writer.h"

namespace {
void* image() {
  TplPicture p;
  p.w = p.h = 4;
  p.rgba.assign(64, 200);
  const std::vector<u8> file = tpl_build({TplImage{p, GX_TF_RGBA8}});
  void* mem = _vq_malloc(u32(file.size()));
  std::memcpy(mem, file.data(), file.size());
  return mem;
}
auto* list(uintptr_t n) { return reinterpret_cast<_PRIM_LIST*>(n * 64); }

class UTex : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_init();
    FrameCount = 42;
  }
};
}  // namespace

TEST_F(UTex, SameListAndImageShareOneEntryUntilTheLastUserGoes) {
  void* img = image();
  _U_TEX_ENTRY* a = _u_tex_cre(list(1), img);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, &tex_info[0]);
  EXPECT_EQ(a->set_time, 42);
  _PSI_TEX* rec = a->tex;
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->ntex, 1);
  EXPECT_EQ(_u_tex_cre(list(1), img), a);
  EXPECT_EQ(a->smf, 2);
  EXPECT_EQ(a->tex, rec);
  EXPECT_EQ(tex_smf, 1);
  // The same image for another list: its own entry and record.
  _U_TEX_ENTRY* b = _u_tex_cre(list(2), img);
  EXPECT_NE(b, a);
  EXPECT_NE(b->tex, rec);
  EXPECT_EQ(tex_smf, 2);
  u_tex_del(a);
  EXPECT_EQ(a->smf, 1);
  EXPECT_EQ(a->tex, rec);
  u_tex_del(a);
  EXPECT_EQ(a->smf, 0);
  EXPECT_EQ(tex_smf, 1);
  u_tex_del(a);  // no longer in use: ignored
  EXPECT_EQ(tex_smf, 1);
  // The freed entry is the first free one again.
  EXPECT_EQ(_u_tex_cre(list(3), img), a);
}

TEST_F(UTex, AFullTableIsReportedInsteadOfLoopingForEver) {
  void* img = image();
  for (uintptr_t i = 0; i < 127; ++i) ASSERT_EQ(_u_tex_cre(list(i + 1), img), &tex_info[i]) << i;
  const s32 lines = err_print_buf_max;
  EXPECT_EQ(_u_tex_cre(list(500), img), nullptr);  // entry 127 is never handed out
  EXPECT_EQ(err_print_buf_max, lines + 1);
  EXPECT_EQ(tex_smf, 127);
  EXPECT_EQ(_u_tex_cre(list(5), img), &tex_info[4]);  // users of existing entries still get them
  u_tex_del(&tex_info[9]);
  EXPECT_EQ(_u_tex_cre(list(600), img), &tex_info[9]);
}

// The ribbon's colours step in 8.12 fixed point and its strip has six
// vertices a segment; fewer than two points draw nothing.
TEST(Ribbon, ColoursStepToTheEndAndSegmentsHaveSixVertices) {
  heap_init();
  GXHostResetForTest();
  FrameIndex = 0;
  GXInit(_vq_malloc(64 * 1024), 64 * 1024);
  InitPktSystem(_vq_malloc(2 * 256 * 1024), 256 * 1024, _vq_malloc(2 * 65536), 65536, 2);
  InitPacket();
  auto* w = static_cast<_LINE3D_WORK*>(_vq_malloc(16 * 1024));
  std::memset(w, 0, 16 * 1024);
  for (s32 j = 0; j < 8; ++j) {
    line3d_pos(w)[j][0] = (100 + 20 * j) << 4;
    line3d_pos(w)[j][1] = 200 << 4;
    line3d_pos(w)[j][3] = 10;
    line3d_offsets(w, 8)[j][1] = 5 << 4;
  }
  u_Eff_3DLineSetColor(w, 0xFF0000FF, 0, 0x10203040, 0x10203040);
  EXPECT_EQ(w->spine.change[0], -255 * 4096);
  _PRIM_ENTRY* from = TransPrim->cur;
  u_Eff_3DLineDraw(w, 8, 0, 1, 1.0f, 0);
  EXPECT_EQ(TransPrim->cur, from);
  u_Eff_3DLineDraw(w, 8, 0, 5, 1.0f, 0);
  EXPECT_EQ(w->spine.step[3], -255 * 4096 / 4);
  EXPECT_EQ(w->spine.cur[3], 0);  // red and alpha reach exactly 0 at the last point
  EXPECT_EQ(w->spine.cur[0], 0);
  EXPECT_EQ(w->edge.cur[1], 0x30 * 4096);  // blue, the second byte from the bottom
  ASSERT_EQ(TransPrim->cur - from, 1);
  gxrec::Log log;
  gxs::VtxState vs;
  EXPECT_TRUE(gxs::run(from_addr32<u8>(from->addr), from->size, &log, vs));
  EXPECT_EQ(log.draws, std::vector<u32>{24});  // 4 segments
  u_Eff_3DLineDraw(w, 8, 0, 2, 0.5f, 0);
  EXPECT_EQ(w->spine.step[3], f2i_sat(-255 * 4096 * 0.5f));
  EXPECT_EQ(TransPrim->cur - from, 2);
  EXPECT_TRUE(gxs::run(from_addr32<u8>(from[1].addr), from[1].size, &log, vs));
  EXPECT_EQ(log.draws.back(), 6u);
}
