// Packets and primitive lists: the order in which a frame's display lists
// reach the graphics side, reservations, full lists and the draw hand-over.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_pkt.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"

namespace {
// Each test display list sets the scissor's left edge to a marker; the
// runner writes the markers down in the order the lists run.
struct Markers : gxs::Visitor {
  std::vector<u32> seen;
  void state(u8 cmd, const u32* w, u32) override {
    if (cmd == gxs::kScissor) seen.push_back(w[0]);
  }
  void draw(u8, u32, u32, const u8*, u32, const gxs::VtxState&) override {}
};

int g_end_calls;
int g_start_calls;
void count_end(_PRIM_LIST*) { ++g_end_calls; }
void count_start(_PRIM_LIST*) { ++g_start_calls; }

class Packets : public ::testing::Test {
 protected:
  void SetUp() override {
    OSResetMemoryForTest();
    heap_init();
    GXHostResetForTest();
    FrameIndex = 0;
    gPktPrimPri = 160;
    g_end_calls = g_start_calls = 0;
    GXInit(_vq_malloc(64 * 1024), 64 * 1024);
    GXHostSetRenderer(&log);
    InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
    InitPacket();
  }
  void TearDown() override {
    GXHostSetRenderer(nullptr);
    GXHostResetForTest();
  }
  // Records one marked display list into plist at the current gPktPrimPri.
  u32 mark(_PRIM_LIST* plist, u32 marker, u32 z = 0) {
    BeginDisplayList2();
    GXSetScissor(marker, 0, 0, 0);
    return EndDisplayList2(plist, z);
  }
  // Ends the frame and starts the next one, which hands the frame's FIFO
  // to the graphics side; returns the markers in the order they ran.
  std::vector<u32> run_frame() {
    log.seen.clear();
    PktSend();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    return log.seen;
  }
  static constexpr s32 kPkt = 256 * 1024, kFifo = 64 * 1024;
  Markers log;
};
}  // namespace

TEST_F(Packets, ListsStandInPriorityOrderLaterEqualOnesAfter) {
  _PRIM_LIST* a = CreatePrimList(8, 300);
  _PRIM_LIST* b = CreatePrimList(8, 300);
  mark(b, 2);
  mark(TransPrim, 4);
  mark(a, 1);
  mark(NormalPrim, 0);
  mark(FloorPrim, 9);
  EXPECT_EQ(run_frame(), (std::vector<u32>{9, 0, 1, 2, 4}));
  EXPECT_EQ(a->flag & PRIM_FLAG_LINKED, PRIM_FLAG_LINKED);
  EXPECT_EQ(DrawPrimList.cnt, 19);
}

TEST_F(Packets, SortedListsGoByPriThenFarToNear) {
  gPktPrimPri = 160;
  mark(TransPrim, 5, 5);
  mark(TransPrim, 9, 9);
  gPktPrimPri = 100;
  mark(TransPrim, 1, 1);
  gPktPrimPri = 160;
  // Equal keys keep their order; z is compared as a signed difference.
  mark(TransPrim2, 21, 7);
  mark(TransPrim2, 22, 7);
  mark(TransPrim2, 23, 7);
  mark(TransPrim2, 24, 0x80000010u);  // "nearer" than 7 by the wrapped difference
  EXPECT_EQ(run_frame(), (std::vector<u32>{1, 9, 5, 21, 22, 23, 24}));
  EXPECT_EQ(TransPrim->nprim, 3);
}

TEST_F(Packets, SkippedListIssuesNothingAndSkipsItsEndFunction) {
  _PRIM_LIST* l = CreatePrimList(4, 2000);
  l->end_func = count_end;
  l->flag |= PRIM_FLAG_SKIP;
  mark(l, 1);
  mark(ScreenPrim, 2);
  EXPECT_EQ(run_frame(), std::vector<u32>{2});
  EXPECT_EQ(g_end_calls, 0);
  l->flag &= u16(~PRIM_FLAG_SKIP);
  mark(l, 3);
  EXPECT_EQ(run_frame(), std::vector<u32>{3});
  EXPECT_EQ(g_end_calls, 1);
}

TEST_F(Packets, ReservedEntriesFillInOrderAndEmptyOnesAreSkipped) {
  ReservePrim(NormalPrim, 3);
  mark(NormalPrim, 7);  // added after the reservation: follows it
  BeginDisplayList2();
  GXSetScissor(1, 0, 0, 0);
  EXPECT_GT(EndDisplayList2Reserve(NormalPrim, 0), 0u);
  BeginDisplayList2();
  GXSetScissor(2, 0, 0, 0);
  EndDisplayList2Reserve(NormalPrim, 0);
  EXPECT_EQ(NormalPrim->nreserve, 1);
  EXPECT_EQ(run_frame(), (std::vector<u32>{1, 2, 7}));
  EXPECT_EQ(NormalPrim->nprim, 4);  // the empty reserved entry counts, but is not called
}

