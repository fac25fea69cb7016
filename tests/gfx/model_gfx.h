// The fixture of the model picture tests: a heap, the packet system and
// its lists, a camera 300 units in front of models that stand head up
// along -y, and the picture of the frame's lists in their order.
#pragma once
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "gfx_harness.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"

namespace gfxtest {

class ModelGfx : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    InitMatrixSystem();
    _HeapInfo* heap = vq_heap_init(game_alloc(8 << 20), 8 << 20);
    ASSERT_NE(heap, nullptr);
    gSmallHeap = gCurHeap = heap;
    InitListAll();  // eye programs of the models
    FrameCount = FrameCount2 = 0;
    FrameIndex = 0;
    // The packet system takes its own FIFO; the harness's stays the one run.
    GXFifoObj* fifo = GXGetCPUFifo();
    InitPktSystem(_vq_malloc(2 * 262144), 262144 + 65536, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    for (_LIGHT& l : gLight) l = _LIGHT{};
    gLightPacketData = nullptr;
    // Models stand head up along -y: the camera 300 units in front of the
    // point (0, -50, 0), looking at it along +z, turned half about x.
    const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -50}, {0, 0, -1, -300}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    Mtx44 proj;
    My_MTXPerspective(proj, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    GXSetProjection(proj, GX_PERSPECTIVE);
    SetWsMatrix(WorldViewMatrix);
    ClearScene();
    DrawOption = 0;
    GXSetZMode(1, GX_LEQUAL, 1);
    GXSetCopyClear(GXColor{40, 40, 60, 255}, 0xFFFFFF);
    GXCopyDisp(xfb, 1);
  }
  // The set-up of the screen-copy effects' pictures: no developer switch,
  // no depth key in force, the camera projection for 2D drawing to put
  // back, and one white light from the upper left over a grey ambient.
  static void effect_setup() {
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    gDrawModelZ = 0;
    My_MTXPerspective(ViewScreenMatrix, 45.0f, 640.0f / 480.0f, 10.0f, 2000.0f);
    const f32 dir[4] = {0.5f, 0.5f, 1.0f, 0}, white[4] = {1, 1, 1, 1}, amb[4] = {0.3f, 0.3f, 0.3f, 1};
    SetLight(0, LIGHT_DIRECTIONAL, dir);
    SetLightColorF(0, 0, amb);
    SetLightColorF(0, 1, white);
  }
  static _PS2_MODEL* load(const MdlDesc& d) {
    const std::vector<u8> pack = mdl_build(d);
    auto* p = static_cast<u8*>(_vq_malloc(u32(pack.size())));
    std::memcpy(p, pack.data(), pack.size());
    _PS2_MODEL* m = InitModelData(p);
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(m->version, 1);
    return m;
  }
  // The disc's prop drawn under a camera 600 units before it.
  static _PS2_MODEL* drawn_prop() {
    const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -20}, {0, 0, -1, -600}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    SetWsMatrix(WorldViewMatrix);
    _PS2_MODEL* m = load(disc_prop_model());
    DrawModel(m);
    return m;
  }
  // The frame's lists in their order, then the picture.
  const GLPicture& shoot() {
    PktSend();
    return finish();
  }
};

}  // namespace gfxtest
