// Fresh heaps, a FIFO to record into and the packet system with its lists,
// without a renderer: what is recorded is read back, never drawn.
#pragma once
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_pkt.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"

namespace pkttest {
inline constexpr s32 kPkt = 512 * 1024, kFifo = 128 * 1024;
inline void fresh_packets() {
  heap_init();
  GXHostResetForTest();
  FrameIndex = 0;
  gPktPrimPri = 160;
  GXInit(_vq_malloc(64 * 1024), 64 * 1024);
  InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
  InitPacket();
}
}  // namespace pkttest
