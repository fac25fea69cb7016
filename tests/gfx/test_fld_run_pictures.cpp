// The sample field as the frame shows it: set up from the disc tool's
// image, played for a fixed number of updates, seen from its camera track
// and drawn through the field pass and the frame's lists.
#include <cstring>
#include "engine/frame_stubs.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/map_data.h"
#include "gfx_harness.h"
#include "tools/lib/map_writer.h"

using namespace gfxtest;

namespace {
class FieldRunGfx : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    InitMatrixSystem();
    _HeapInfo* heap = vq_heap_init(game_alloc(16 << 20), 16 << 20);
    ASSERT_NE(heap, nullptr);
    gSmallHeap = gCurHeap = heap;
    FrameCount = FrameCount2 = 0;
    FrameIndex = 0;
    GXFifoObj* fifo = GXGetCPUFifo();
    InitPktSystem(_vq_malloc(2 * 524288), 524288, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    GXSetCPUFifo(fifo);
    GXSetGPFifo(fifo);
    for (_LIGHT& l : gLight) l = _LIGHT{};
    gLightPacketData = nullptr;
    ClearScene();
    DrawOption = 0;
    g_fld_update_speed = 2;
    g_fld_light_no = 0;
    CurrentCamera = nullptr;
    const std::vector<u8> image = map_build(map_sample_t01());
    auto* p = static_cast<u8*>(_vq_malloc(u32(image.size())));
    std::memcpy(p, image.data(), image.size());
    fld = fld_init2(reinterpret_cast<_FLD_HDR*>(p), 1);
    ASSERT_NE(fld, nullptr);
    slot = _FLD_SLOT{};
    slot.fld = fld;
    slot.proc = 2;
    slot.draw = slot.ctrl = 1;
    CurrentFld = &slot;
    fld_set_camera_no(fld, 1);
  }
  void TearDown() override {
    CurrentFld = nullptr;
    CurrentCamera = nullptr;
    Gfx::TearDown();
  }
  void play(s32 updates) {
    for (s32 i = 0; i < updates; ++i) fld_update(fld);
  }
  // The frame's draw of the field from its camera track.
  const GLPicture& shoot() {
    shoot_field_only();
    PktSend();
    return finish();
  }
  // The field drawn and the player lights applied, not yet sent.
  void shoot_field_only() {
    camera_track_calc(fld);
    GXSetCopyClear(GXColor{fld->etc->bg_color[0], fld->etc->bg_color[1], fld->etc->bg_color[2], 255}, 0xFFFFFF);
    GXCopyDisp(xfb, 1);
    GXSetZMode(1, GX_LEQUAL, 1);
    fld_draw(fld);
    fld_set_player_light(fld);
  }
  _FLD_OBJ& part(s32 i) { return fld->map->obj[i]; }
  _FLD_ENV* fld = nullptr;
  _FLD_SLOT slot{};
};
// Parts of the sample (tools/disc/field_maps.cpp).
constexpr s32 kSpin = 11, kSign = 8, kGlass = 9, kLamp = 10, kPanel = 12, kPost = 13, kPillar = 14, kBehind = 15;
}  // namespace

// Early in the camera track: the sun and the blue spot on the floor, fog,
// the billboard sign, the glass pane, the panel on palette key 0, the block
// behind the hide wall culled.
TEST_F(FieldRunGfx, LightsFogAndPaletteKeyZero) {
  part(kBehind).mtx[3][3] = 0.0f;
  play(1);
  EXPECT_EQ(fld->pam->data[0]->_cur_key, 0);
  const GLPicture& p = shoot();
  EXPECT_EQ(gMapLight[0].type, FLD_LIGHT_DIRECTIONAL);
  EXPECT_EQ(gMapLight[1].type, FLD_LIGHT_SPOT);
  EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, FLD_FOG_ON);
  EXPECT_EQ(part(kGlass).alpha, 255);
  EXPECT_NE(part(kSign).mtx[0][0], 0.0f);
  EXPECT_EQ(part(kBehind).mtx[3][3], 0.0f);  // behind the hide wall: not placed
  expect_picture(p, "field_run_lights_fog", 0x3a0d80f23e6afbd8ull);
}

TEST_F(FieldRunGfx, FogOff) {
  play(1);
  for (_FLD_FOG*& f : fld->fog) f = nullptr;
  play(1);
  EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, 0);
  const GLPicture& p = shoot();
  expect_picture(p, "field_run_fog_off", 0x60b67dac92553b3full);
}

// The camera near its far end (frame 232): the post in the far-clip band,
// palette key 2, the lamp's sequence half-way between its shapes.
TEST_F(FieldRunGfx, FarClipBandPaletteKeyTwoSequenceHalfWay) {
  play(116);
  EXPECT_EQ(fld->pam->data[0]->_cur_key, 2);  // shown by the next update
  fld->seq->obj[0].cur_frame = 15;             // keys at 0 and 30
  play(1);
  const GLPicture& p = shoot();
  EXPECT_GT(part(kPost).alpha, 0);
  EXPECT_LT(part(kPost).alpha, 255);
  EXPECT_EQ(part(kLamp).model->root_obj[FrameIndex & 1].flag & 0x20, 0);
  expect_picture(p, "field_run_far_clip", 0xdfb332335e215132ull);
}

TEST_F(FieldRunGfx, NearFadeOfThePillar) {
  play(55);
  const GLPicture& p = shoot();
  EXPECT_GT(part(kPillar).alpha, 0);
  EXPECT_LT(part(kPillar).alpha, 255);
  (void)kPanel;
  expect_picture(p, "field_run_near_fade", 0x5f088cb72ba3976full);
}

// After the field, the player lights and fog light a box drawn where a
// field object would stand, in front of the house.
TEST_F(FieldRunGfx, PlayerLightsAndFogOnAnObject) {
  play(1);
  shoot_field_only();
  EXPECT_EQ(gLight[0].type, LIGHT_DIRECTIONAL);  // the player light, unsorted in slot 0
  EXPECT_EQ(gLight[1].type, -1);
  EXPECT_EQ(g_gxfog.startz, 80.0f);
  // The turning block's model, drawn once more as an object would be.
  _PS2_MODEL* m = part(kSpin).model;
  ASSERT_NE(m, nullptr);
  m->pos[0] = 40;
  m->pos[1] = -5;
  m->pos[2] = -10;
  DrawModel(m);
  PktSend();
  expect_picture(finish(), "field_run_player_light", 0xf26ed60eb3cb6fc3ull);
}
