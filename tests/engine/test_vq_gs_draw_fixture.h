// Model drawing into fresh primitive lists under identity camera matrices,
// and the recorded lists run back as display lists.
#pragma once
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "test_vq_gs_mdl_fixture.h"

namespace mdltest {
using gxrec::Log;

inline const Mtx44 kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class Draw : public MdlTest {
 protected:
  void SetUp() override {
    MdlTest::SetUp();
    InitMatrixSystem();
    FrameIndex = 0;
    InitPktSystem(_vq_malloc(2 * 262144), 262144 + 65536, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    PSMTX44Copy(kIdentity, WorldViewMatrix);
    PSMTX44Copy(kIdentity, WorldClipMatrix);
    ClearScene();
    DrawOption = DOPT_NO_CLIP;
  }
  static s32 count(_PRIM_LIST* l) { return s32(l->cur - l->top); }
  // Every entry of a list runs, in order and after the vertex formats a
  // frame end sets, as a well-formed display list; the log of all.
  static Log run(_PRIM_LIST* l) {
    Log log;
    gxs::VtxState vs;
    u8* fmts = gxrec::game_mem(4096);
    GXBeginDisplayList(fmts, 4096);
    PktSetVtxFormats();
    const u32 n = GXEndDisplayList();
    EXPECT_TRUE(gxs::run(fmts, n, nullptr, vs));
    for (_PRIM_ENTRY* e = l->top; e < l->cur; ++e) {
      EXPECT_TRUE(gxs::run(from_addr32<const u8>(e->addr), e->size, &log, vs)) << "entry " << (e - l->top);
    }
    return log;
  }
};

}  // namespace mdltest
