// 2D drawing through packets and the renderer: fresh heaps behind the
// picture harness, the packet system and the lists; end_frame issues the
// lists and returns the picture.
#pragma once
#include "../gfx/gfx_harness.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"

namespace gfxtest {
class Draw2D : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    // The heaps take the game memory behind what the harness has taken;
    // everything else comes from them.
    OSSetMEM2ArenaLo(game_alloc(32));
    heap_init();
    FrameIndex = 0;
    gPktPrimPri = 160;
    InitPktSystem(_vq_malloc(2 * kPkt), kPkt, _vq_malloc(2 * kFifo), kFifo, 2);
    InitPacket();
    InitListAll();
    InitMatrixSystem();
  }
  // Ends the frame: the lists are issued and the picture copied out; the
  // next frame's swap hands the FIFO to the graphics side, which draws it.
  const GLPicture& end_frame() {
    PktSend();
    GXCopyDisp(xfb, 1);
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    return gl_render_display();
  }
  static constexpr s32 kPkt = 512 * 1024, kFifo = 128 * 1024;
};

}  // namespace gfxtest
