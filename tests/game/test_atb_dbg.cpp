// The wall overlay's display list: which walls, in which colours, split into
// 16-bit vertex counts and bounded by the packet's room.
#include <bit>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_pkt.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "../engine/test_vq_tex_record.h"
#include "test_atb_fixture.h"

using namespace atbtest;

namespace {
struct Lines : gxrec::Log {
  std::vector<u32> colours;  // of every vertex, in order
  void draw(u8 prim, u32 fmt, u32 count, const u8* bytes, u32 n, const gxs::VtxState& vs) override {
    gxrec::Log::draw(prim, fmt, count, bytes, n, vs);
    EXPECT_EQ(prim, GX_LINES);
    for (u32 i = 0; i + 16 <= n; i += 16) colours.push_back(load_be32(bytes + i + 12));
  }
};

class AtbDbg : public Atb {
 protected:
  void SetUp() override {
    Atb::SetUp();
    GXHostResetForTest();
    FrameIndex = 0;
    GXInit(_vq_malloc(64 * 1024), 64 * 1024);
    InitPktSystem(_vq_malloc(2 * 2048 * 1024), 2048 * 1024, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
  }
  static Lines run_last() {
    Lines d;
    gxs::VtxState vs;
    EXPECT_GT(NormalPrim->cur - NormalPrim->top, 0);
    const _PRIM_ENTRY& e = NormalPrim->cur[-1];
    EXPECT_TRUE(gxs::run(from_addr32<u8>(e.addr), e.size, &d, vs));
    return d;
  }
};
}  // namespace

TEST_F(AtbDbg, WallsInTheHeightRangeInThreeColours) {
  install(atb_sample_t01());
  // The leader moves along +z (rot[1] 32768): the walls facing within
  // 0x5000 of it are white, the south wall magenta, the last wall hit blue.
  g_atb_last_wall = &g_atb_hd_kab->p_kab[1];  // the gate
  debug_draw_atb_stop(0.0f, 32768);
  ASSERT_EQ(NormalPrim->cur - NormalPrim->top, 1);
  Lines d = run_last();
  ASSERT_EQ(d.draws.size(), 1u);
  EXPECT_EQ(d.draws[0], 16u);  // all 8 walls: y - 5 = -5 lies in every range
  ASSERT_EQ(d.colours.size(), 16u);
  EXPECT_EQ(d.colours[0], 0xFFFFFFFFu);   // exit, angle 16384
  EXPECT_EQ(d.colours[2], 0x8080FFFFu);   // the gate: last wall
  EXPECT_EQ(d.colours[4], 0xFF00FFFFu);   // south wall, angle 32768
  EXPECT_EQ(d.colours[6], 0xFFFFFFFFu);   // north wall, angle 0
  // Above the low wall's range (y - 5 = -15 < -8) it is left out.
  debug_draw_atb_stop(-10.0f, 32768);
  EXPECT_EQ(run_last().draws.at(0), 14u);
  // Nothing in range: nothing emitted.
  const auto before = NormalPrim->cur;
  debug_draw_atb_stop(-500.0f, 32768);
  EXPECT_EQ(NormalPrim->cur, before);
  debug_draw_cam_stop(0.0f, 0);
  EXPECT_EQ(run_last().draws.at(0), 8u);  // the four camera walls
}

TEST_F(AtbDbg, MoreThan32767WallsSplitIntoSeveralBegins) {
  std::vector<_ATB_KAB> walls(40000, wall(0, 0, 1, 1, 10, -10, 0));
  debug_draw_atb_stop_sub(walls.data(), s32(walls.size()), 0.0f, 0);
  Lines d = run_last();
  ASSERT_EQ(d.draws.size(), 2u);
  EXPECT_EQ(d.draws[0], 65534u);
  EXPECT_EQ(d.draws[1], 2u * (40000 - 32767));
}

TEST_F(AtbDbg, OnlyAsManyWallsAsThePacketHolds) {
  std::vector<_ATB_KAB> walls(1000, wall(0, 0, 1, 1, 10, -10, 0));
  // Leave about 4 KB of the packet.
  SetWorkPkt(static_cast<u8*>(GetWorkPkt()) + GetWorkPktLeft() - 4096);
  debug_draw_atb_stop_sub(walls.data(), s32(walls.size()), 0.0f, 0);
  Lines d = run_last();
  ASSERT_EQ(d.draws.size(), 1u);
  EXPECT_GT(d.draws[0], 100u);
  EXPECT_LT(d.draws[0], 2000u);
  EXPECT_LE(GetWorkPktLeft(), 4096);
  EXPECT_GE(GetWorkPktLeft(), 0);
}
