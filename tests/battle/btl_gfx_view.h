// The view of the battle picture tests: a camera before and above a point,
// and a fresh frame's packet lists on the harness's FIFO.
#pragma once
#include <cmath>
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"

namespace btl_gfx {
// The camera `back` before and `up` above the point p, looking at it.
inline void look_at(const f32 p[3], f32 up, f32 back) {
  const f32 l = std::sqrt(up * up + back * back), c = back / l, s = up / l;
  // Rows: x right; y down the screen; z into it (along +z, tilted down).
  const Mtx44 view = {{1, 0, 0, -p[0]},
                      {0, -c, s, c * p[1] - s * p[2]},
                      {0, -s, -c, s * p[1] + c * p[2] - l},
                      {0, 0, 0, 1}};
  PSMTX44Copy(view, WorldViewMatrix);
  SetWsMatrix(WorldViewMatrix);
  My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 5.0f, 2000.0f);
  GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
}
// The other packet lists, the harness's FIFO kept the one run.
inline void begin_frame() {
  GXFifoObj* fifo = GXGetCPUFifo();
  FrameIndex ^= 1;
  PktSwap(s32(FrameIndex));
  GXSetCPUFifo(fifo);
  GXSetGPFifo(fifo);
}
}  // namespace btl_gfx
