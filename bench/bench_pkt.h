// The engine's drawing set-up for benchmarks that record through the
// packet lists: heaps, matrices, a 1 MB FIFO and two 2 MB packet halves.
#pragma once
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "sdk/gx.h"

inline void bench_packet_system() {
  heap_init();
  InitListAll();  // eye programs of the models
  InitMatrixSystem();
  static u8* fifo = static_cast<u8*>(_vq_malloc(1 << 20));
  GXInit(fifo, 1 << 20);
  InitPktSystem(_vq_malloc(2 * (2 << 20)), 2 << 20, _vq_malloc(2 * 65536), 65536, 2);
  InitPacket();
}

// The frame's lists sent and shown: the display copy runs at the next swap
// and reads the picture back.
inline void bench_send_and_show(void* xfb) {
  PktSend();
  GXSetDispCopySrc(0, 0, 640, 480);
  GXSetDispCopyDst(640, 480);
  GXCopyDisp(xfb, 1);
  GXDrawDone();
}

// A new frame: the packet half of its parity, the frame counters, the
// scene cleared.
inline void bench_frame_start(u32 frame) {
  PktSwap(s32(frame & 1));
  FrameIndex = frame & 1;
  FrameCount2 = frame;
  ClearScene();
}
