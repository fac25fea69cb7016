// compiled alone: names at file scope that other tests of this folder use too
// Light slots and the light packet: the default set, the packet reused until
// a slot changes, switched-off and left-out slots, spot cut-offs, colours.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "base/trace.h"
#include "test_vq_tex_record.h"

using gxrec::Log;

namespace {
const Mtx44 kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
f32 f(u32 w) { return std::bit_cast<f32>(w); }

class Lights : public ::testing::Test {
 protected:
  void SetUp() override {
    gxrec::gx_open();
    InitMatrixSystem();
  }
  // Builds the packet at a fresh cursor and walks what it recorded.
  Log build(const Mtx44 view = kIdentity) {
    u8* at = gxrec::game_mem(4096);
    u32 used = 0;
    void* p = MakeLightPacketAt(at, view, &used);
    EXPECT_EQ(p, at);
    EXPECT_EQ(u32(gLightPacketSize), used);
    Log log;
    gxs::VtxState vs;
    EXPECT_TRUE(gxs::run(at, used, &log, vs));
    return log;
  }
  static u32 light_mask(const Log& log) { return log.last(gxs::kChanCtrl, GX_COLOR0).at(4); }
  static bool loaded(const Log& log, u32 i) { return !log.last(gxs::kLight, i).empty(); }
};
}  // namespace

TEST_F(Lights, DefaultSetIsOneWhiteDirectionalLight) {
  gLight[3].type = LIGHT_POINT;
  gLight[3].ka = 7;
  gLight[0].flag = 0;
  gLight[0].spot_c = 0.25f;
  MtxPtr level = pCurMatrix;
  SetDefaultLight();
  EXPECT_EQ(pCurMatrix, level);  // the stack is as it was
  EXPECT_EQ(g_vu1_light_changed, 1);
  EXPECT_EQ(gLight[0].type, LIGHT_DIRECTIONAL);
  EXPECT_NEAR(gLight[0].dir[0], 0.612f, 0.001f);
  EXPECT_NEAR(gLight[0].dir[1], 0.5f, 0.001f);
  EXPECT_NEAR(gLight[0].dir[2], 0.612f, 0.001f);
  EXPECT_EQ(gLight[0].dir[3], 0.0f);
  EXPECT_FLOAT_EQ(gLight[0].ambient.r, 64 / 255.0f);
  EXPECT_EQ(gLight[0].ambient.a, 1.0f);
  EXPECT_EQ(gLight[0].diffuse.g, 1.0f);
  EXPECT_EQ(gLight[0].specular.b, 0.0f);
  EXPECT_EQ(gLight[0].spot_c, 0.25f);  // what the reset does not name stays
  EXPECT_EQ(gLight[3].type, 0);
  EXPECT_EQ(gLight[3].ka, 7.0f);
}

TEST_F(Lights, PacketIsReusedUntilASlotChanges) {
  const auto trace = std::filesystem::temp_directory_path() / ("lgt_trace_" + std::to_string(getpid()));
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  SetDefaultLight();
  u8* a = gxrec::game_mem(4096);
  u8* b = gxrec::game_mem(4096);
  u32 used = 0;
  EXPECT_EQ(MakeLightPacketAt(a, kIdentity, &used), a);
  EXPECT_GT(used, 0u);
  EXPECT_EQ(g_vu1_light_changed, 0);
  EXPECT_EQ(MakeLightPacketAt(b, kIdentity, &used), a);  // nothing changed: the same packet
  EXPECT_EQ(used, 0u);
  // Two setters between two models: one rebuild, at the next one.
  const f32 red[4] = {1, 0, 0, 1}, pos[4] = {1, 2, 3, 1};
  SetLightColorF(1, 1, red);
  SetLightPos(1, pos);
  EXPECT_EQ(MakeLightPacketAt(b, kIdentity, &used), b);
  EXPECT_GT(used, 0u);
  EXPECT_EQ(MakeLightPacketAt(b + 2048, kIdentity, &used), b);
  SetDirLight(nullptr);  // not a change
  EXPECT_EQ(MakeLightPacketAt(b + 2048, kIdentity, &used), b);
  gh_trace_close();
  std::ifstream in(trace);
  std::string line;
  int builds = 0;
  while (std::getline(in, line)) builds += line.rfind("light packet", 0) == 0;
  std::filesystem::remove(trace);
  EXPECT_EQ(builds, 2);
}

