/*
 * Keeps the light slots and records them as a display list that loads the hardware lights and sets
 * up the colour channels. The slot setters write gLight and raise g_vu1_light_changed; code that
 * writes gLight directly must raise it too, or the last packet is used again. MakeLightPacketAt
 * tests that flag and not the matrix, so a new view also needs it raised. SendLightParam2 runs the
 * whole path: build or reuse the packet, then queue it.
 */
#include "engine/vq_lgt.h"
#include <cmath>
#include <cstring>
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "base/trace.h"

_LIGHT gLight[kLightMax];
char g_vu1_light_changed;
void* gLightPacketData;
s32 gLightPacketSize;
s32 gLightFlag;
f32 MapLightScale = 1.0f;
_POINT_LIGHT* ScenePointLight[kPointLightMax];
u16 nScenePointLight;
u16 nScreenPointLight;

namespace {
void copy4(f32 dst[4], const f32 src[4]) { std::memcpy(dst, src, 4 * sizeof(f32)); }

// -normalise(3x3 of the current matrix x v); a zero vector stays zero.
void light_dir(f32 out[3], const f32 v[3]) {
  f32 d[3];
  ApplyCurMatrix33(d, v);
  const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int r = 0; r < 3; ++r) out[r] = len > 0.0f ? -d[r] / len : 0.0f;
}

// Records the slots as seen through the current matrix (world to view).
void record_lights() {
  u32 dir_mask = 0, spot_mask = 0;
  for (int i = 0; i < kLightMax; ++i) {
    const _LIGHT& l = gLight[i];
    if (l.flag & LIGHT_OFF) continue;  // a switched-off slot is passed over entirely
    GXLightObj obj{};
    GXInitLightColor(&obj, [&] {
      const u32 c = get_gx_color(&l.diffuse.r);
      return GXColor{u8(c >> 24), u8(c >> 16), u8(c >> 8), u8(c)};
    }());
    f32 pos[3], dir[3];
    if (l.type == LIGHT_DIRECTIONAL) {
      dir_mask |= 1u << i;
      // Far away against the direction of travel: the light does not fade.
      const f32 far[3] = {-1000000.0f * l.dir[0], -1000000.0f * l.dir[1], -1000000.0f * l.dir[2]};
      ApplyCurMatrix(pos, far);
      light_dir(dir, l.dir);
      GXInitLightPos(&obj, pos[0], pos[1], pos[2]);
      GXInitLightDir(&obj, dir[0], dir[1], dir[2]);
      GXInitLightAttnA(&obj, 1.0f, 0.0f, 0.0f);
      GXInitLightAttnK(&obj, 1.0f, 0.0f, 0.0f);
    } else if (l.type == LIGHT_POINT && !(gLightFlag & LIGHT_FLAG_NO_POINT)) {
      spot_mask |= 1u << i;
      ApplyCurMatrix(pos, l.pos);
      light_dir(dir, l.dir);
      GXInitLightPos(&obj, pos[0], pos[1], pos[2]);
      GXInitLightDir(&obj, dir[0], dir[1], dir[2]);
      if (l.spot_c > 0.0f) GXInitLightSpot(&obj, f32(light_spot_cutoff(l.spot_c)), GX_SP_COS);
      else GXInitLightAttnA(&obj, 1.0f, 0.0f, 0.0f);
      GXInitLightAttnK(&obj, l.ka, l.kb, l.kc);
    }
    // A slot of another type, or a point light held back by LIGHT_FLAG_NO_POINT, is still loaded
    // but sets no mask bit.
    GXLoadLightObjImm(&obj, GXLightID(1u << i));
  }
  // Bit i stands for slot i: a directional light in slot 0 and a spot in slot 2 give 1 | 4 = 5.
  // With none lit, GX_LIGHT0 takes the place of an empty mask.
  u32 mask = dir_mask | spot_mask;
  if (!mask) mask = GX_LIGHT0;
  GXSetChanCtrl(GX_COLOR0, 1, GX_SRC_REG, GX_SRC_REG, mask, GX_DF_CLAMP, GX_AF_SPOT);
  // Lighting is off for alpha, so it comes straight from the material register.
  GXSetChanCtrl(GX_ALPHA0, 0, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
  GXSetNumChans(1);
  // The texture stages add this register to the lit colour.
  GXSetTevColor(GX_TEVREG2, GXColor{0, 0, 2, 0});
}
}  // namespace

