// The sample field as the frame shows it: set up from the disc tool's
// image, played for a fixed number of updates, seen from its camera track
// and drawn through the field pass and the frame's lists.
#include <cmath>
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
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "game/map_data.h"
#include "gfx_harness.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"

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
    // The field's hide planes, lights and fog are not carried into the next test.
    ClearHidePlane();
    gMapFog = {};
    for (auto& l : gMapLight) l = {};
    SetFog(0, -1.0f, 1.0f, 0.0f, 0.0f);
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
  expect_picture(p, "field_run_lights_fog", 0xe00ab58097fb54d1ull);
}

TEST_F(FieldRunGfx, FogOff) {
  play(1);
  for (_FLD_FOG*& f : fld->fog) f = nullptr;
  play(1);
  EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, 0);
  const GLPicture& p = shoot();
  expect_picture(p, "field_run_fog_off", 0xde60e298f9f07d3eull);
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
  expect_picture(p, "field_run_far_clip", 0xb947de63057f13d7ull);
}

TEST_F(FieldRunGfx, NearFadeOfThePillar) {
  play(55);
  const GLPicture& p = shoot();
  EXPECT_GT(part(kPillar).alpha, 0);
  EXPECT_LT(part(kPillar).alpha, 255);
  (void)kPanel;
  expect_picture(p, "field_run_near_fade", 0x37f70f27ee648a3cull);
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
  expect_picture(finish(), "field_run_player_light", 0x6205c384d193e7f9ull);
}

// ---- the follow camera and the developer camera over the sample field ----

namespace {
class CameraGfx : public FieldRunGfx {
 public:
  _OBJECT obj{};
  void SetUp() override {
    FieldRunGfx::SetUp();
    // The sample's attribute map: its camera surface and camera walls.
    const std::vector<u8> file = atb_sample_t01();
    auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
    ASSERT_NE(img, nullptr);
    std::memcpy(img, file.data(), file.size());
    atb_init(img);
    ASSERT_NE(g_atb_hd_ckb, nullptr);
    MainFuncInitFlag = 1;
    GameFlag = 0;
    // The player: the party's figure, 100 units tall.
    const std::vector<u8> pack = mdl_build(mdl_figure());
    void* mem = _vq_malloc(u32(pack.size()));
    ASSERT_NE(mem, nullptr);
    std::memcpy(mem, pack.data(), pack.size());
    figure = InitModelData(mem);
    ASSERT_NE(figure, nullptr);
  }
  // The follow camera set on a standing object at (x, y, z) facing rot,
  // its eye starting on the object (so it goes out along the facing), run
  // for the given frames of the camera step.
  void follow(f32 x, f32 y, f32 z, s32 rot, int frames) {
    obj.pos[0] = x;
    obj.pos[1] = y;
    obj.pos[2] = z;
    obj.rot[1] = rot;
    obj.move_frame = -100;
    trace_camera_set(&obj);
    for (int i = 0; i < 3; ++i) trace_cam.look1[i] = trace_cam.look2[i] = trace_cam.at1[i] = trace_cam.at2[i] = obj.pos[i];
    for (int i = 0; i < frames; ++i) camera_calc();
  }
  // The field, and the figure standing where the followed object stands,
  // turned to its facing.
  const GLPicture& shoot_with_object() {
    play(1);
    shoot_field_only();
    for (int i = 0; i < 3; ++i) figure->pos[i] = obj.pos[i];
    figure->rot[1] = obj.rot[1];
    DrawModel(figure);
    PktSend();
    return finish();
  }
  _PS2_MODEL* figure = nullptr;
};

// The figure's trunk is red, lit or in shade: red over twice green and
// blue (the field's walls are grey, its sky blue).
bool figure_at(const GLPicture& p, u32 x, u32 y) {
  const u32 c = pixel(p, x, y), r = c >> 24, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF;
  return r > 32 && r > 2 * g && r > 2 * b;
}

f32 xz_dist(const f32 a[3], const f32 b[3]) { return std::hypot(a[0] - b[0], a[2] - b[2]); }
}  // namespace

// Facing south (the eye goes out to z -60): no camera wall in the way (the
// south one stands at z -70), the eye 90 behind and 22 above the target.
TEST_F(CameraGfx, FollowCameraBehindAnObject) {
  follow(60.0f, 0.0f, 30.0f, 0x8000, 40);
  EXPECT_NEAR(xz_dist(trace_cam.cam.view, obj.pos), 90.0f, 1.0f);
  EXPECT_LT(trace_cam.cam.view[2], 0.0f);
  EXPECT_EQ(trace_cam.dist_smooth, 0.0f);
  const GLPicture& p = shoot_with_object();
  EXPECT_TRUE(figure_at(p, 320, 150));  // the figure's trunk, not the sky
  expect_picture(p, "camera_follow_behind", 0x33118359f223ee30ull);
}

// On the platform facing north: the eye would stand beyond the camera wall
// at z 80, 40 beyond the field's north wall; it is pulled in to the wall,
// 72 behind the figure.
TEST_F(CameraGfx, FollowCameraPulledInAtACameraWall) {
  follow(140.0f, -20.0f, 8.0f, 0, 40);
  EXPECT_GT(trace_cam.dist_smooth, 0.0f);
  EXPECT_LE(trace_cam.cam.view[2], 80.5f);
  EXPECT_GT(trace_cam.cam.view[2], 79.0f);
  EXPECT_GT(trace_cam.cam.view[2], obj.pos[2]);
  const GLPicture& p = shoot_with_object();
  EXPECT_TRUE(figure_at(p, 320, 200));  // the figure's trunk, not the sky
  expect_picture(p, "camera_follow_wall", 0xd540049c1cb75b8aull);
}

// Facing east from the west end: the eye lies over the camera surface,
// which rises from y -75 at x 0 to -95 at x 160, and takes its height.
TEST_F(CameraGfx, FollowCameraOnTheCameraSurface) {
  follow(20.0f, 0.0f, 20.0f, 0x4000, 40);
  EXPECT_GT(trace_cam.cam.view[0], 100.0f);
  EXPECT_NEAR(trace_cam.cam.view[1], -75.0f - 20.0f * trace_cam.cam.view[0] / 160.0f, 0.05f);
  const GLPicture& p = shoot_with_object();
  EXPECT_TRUE(figure_at(p, 320, 150));  // the figure's trunk, not the sky
  expect_picture(p, "camera_follow_surface", 0x36b055d8ee5801dcull);
}

// The developer camera orbiting the ground point in view for 20 frames.
TEST_F(CameraGfx, DeveloperCamera) {
  debug_camera_init(&debug_cam, nullptr);
  debug_cam.cam.fov = 30.0f;
  debug_cam.cam.view[0] = 80.0f;
  debug_cam.cam.view[1] = -80.0f;
  debug_cam.cam.view[2] = -80.0f;
  debug_cam.cam.rx = -0.5f;
  CurrentCamera = &debug_cam.cam;
  CnData[0].cnt = 0x400 | 0x1;  // X and left: orbit
  for (int i = 0; i < 20; ++i) camera_calc();
  CnData[0].cnt = 0;
  EXPECT_NEAR(debug_cam.cam.ry, 20 * 0.0349066f, 1e-4f);
  expect_picture(shoot_with_object(), "camera_developer", 0x39dc562d79687bbdull);
}