// Per model: the packet goes into both model lists ahead of the model's own,
// built at the packet cursor through the camera matrix only when needed.
TEST_F(Lights, QueuedForEveryModelBuiltOncePerChange) {
  heap_init();
  FrameIndex = 0;
  InitPktSystem(_vq_malloc(2 * 65536), 65536, _vq_malloc(2 * 65536), 65536, 2);
  InitPacket();
  PushMatrix();
  UnitCurMatrix();
  RotateY(12000);
  GetCurMatrix(WorldViewMatrix);
  PopMatrix();
  SetDefaultLight();
  gDrawModelZ = 77;
  u8* at = WorkPkt;
  EXPECT_EQ(SendLightParam2(), 0);
  ASSERT_EQ(gLightPacketData, at);
  ASSERT_GT(gLightPacketSize, 0);
  EXPECT_EQ(WorkPkt, at + gLightPacketSize);
  gDrawModelZ = 78;
  EXPECT_EQ(MakeLightPacket(), at);
  SendLightParam2();
  EXPECT_EQ(WorkPkt, at + gLightPacketSize);  // reused: the cursor stays
  for (_PRIM_LIST* l : {NormalPrim, TransPrim}) {
    ASSERT_EQ(l->cur - l->top, 2);
    EXPECT_EQ(l->top[0].addr, addr32(at));
    EXPECT_EQ(l->top[0].size, u32(gLightPacketSize));
    EXPECT_EQ(l->top[0].z, 77u);
    EXPECT_EQ(l->top[1].addr, addr32(at));
    EXPECT_EQ(l->top[1].z, 78u);
  }
  // Seen through the camera matrix: the same bytes as a packet built with it.
  u8* ref = gxrec::game_mem(4096);
  g_vu1_light_changed = 1;
  u32 used = 0;
  MakeLightPacketAt(ref, WorldViewMatrix, &used);
  ASSERT_EQ(used, u32(gLightPacketSize));
  EXPECT_EQ(std::memcmp(ref, at, used), 0);
  // After a change the next model builds a new one at the cursor.
  gLightPacketData = at;
  const f32 blue[4] = {0, 0, 1, 1};
  SetLightColorF(0, 1, blue);
  u8* next = WorkPkt;
  SendLightParam2();
  EXPECT_EQ(gLightPacketData, next);
  EXPECT_EQ(NormalPrim->top[2].addr, addr32(next));
  EXPECT_NE(std::memcmp(next, at, used), 0);
}

TEST_F(Lights, NoLitSlotLeavesLightZeroInTheMask) {
  for (_LIGHT& l : gLight) l.type = 0;
  g_vu1_light_changed = 1;
  Log log = build();
  EXPECT_EQ(light_mask(log), u32(GX_LIGHT0));
  EXPECT_EQ(log.last(gxs::kChanCtrl, GX_COLOR0),
            (std::vector<u32>{GX_COLOR0, 1, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_SPOT}));
  EXPECT_EQ(log.last(gxs::kChanCtrl, GX_ALPHA0),
            (std::vector<u32>{GX_ALPHA0, 0, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE}));
  EXPECT_EQ(log.all(gxs::kNumChans).back(), std::vector<u32>{1});
  EXPECT_EQ(log.last(gxs::kTevColor, GX_TEVREG2), (std::vector<u32>{GX_TEVREG2, 0x00000200}));
  // Switched off: out of the packet even though it is directional.
  SetDefaultLight();
  gLight[0].flag = LIGHT_OFF;
  log = build();
  EXPECT_FALSE(loaded(log, 0));
  EXPECT_TRUE(loaded(log, 1));  // slots of no type are still loaded, outside the mask
  EXPECT_EQ(light_mask(log), u32(GX_LIGHT0));
  gLight[0].flag = 0;
}

