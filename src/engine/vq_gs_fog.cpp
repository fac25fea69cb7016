/*
 * Keeps one set of fog parameters in g_gxfog, which SetFog fills without touching the hardware and
 * FogEnable later passes to GX.
 */
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"

_GX_FOG g_gxfog;

namespace {
constexpr s32 kFogOff = 0, kFogLinear = 2;
}

void SetFog(u32 color, f32 mode, f32 a, f32 start, f32 end) {
  if (mode < 0.0f) {
    g_gxfog.type = kFogOff;
    return;
  }
  g_gxfog.type = kFogLinear;
  g_gxfog.startz = start;
  // Stretches the range so that fog reaches strength a at `end`: start 100, end 300 and a 0.5 give
  // 500.
  g_gxfog.endz = start + (end - start) / a;
  g_gxfog.nearz = g_near_z;
  g_gxfog.farz = g_far_z;
  for (int i = 0; i < 4; ++i) g_gxfog.color[i] = u8(color >> (24 - 8 * i));
}

void FogEnable() {
  const _GX_FOG& f = g_gxfog;
  GXSetFog(GXFogType(f.type), f.startz, f.endz, f.nearz, f.farz,
           GXColor{f.color[0], f.color[1], f.color[2], f.color[3]});
}

void FogDisable() { GXSetFog(GX_FOG_NONE, 0.0f, 0.0f, 0.0f, 0.0f, GXColor{0, 0, 0, 0}); }
