// Lit pictures: a spot light set up the way the field code sets its slots,
// through the light packet, and the console's clamp of the spot cosine.
#include "engine/vq_lgt.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "gfx_harness.h"

using namespace gfxtest;

namespace {
class LitGfx : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    InitMatrixSystem();
    for (_LIGHT& l : gLight) l = _LIGHT{};
    gLightPacketData = nullptr;
  }
  // The screen as a wall facing the viewer (normal +z), white material,
  // no ambient light; lit by colour channel 0.
  void lit_wall() {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 255});
    // Lit per vertex: a grid of 10-pixel cells.
    constexpr s16 kCell = 10;
    for (s16 y = 0; y < 480; y += kCell) {
      GXBegin(GX_QUADS, GX_VTXFMT1, 4 * 64);
      for (s16 x = 0; x < 640; x += kCell) {
        const s16 corners[4][2] = {{x, y}, {s16(x + kCell), y}, {s16(x + kCell), s16(y + kCell)}, {x, s16(y + kCell)}};
        for (const auto& c : corners) {
          GXPosition3s16(c[0], c[1], 0);
          GXNormal3f32(0, 0, 1);
        }
      }
    }
  }
  // Builds the light packet at the packet cursor, the camera at the
  // origin looking down -z (view = world), and runs it.
  void send_light_packet() {
    WorkPktTop = WorkPkt = game_alloc(64 * 1024);
    WorkPktSize = 64 * 1024;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) WorldViewMatrix[r][c] = r == c ? 1.0f : 0.0f;
    void* packet = MakeLightPacket();
    ASSERT_EQ(packet, WorkPktTop);
    ASSERT_GT(gLightPacketSize, 0);
    GXCallDisplayList(packet, u32(gLightPacketSize));
  }
  // A white spot 200 units in front of the wall's point (320, 240) with a
  // 20 degree cone; `back` is the slot's direction as the field code
  // stores it: from the lit area back toward the light.
  void field_spot(f32 bx, f32 by, f32 bz) {
    const f32 pos[4] = {320, 240, 200, 1}, back[4] = {bx, by, bz, 0}, white[4] = {1, 1, 1, 1};
    SetLight(1, LIGHT_POINT, back);
    SetLightSpot(1, pos, 1.0f, std::cos(20.0f * 3.14159265f / 180.0f));
    SetLightAtt(1, 1, 0, 0);
    SetLightColorF(1, 1, white);
  }
};
}  // namespace

// The slot's direction points from the wall back to the light: the cone
// falls on the wall, a disc of about 200 tan 20 = 73 pixels.
TEST_F(LitGfx, FieldSpotThroughTheLightPacketLightsTheAreaBelowIt) {
  field_spot(0, 0, 1);
  send_light_packet();
  lit_wall();
  const GLPicture& p = finish();
  EXPECT_GT(pixel(p, 320, 240) >> 24, 250u);       // straight below the light
  EXPECT_GT(pixel(p, 320 + 50, 240) >> 24, 0u);   // inside the cone
  EXPECT_EQ(pixel(p, 320 + 90, 240), 0x000000FFu);  // outside it
  EXPECT_EQ(pixel(p, 20, 20), 0x000000FFu);
  expect_picture(p, "field_spot", 0xee77ab494c69fab3ull);
}

// The same slot with the direction turned round (pointing from the light
// away from the wall) lights nothing.
TEST_F(LitGfx, FieldSpotTurnedAwayLightsNothing) {
  field_spot(0, 0, -1);
  send_light_packet();
  lit_wall();
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 320, 240), 0x000000FFu);
  EXPECT_EQ(pixel(p, 370, 240), 0x000000FFu);
}

// Behind a spot the cosine is negative; the lighting unit clamps it at 0,
// so a spot function with a squared term has no second lobe behind the light.
TEST_F(LitGfx, SpotCosineIsClampedAtZero) {
  GXLightObj lt{};
  GXInitLightPos(&lt, 320, 240, 200);
  GXInitLightDir(&lt, 0, 0, 1);  // pointing away from the wall
  GXInitLightColor(&lt, GXColor{255, 255, 255, 255});
  GXInitLightSpot(&lt, 30.0f, GX_SP_COS2);
  GXInitLightAttnK(&lt, 1, 0, 0);
  GXLoadLightObjImm(&lt, GX_LIGHT0);
  GXSetChanCtrl(GX_COLOR0A0, 1, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_SPOT);
  lit_wall();
  const GLPicture& p = finish();
  EXPECT_EQ(pixel(p, 320, 240), 0x000000FFu);
  EXPECT_EQ(pixel(p, 20, 20), 0x000000FFu);
}