void SetLight(s32 i, s32 type, const f32 dir[4]) {
  gLight[i].type = type;
  copy4(gLight[i].dir, dir);
  g_vu1_light_changed = 1;
}
void SetLightPos(s32 i, const f32 pos[4]) {
  copy4(gLight[i].pos, pos);
  g_vu1_light_changed = 1;
}
void SetLightColorF(s32 i, s32 which, const f32 rgba[4]) {
  _GS_RGBAF* c = which == 0 ? &gLight[i].ambient : which == 1 ? &gLight[i].diffuse : &gLight[i].specular;
  *c = _GS_RGBAF{rgba[0], rgba[1], rgba[2], rgba[3]};
  g_vu1_light_changed = 1;
}
void SetLightAtt(s32 i, f32 ka, f32 kb, f32 kc) {
  gLight[i].ka = ka;
  gLight[i].kb = kb;
  gLight[i].kc = kc;
  g_vu1_light_changed = 1;
}
void SetLightSpot(s32 i, const f32 pos[4], f32 spot_s, f32 spot_c) {
  copy4(gLight[i].pos, pos);
  gLight[i].spot_s = spot_s;
  gLight[i].spot_c = spot_c;
  g_vu1_light_changed = 1;
}
void SetDirLight(const void*) {}

// Forgets the pointers without releasing what they point to, and returns the scene count from
// before the reset. The light packet is not built from this table, so no change is flagged.
s32 DeleteAllPointLight() {
  const s32 n = nScenePointLight;
  nScenePointLight = nScreenPointLight = 0;
  for (auto& p : ScenePointLight) p = nullptr;
  return n;
}

void SetDefaultLight() {
  // Only the type is cleared here: slots 1 to 7 keep their other fields, and slot 0 keeps its
  // flag, attenuation and spot values.
  for (_LIGHT& l : gLight) l.type = 0;
  _LIGHT& l = gLight[0];
  l.type = LIGHT_DIRECTIONAL;
  const f32 zero[4] = {0, 0, 0, 0};
  copy4(l.pos, zero);
  // (0, 0, 1) turned 45 degrees about y and about -30 degrees about x.
  const f32 z[3] = {0.0f, 0.0f, 1.0f};
  PushMatrix();
  // Starting from the unit matrix keeps the caller's transform out of the default direction.
  UnitCurMatrix();
  // Angles run 65536 to a turn, so 8192 is 45 degrees and -5461 is just under 30 the other way.
  RotateY(8192);
  RotateX(-5461);
  ApplyCurMatrix33(l.dir, z);
  PopMatrix();
  l.dir[3] = 0.0f;
  auto byte = [](u32 r, u32 g, u32 b, u32 a) { return _GS_RGBAF{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; };
  l.ambient = byte(64, 64, 64, 255);
  l.diffuse = byte(255, 255, 255, 255);
  l.specular = byte(0, 0, 0, 255);
  g_vu1_light_changed = 1;
}

u32 get_gx_color(const f32 rgba[4]) {
  u32 out = 0;
  for (int c = 0; c < 4; ++c) {
    // 1.0 gives 256, which the clamp brings to 255. (1, 0.5, 0, 1) packs to 0xFF8000FF, red in the
    // top byte.
    s32 v = f2i_sat(rgba[c] * 256.0f);
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    out = out << 8 | u32(v);
  }
  return out;
}

s32 light_spot_cutoff(f32 spot_c) {
  // A cosine of 0.7 is about 45.57 degrees and gives 45; 0.999 is about 2.56 and is raised to 8.
  const s32 deg = f2i_sat(std::acos(spot_c) * 180.0f / f32(M_PI));
  return deg < 8 ? 8 : deg > 90 ? 90 : deg;
}

void* MakeLightPacketAt(void* cursor, const Mtx44 world_view, u32* used, u32 room) {
  *used = 0;
  // Reuse leaves *used at 0, so the caller's cursor stays put. The packet is not copied, so the
  // memory it was recorded in must stay intact until the next rebuild.
  if (!g_vu1_light_changed && gLightPacketData) return gLightPacketData;
  g_vu1_light_changed = 0;
  GXBeginDisplayList(cursor, room);
  PushMatrix();
  SetCurMatrix(world_view);
  record_lights();
  PopMatrix();
  const u32 size = GXEndDisplayList();
  if (!size) g_vu1_light_changed = 1;  // no room: try again at the next model
  gLightPacketSize = s32(size);
  gLightPacketData = cursor;
  *used = size;
  gh_trace("light packet %08x %u", addr32(cursor), size);
  return gLightPacketData;
}

void* MakeLightPacket() {
  // What is really left of the buffer: the light packet is small enough for
  // the slack the drawing keeps back.
  const s32 left = WorkPktSize - s32(WorkPkt - WorkPktTop);
  u32 used = 0;
  // A negative remainder becomes 0; cast to unsigned it would pass for a huge room.
  void* p = MakeLightPacketAt(GetWorkPkt(), WorldViewMatrix, &used, left > 0 ? u32(left) : 0);
  SetWorkPkt(static_cast<u8*>(GetWorkPkt()) + used);
  return p;
}

s32 SendLightParam2() {
  MakeLightPacket();
  AddPrim(NormalPrim, gLightPacketData, u32(gLightPacketSize), gDrawModelZ);
  // When both names refer to one list, a second entry would queue the packet twice.
  if (TransPrim != NormalPrim) AddPrim(TransPrim, gLightPacketData, u32(gLightPacketSize), gDrawModelZ);
  return 0;
}