TEST_F(Packets, AListTakesItsEntriesAndDropsTheRest) {
  for (u32 i = 0; i < 17; ++i) mark(ScreenPrim, 100 + i);
  const std::vector<u32> seen = run_frame();
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(seen.back(), 115u);
  EXPECT_EQ(ScreenPrim->nprim_max, 16);
  // A reservation beyond the list's room takes only what is left.
  for (u32 i = 0; i < 15; ++i) mark(ScreenPrim, i);
  ReservePrim(ScreenPrim, 3);
  EXPECT_EQ(ScreenPrim->cur, ScreenPrim->end);
}

TEST_F(Packets, FrameHandOverSignalsTheDrawSemaphore) {
  EXPECT_EQ(OSGetSemaphoreCount(&draw_sema), 10);
  mark(NormalPrim, 1);
  PktSend();
  EXPECT_EQ(OSGetSemaphoreCount(&draw_sema), 0);  // taken down before the token
  FrameIndex ^= 1;
  PktSwap(s32(FrameIndex));                        // the graphics side reaches the token
  EXPECT_EQ(OSGetSemaphoreCount(&draw_sema), 1);
  PktWaitDrawDone();
  EXPECT_EQ(OSGetSemaphoreCount(&draw_sema), 0);
}

TEST_F(Packets, PacketCursorAndRoom) {
  u8* top = WorkPktTop;
  EXPECT_EQ(GetWorkPktLeft(), kPkt - 32768);
  const u32 size = mark(FloorPrim, 1);
  EXPECT_EQ(size % 32, 0u);
  EXPECT_EQ(WorkPkt, top + size);
  EXPECT_EQ(FloorPrim->top->addr, addr32(top));
  EXPECT_EQ(FloorPrim->top->pri, 160);
  // The next frame records into the other buffer and the other entry buffer.
  run_frame();
  EXPECT_EQ(WorkPktTop, WorkPktDb[1]);
  EXPECT_EQ(FloorPrim->top, FloorPrim->tag[1]);
  EXPECT_EQ(FloorPrim->cur, FloorPrim->top);
}

TEST_F(Packets, StartFunctionsRunAtEverySwap) {
  _PRIM_LIST* l = CreatePrimList(4, 5);
  l->start_func = count_start;
  run_frame();
  run_frame();
  EXPECT_EQ(g_start_calls, 2);
}

// A frame whose calls outgrow its FIFO: the graphics side takes them while
// they are written, so every list still runs, in order, and the frame's
// token arrives.
TEST_F(Packets, AFrameLargerThanItsFifoRunsWhole) {
  mark(FloorPrim, 1);
  mark(ScreenPrim, 3);
  auto* two = static_cast<u8*>(_vq_malloc(64));
  GXBeginDisplayList(two, 64);
  GXSetScissor(2, 0, 0, 0);
  const u32 size = GXEndDisplayList();
  constexpr u32 kCalls = 10000;  // 9 bytes each: beyond the 64 KB FIFO
  ASSERT_GT(kCalls * 9, u32(kFifo));
  for (u32 i = 0; i < kCalls; ++i) AddPrim(TransPrim, two, size, 0);
  const u32 lines = gxs::dev_line_count();
  const std::vector<u32> seen = run_frame();
  ASSERT_EQ(seen.size(), kCalls + 2);
  EXPECT_EQ(seen.front(), 1u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 2u), long(kCalls));
  EXPECT_EQ(seen.back(), 3u);
  EXPECT_EQ(OSGetSemaphoreCount(&draw_sema), 1);
  EXPECT_EQ(gxs::dev_line_count(), lines);
}

// A packet buffer that fills: each list is begun with the room left less
// the 32 KB kept back, one that outgrows it ends empty and the cursor stays,
// a smaller one still fits, and nothing is written into the kept-back end
// even when a direct writer left no room at all.
TEST_F(Packets, AFullPacketDropsWhatDoesNotFitAndKeepsItsEnd) {
  u8* const end = WorkPktTop + kPkt;
  std::fill(end - 32768, end, u8(0xA5));
  SetWorkPkt(end - 32768 - 64);
  ASSERT_EQ(GetWorkPktLeft(), 64);
  BeginDisplayList2();
  for (u32 i = 0; i < 5; ++i) GXSetScissor(10 + i, 0, 0, 0);  // 100 bytes
  EXPECT_EQ(EndDisplayList2(NormalPrim, 0), 0u);
  EXPECT_EQ(WorkPkt, end - 32768 - 64);
  EXPECT_EQ(mark(NormalPrim, 4), 32u);
  SetWorkPkt(end - 16);  // a direct writer ran into the kept-back end
  EXPECT_LT(GetWorkPktLeft(), 0);
  EXPECT_EQ(mark(NormalPrim, 5), 0u);
  EXPECT_EQ(WorkPkt, end - 16);
  EXPECT_TRUE(std::all_of(end - 32768, end, [](u8 b) { return b == 0xA5; }));
  EXPECT_EQ(run_frame(), std::vector<u32>{4});
}