TEST_F(Lights, DirectionalLightIsFarAgainstItsDirectionAndDoesNotFade) {
  SetDefaultLight();
  const f32 down[4] = {0, 2, 0, 0};
  SetLight(2, LIGHT_DIRECTIONAL, down);
  const f32 c[4] = {0.5f, 1.5f, -1.0f, 1.0f};
  SetLightColorF(2, 1, c);
  // A view that moves x by 10 and swaps y and z.
  const Mtx44 view = {{1, 0, 0, 10}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
  const Log log = build(view);
  EXPECT_EQ(pCurMatrix[0][3], 0.0f);  // the current matrix is back
  const std::vector<u32> l = log.last(gxs::kLight, 2);
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(f(l[1]), 10.0f);
  EXPECT_EQ(f(l[2]), 0.0f);
  EXPECT_EQ(f(l[3]), -2000000.0f);
  EXPECT_EQ(f(l[6]), 1.0f);  // the unit direction, as the stream holds it
  EXPECT_EQ(f(l[7]), 1.0f);
  EXPECT_EQ(f(l[8]), 0.0f);
  EXPECT_EQ(f(l[10]), 1.0f);
  EXPECT_EQ(f(l[13 - 2]), 0.0f);
  EXPECT_EQ(l[13], 0x80FF00FFu);  // colour bytes: x 256, clamped
  EXPECT_EQ(light_mask(log), u32(GX_LIGHT0 | GX_LIGHT2));
}

TEST_F(Lights, SpotAndPointLightsAndTheirCutOffs) {
  for (_LIGHT& l : gLight) l.type = 0;
  const f32 pos[4] = {1, 2, 3, 1}, dir[4] = {0, 0, -1, 0};
  SetLight(4, LIGHT_POINT, dir);
  SetLightSpot(4, pos, 2.0f, 1.0f);  // a cone of nothing: 8 degrees
  SetLightAtt(4, 1.0f, 0.5f, 0.25f);
  SetLight(5, LIGHT_POINT, dir);
  SetLightSpot(5, pos, 2.0f, 0.0f);  // no cone: a point light
  Log log = build();
  std::vector<u32> spot = log.last(gxs::kLight, 4), point = log.last(gxs::kLight, 5);
  const f32 cr = std::cos(8.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(f(spot[8]), 1.0f / (1.0f - cr), 0.5f);  // the cosine spot function of 8 degrees
  EXPECT_EQ(f(spot[10]), 1.0f);
  EXPECT_EQ(f(spot[11]), 0.5f);
  EXPECT_EQ(f(spot[12]), 0.25f);
  EXPECT_EQ(f(point[7]), 1.0f);
  EXPECT_EQ(f(point[8]), 0.0f);
  EXPECT_EQ(f(point[1]), 1.0f);
  EXPECT_EQ(f(point[3]), 3.0f);
  EXPECT_EQ(light_mask(log), 0x30u);
  // Left out of the hardware while the developer switch is on.
  gLightFlag = LIGHT_FLAG_NO_POINT;
  g_vu1_light_changed = 1;
  log = build();
  EXPECT_EQ(light_mask(log), u32(GX_LIGHT0));
  EXPECT_EQ(f(log.last(gxs::kLight, 4)[10]), 0.0f);  // an empty light object
  gLightFlag = 0;
}

TEST(LightValues, CutOffsClampTo8And90Degrees) {
  EXPECT_EQ(light_spot_cutoff(1.0f), 8);
  EXPECT_EQ(light_spot_cutoff(0.995f), 8);  // 5.7 degrees
  EXPECT_EQ(light_spot_cutoff(0.5f), 60);
  EXPECT_EQ(light_spot_cutoff(0.0001f), 89);
  EXPECT_EQ(light_spot_cutoff(-0.5f), 90);  // computed 120
  EXPECT_EQ(light_spot_cutoff(2.0f), 8);    // no angle at all
}

TEST(LightValues, ColourWordsAndThePointLightRegistry) {
  const f32 c[4] = {1.0f, 0.5f, -0.25f, 0.999f};
  EXPECT_EQ(get_gx_color(c), 0xFF8000FFu);
  const f32 nan[4] = {std::nanf(""), 2.0f, 0.0039f, 0.004f};
  EXPECT_EQ(get_gx_color(nan), 0x00FF0001u);
  EXPECT_EQ(DeleteAllPointLight(), 0);
  _POINT_LIGHT p{};
  ScenePointLight[0] = &p;
  nScenePointLight = 1;
  nScreenPointLight = 1;
  EXPECT_EQ(DeleteAllPointLight(), 1);
  EXPECT_EQ(ScenePointLight[0], nullptr);
  EXPECT_EQ(nScreenPointLight, 0);
}
